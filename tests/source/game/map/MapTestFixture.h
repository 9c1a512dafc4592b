// The world map over a small layout and a class read by the real loader: a
// straight road of 500 pixels from (0, 0) to (500, 0), site "ch1" (chapter
// "l1") near x = 100 (road parameter 0.2) and site "ch2" (chapter "l2") near
// x = 300 (0.6), each with a ruin, a picture group, a halo that fades in and
// a particle system that pulses; a statue of three ranks ("stone", "silver",
// "gold", raised by "b1", "b2", "b3"); a jump clip of four frames at ten
// frames a second in the test application's theme.
#pragma once

#include "engine/Component.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "resources/Theme.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/game/map/MapKeypoint.h"
#include "source/game/map/VornhelmMap.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace maptest {

// Written to map.xml by the constructor. Each keypoint in classXml names its parts here: the ruin
// before it is built, the site attach after, the nearest point, the halo that fades in, the sparks
// and the select button. near1 and near2 lie on the road line y = 0 at x = 100 and 300, which on
// the 500-pixel road gives the parameters 0.2 and 0.6 the tests expect. stone, silver and gold are
// the statue's ranks. hideme and showme are the class's hide and show components. worldcompletepct
// carries the completion percentage.
constexpr const char* kLayout = R"xml(<screen name="map" screenSize="800, 600">
  <group name="ruin1" x="90" y="40" localbounds="0, 0, 20, 20"/>
  <group name="ruin2" x="290" y="40" localbounds="0, 0, 20, 20"/>
  <group name="site1" x="100" y="50"/>
  <group name="site2" x="300" y="50"/>
  <group name="near1" x="100" y="0"/>
  <group name="near2" x="300" y="0"/>
  <rect name="halo1" x="95" y="45" bounds="0, 0, 10, 10" color="255, 220, 120"/>
  <rect name="halo2" x="295" y="45" bounds="0, 0, 10, 10" color="255, 220, 120"/>
  <particleSystem name="sparks1" file="fx/sparks.xml" x="100" y="50"/>
  <particleSystem name="sparks2" file="fx/sparks.xml" x="300" y="50"/>
  <rect name="sel1" x="90" y="40" bounds="0, 0, 20, 20" color="1, 1, 1"/>
  <rect name="sel2" x="290" y="40" bounds="0, 0, 20, 20" color="1, 1, 1"/>
  <rect name="stone" x="600" y="40" bounds="0, 0, 10, 10" color="120, 120, 120"/>
  <rect name="silver" x="600" y="40" bounds="0, 0, 10, 10" color="200, 200, 210"/>
  <rect name="gold" x="600" y="40" bounds="0, 0, 10, 10" color="230, 190, 60"/>
  <rect name="hideme" bounds="0, 0, 4, 4" color="1, 1, 1"/>
  <rect name="showme" bounds="0, 0, 4, 4" color="1, 1, 1"/>
  <rect name="returntomainmenubutton" x="700" y="550" bounds="0, 0, 40, 20" color="1, 1, 1"/>
  <text name="worldcompletepct" font="fonts/f.xml" string="?" x="700" y="20"/>
  <group name="midasmovecontainer"/>
</screen>)xml";

// The class; extra attributes go into the "mapclass" element.
inline std::string classXml(const std::string& extra)
{
    // The first keypoint is written "CH1", yet the tests read it back as "ch1" and find sites by
    // "L2" and "CH2", so keypoint and chapter names match without regard to case. extra is spliced
    // into the mapclass start tag after a space, so it must be whole attributes; the fixture
    // itself passes an empty string.
    return R"xml(<vornhelmdata>
  <mapclass name="test" layoutfile="map.xml" spline="road.xml" music="maptune" buildingsound="build"
      walkingsound="steps" buildingrevealedsound="revealed" midasjumpanim="jump" )xml" +
           extra + R"xml(>
    <keypoint name="CH1" selectbutton="sel1" precomponentname="ruin1" postattach="site1" nearestpoint="near1"
        confxattaches="sparks1" fadeinattaches="halo1" untimedchapter="l1" timedchapter="hero1"/>
    <keypoint name="ch2" selectbutton="sel2" precomponentname="ruin2" postattach="site2" nearestpoint="near2"
        confxattaches="sparks2" fadeinattaches="halo2" untimedchapter="l2" timedchapter="hero2"/>
    <hidecomponent name="hideme"/>
    <showcomponent name="showme"/>
    <bonusstatuemap>
      <statue>
        <rank attach="stone" bonuslevels="b1"/>
        <rank attach="silver" bonuslevels="b2"/>
        <rank attach="gold" bonuslevels="b3"/>
      </statue>
    </bonusstatuemap>
  </mapclass>
</vornhelmdata>)xml";
}

// Each test gets its own temporary folder holding the layout, road, particle and font files, plus
// a theme holding the "jump" clip and the loaded class in mapClass. The map exists only after
// make(), so a test may change mapClass fields first.
class MapTest : public testsupport::DataSetStackTest {
protected:
    MapTest()
    {
        // Points the engine's file lookups at the temporary folder, so the files written below are
        // the ones the map and its class load.
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        dir.write("map.xml", kLayout);
        // A straight road of length 500 on y = 0: an x of 300 on it is the parameter 0.6.
        dir.write("road.xml", "<paths><linearPath><linearNode pos='0, 0'/><linearNode pos='500, 0'/>"
                              "</linearPath></paths>");
        dir.write("fx/sparks.xml", "<particleSystem><particleStream emitRate='10'><resource path='fx/p'/>"
                                   "</particleStream></particleSystem>");
        // The picture's bytes are not a decodable image, so its 4 by 4 size is handed to the
        // engine directly; the font picture below gets the same treatment.
        dir.write("fx/p0.png", "image");
        engine().setImageSize("fx/p0.png", 4, 4);
        // Only the ten digits and the percent sign get glyphs, which covers every completion text
        // such as "25%" or "0%".
        std::string glyphs;
        for (const char* c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "%"})
            glyphs += std::string("<glyph char='") + c + "' b='10'/>";
        dir.write("fonts/f.xml", "<glyphs><font image='fonts/f.png' height='12' spaceWidth='10'/>" + glyphs +
                                     "</glyphs>");
        dir.write("fonts/f.png", "image");
        engine().setImageSize("fonts/f.png", 110, 12);

        // Four frames at ten frames a second make a clip of 0.4 s. A jump begun at a click is
        // still running 0.2 s later and is over after 0.6 s, as the picking tests check.
        RefPtr<AnimationData> jump = new AnimationData;
        for (int i = 0; i < 4; ++i) {
            RefPtr<testsupport::TestSurface> frame = new testsupport::TestSurface(10, 10);
            jump->addFrameToSequence(frame.get(), "jump", 10.0f);
        }
        // Filed under the name the class gives as midasjumpanim. The map finds it through
        // app.theme, so app.theme must be set before make().
        theme->addAnimationData("jump", jump.get());
        app.theme = theme.get();
        // Loaded here so mapClass is ready in every test. A failed ASSERT inside loadClass leaves
        // only that helper and marks the test failed.
        loadClass(classXml(""));
    }
    // Members are destroyed in reverse order, so theme goes before app. The map is dropped first
    // and app.theme cleared, so the app keeps no pointer to the freed theme.
    ~MapTest() override
    {
        map = nullptr;
        app.theme = nullptr;
    }

    // Each call writes data.xml anew and loads it as a one-file set named "test". mapClass is then
    // looked up by that name in the new set.
    void loadClass(const std::string& xml)
    {
        dir.write("data.xml", xml);
        DataSetLoaderClass list;
        list.name = "test";
        list.files.push_back({"data.xml", "Data", 0, false});
        DataSetLoaderBase loader;
        set = loader.loadNow(list);
        mapClass = findDataItemAs<VornhelmMapClass>("test", set.get());
        ASSERT_NE(mapClass, nullptr);
    }
    VornhelmMap& make(engine::PersistKey* key = nullptr)
    {
        // The old map is released before the new one is built, so two maps never exist at once.
        map = nullptr;
        map = new VornhelmMap(mapClass, key);
        // listener is not reset between make() calls, so its counts and chapter list run on across
        // every map built in one test. Tests that loop clear what they check.
        map->chapterSelected.connect(&listener, &Listener::onChapter);
        map->shown.connect(&listener, &Listener::onShown);
        map->buildingRevealed.connect(&listener, &Listener::onRevealed);
        map->closing.connect(&listener, &Listener::onClosing);
        map->closed.connect(&listener, &Listener::onClosed);
        return *map;
    }
    // One frame: the map, then the markers' clips as the scene runs them.
    void frame(float seconds)
    {
        // Each marker is advanced by the same step as the map, and only while its clip plays.
        map->update(seconds);
        for (AnimatedImage* marker : {map->getWalkMarker(), map->getJumpMarker(), map->getRevealMarker()})
            if (marker->isPlaying())
                marker->advance(seconds);
    }
    // Frames of a twentieth of a second; the states entered on the way.
    std::vector<std::string> run(float seconds)
    {
        std::vector<std::string> states;
        // The 1e-4 margin keeps float sums from adding a step. run(0.2f) takes exactly four frames
        // (t = 0, 0.05, 0.10, 0.15); run(1.1f) takes twenty-two.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) {
            frame(0.05f);
            // A state is recorded only when it differs from the last one recorded. The list
            // therefore shows each state entered, in order, and a state that is left and entered
            // again is listed again.
            if (states.empty() || states.back() != map->getStateName())
                states.push_back(map->getStateName());
        }
        return states;
    }
    // Opens the map and runs past its fade-in.
    void openAndShow()
    {
        map->open();
        // Twenty-two frames of 0.05 s carry the map through its fade-in into Showing. The ASSERT
        // ends only this helper, not the calling test.
        run(1.1f);
        ASSERT_STREQ(map->getStateName(), "Showing");
    }
    // Returns null for a name the layout lacks, and shown() counts null as not shown.
    engine::Component* item(const std::string& name) { return map->getScreen()->findComponent(name); }
    static bool shown(const engine::Component* c)
    {
        // The FLAG_VISIBLE bit, when set in the mask flags, hides a component. A component
        // therefore counts as shown only when it exists and the bit is clear.
        return c && !(c->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    }
    int played(const std::string& sound) const
    {
        // Counts every play of that sound name since the app's list was last cleared; make() does
        // not clear it.
        return static_cast<int>(std::count(app.playedSounds.begin(), app.playedSounds.end(), sound));
    }

    // Counts each signal the map sends. chapters keeps every chapter named, including an empty one
    // for a return to the main menu.
    struct Listener : sigslot::HasSlots {
        void onChapter(const std::string& chapter) { chapters.push_back(chapter); }
        void onShown() { ++shownCount; }
        void onRevealed() { ++revealed; }
        void onClosing() { ++closing; }
        void onClosed() { ++closed; }
        std::vector<std::string> chapters;
        int shownCount = 0;
        int revealed = 0;
        int closing = 0;
        int closed = 0;
    };

    // Declared first, so destroyed last: the files stay on disk until the map, set and theme are
    // gone.
    testsupport::TempDir dir;
    testsupport::FakeVornhelmApp app;
    RefPtr<Theme> theme = new Theme;
    RefPtr<DataSet> set;
    VornhelmMapClass* mapClass = nullptr;
    Listener listener;
    // Declared last, so released first among the members, before the class data and the theme it
    // uses.
    RefPtr<VornhelmMap> map;
};

} // namespace maptest
