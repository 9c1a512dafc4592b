// The thingies' test set-up: a data folder with a small level screen, a
// theme, a test application, a stand-in game manager and HUD, and a bonus
// level stand-in whose screen that is. Sequences are read from their XML by
// the real loader and made through their class's slot.
//
// The screen ("screens/bonus.xml", 800 x 600): the attach groups "start1" at
// (100, 200), "start2" at (400, 200) and "abovepot" at (300, 100), the pot
// "pot" at (300, 500) and the text "clicked". The paths: "paths/right.xml"
// runs from (0, 0) to (200, 0), "paths/down.xml" from (10, 10) to (10, 110).
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "resources/Theme.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/game/bonuslevel/BonusLevelThingy.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"
#include "source/game/IBonusGameLevel.h"
#include "source/game/users/VornhelmUserData.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/ScriptedLevel.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bonustest {

// The bonus level as the thingies see it: the pot "pot", the text
// "clicked" (unless changed), the effects "potfx" and "nastyfx"; it records
// the points its click events were fired at and accepts the points
// inPlayArea allows.
class PotLevel : public engine::Object, public IBonusGameLevel {
public:
    std::string getPotAttachName() override { return pot; }
    std::string getClickedTextAttachName() override { return clickedText; }
    std::string getPotEffectName() override { return "potfx"; }
    std::string getNastyPotEffectName() override { return "nastyfx"; }
    IGameLevel* asGameLevel() override { return game.get(); }
    void fireEventsAt(const engine::Vector2<float>& point) override { clickEvents.push_back(point); }
    bool isInPlayArea(const engine::Vector2<float>&) override { return inPlayArea; }

    RefPtr<testsupport::ScriptedLevel> game =
        new testsupport::ScriptedLevel(testsupport::ScriptedLevel::Kind::Bonus, "bonus");
    std::vector<engine::Vector2<float>> clickEvents;
    bool inPlayArea = true;
    std::string pot = "pot";
    std::string clickedText = "clicked";
};

class ThingyTest : public testsupport::DataSetStackTest {
protected:
    ThingyTest()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        dir.write("screens/bonus.xml", R"xml(<screen name="bonus" screenSize="800, 600">
  <group name="start1" x="100" y="200"/>
  <group name="start2" x="400" y="200"/>
  <group name="abovepot" x="300" y="100"/>
  <group name="pot" x="300" y="500"/>
  <text name="clicked" font="fonts/f.xml" string="" x="10" y="10"/>
</screen>)xml");
        std::string glyphs;
        for (int c = '0'; c <= '9'; ++c)
            glyphs += "<glyph char='" + std::to_string(c) + "' b='10'/>";
        dir.write("fonts/f.xml", "<glyphs><font image='fonts/f.png' height='12' spaceWidth='10'/>" + glyphs + "</glyphs>");
        dir.write("fonts/f.png", "image");
        engine().setImageSize("fonts/f.png", 100, 12);
        dir.write("paths/right.xml",
                  R"xml(<paths><linearPath><linearNode pos="0,0"/><linearNode pos="200,0"/></linearPath></paths>)xml");
        dir.write("paths/down.xml",
                  R"xml(<paths><linearPath><linearNode pos="10,10"/><linearNode pos="10,110"/></linearPath></paths>)xml");

        app.theme = theme.get();
        app.userData = user.get();
        manager.hud = &hud;
        level->game->screen = new GenericScreen("screens/bonus.xml", theme.get());
        slots.fill<BonusLevelThingySequenceClass>(
            [](BonusLevelThingySequenceClass* c, void*) -> AbstractClassInstance* {
                return new BonusLevelThingySequence(c);
            });
    }

    // Reads the elements of the sequence "s" and makes it for the level.
    BonusLevelThingySequence* makeSequence(const std::string& elements)
    {
        // The earlier sequence goes before the set that holds its class.
        sequence = nullptr;
        dir.write("data.xml", "<vornhelmdata><bonuslevelsequence name=\"s\">" + elements +
                                  "</bonuslevelsequence></vornhelmdata>");
        DataSetLoaderClass list;
        list.name = "test";
        list.files.push_back({"data.xml", "Data", 0, false});
        DataSetLoaderBase loader;
        set = loader.loadNow(list);
        auto* sequenceClass = findDataItemAs<BonusLevelThingySequenceClass>("s", set.get());
        EXPECT_NE(sequenceClass, nullptr);
        if (!sequenceClass)
            return nullptr;
        sequence = dynamic_cast<BonusLevelThingySequence*>(sequenceClass->createInstance());
        EXPECT_NE(sequence, nullptr);
        if (sequence)
            sequence->setLevel(level.get());
        return sequence.get();
    }

    // The live thingy at that index, by its definition's name.
    std::vector<std::string> liveNames() const
    {
        std::vector<std::string> names;
        for (const RefPtr<BonusLevelThingy>& thingy : sequence->getLiveThingies())
            names.push_back(thingy->getDefinition()->name);
        return names;
    }
    BonusLevelThingy* live(std::size_t index) const { return sequence->getLiveThingies().at(index).get(); }

    void click(float x, float y)
    {
        engine().leftDownSignal.emit(engine::Vector2<int>(static_cast<int>(x), static_cast<int>(y)));
    }

    std::vector<std::string> firedEvents() const
    {
        std::vector<std::string> names;
        for (const auto& event : manager.events)
            names.push_back(event.names);
        return names;
    }
    int statCount(const std::string& name) const
    {
        int count = 0;
        for (const auto& stat : manager.stats)
            count += stat.name == name ? 1 : 0;
        return count;
    }
    std::string clickedText() const { return level->game->screen->findTextItem("clicked")->getString(); }

    testsupport::TempDir dir;
    RefPtr<Theme> theme = new Theme;
    RefPtr<VornhelmUserData> user = new VornhelmUserData(nullptr, nullptr);
    testsupport::FakeVornhelmApp app;
    testsupport::StandInGameMgr manager;
    testsupport::StandInHud hud;
    RefPtr<PotLevel> level = new PotLevel;
    testsupport::ScopedFactorySlots slots;
    RefPtr<DataSet> set;
    RefPtr<BonusLevelThingySequence> sequence;
};

} // namespace bonustest
