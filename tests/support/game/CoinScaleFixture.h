// The coin scale's test set-up: a data folder with a small scale layout, a
// theme whose coin animations have twelve frames (frame i is i + 1 pixels
// wide), a test application with that theme, a stand-in game manager whose
// current level is a scripted one, and a scale class over the layout with two
// stacks. Tests change the class before making the scale.
//
// The layout ("screens/scale.xml"): the group "body" at (300, 100) holds the
// tray "tray" at (0, 0) with the stack groups "left" at x -60 and "right" at
// x 60 (both at y 0), the lower bound "bottom" at y 200 (the travel) and the
// text "coins" (in the test font "fonts/f.xml").
//
// A HUD test adds the smallest click-frenzy meter its HUD needs with
// addFrenzyMeter: the meter's layout ("meter.xml", two star slots) and the
// class "std", made through its slot. The HUD's layout then needs the group
// "clickfrenzymeterattach". Its commenting character comes from addMidas:
// the smallest character of MidasFixture.h ("midas.xml", the class "std" and
// the bubble pieces in the theme), made through its slot.
#pragma once

#include "engine/RefPtr.h"
#include "resources/AnimationData.h"
#include "resources/Theme.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/MidasDude.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFontFiles.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/MidasFixture.h"
#include "tests/support/game/ScriptedLevel.h"
#include "tests/support/game/StandInGameMgr.h"

#include <string>

namespace testsupport {

// The smallest click-frenzy meter layout: the button and bar trios, the
// given number of star slots that far apart, and the meter's other groups.
inline std::string frenzyMeterLayout(int slots, int spacing)
{
    std::string xml = R"xml(<screen name="meter" screenSize="800, 600">
  <rect name="button_notready" bounds="0, 0, 30, 30" color="255, 255, 255"/>
  <rect name="button_ready" bounds="0, 0, 30, 30" color="255, 255, 255"/>
  <rect name="button_active" bounds="0, 0, 30, 30" color="255, 255, 255"/>
  <rect name="bar_notready" bounds="0, 40, 90, 10" color="255, 255, 255"/>
  <rect name="bar_ready" bounds="0, 40, 90, 10" color="255, 255, 255"/>
  <rect name="bar_active" bounds="0, 40, 90, 10" color="255, 255, 255"/>
  <group name="normalslots" x="0" y="60">
)xml";
    for (int i = 0; i < slots; ++i)
        xml += "    <group name=\"starslot" + std::to_string(i) + "\" x=\"" + std::to_string(i * spacing) + "\" y=\"0\"/>\n";
    xml += R"xml(  </group>
  <group name="frenzyslots" x="0" y="60"/>
  <group name="overflowstars" x="100" y="60"/>
  <group name="tooltipfocus" x="20" y="20"/>
</screen>)xml";
    return xml;
}

// The scale layout of the header comment (the tray with two stacks over a
// travel of 200, the text "coins" above it).
inline const char* coinScaleLayout()
{
    return R"xml(<screen name="Test Scale">
  <group name="body" x="300" y="100">
    <group name="tray" x="0" y="0">
      <rect name="plate" bounds="-100, 0, 100, 8" color="200, 160, 60"/>
      <group name="left" x="-60" y="0"/>
      <group name="right" x="60" y="0"/>
    </group>
    <group name="bottom" x="0" y="200"/>
  </group>
  <text name="coins" font="fonts/f.xml" string="" x="300" y="20"/>
</screen>)xml";
}

// The jackpot chest's items for a HUD layout: its picture "chestanim" (the
// theme's animation "chest", played once), the glow, the lock 10 to the
// right of the group and the frost, and the text "jackpots"; the group
// "jackpotgroup" sits at (100, 50) in a bar at (600, 400).
inline const char* jackpotChestItems()
{
    return R"xml(  <group name="bar" x="600" y="400">
    <group name="jackpotgroup" x="100" y="50">
      <animation name="chestanim" file="chest" animmode="once" animdir="stop"/>
      <rect name="chestglow" bounds="0, 0, 10, 10" color="255, 255, 255"/>
      <rect name="chestlock" x="10" y="0" bounds="0, 0, 4, 4" color="217, 160, 43"/>
      <rect name="chestfreeze" bounds="0, 0, 10, 10" color="200, 230, 255"/>
      <text name="jackpots" string="-" font="fonts/f.xml"/>
    </group>
  </group>
)xml";
}

class CoinScaleSetUp {
public:
    static constexpr const char* kLayout = "screens/scale.xml";
    static constexpr float kTravel = 200.0f;

    explicit CoinScaleSetUp(HeadlessEngine& engine)
    {
        engine.setBaseDirectory(dir.file("data"));
        engine.setFilesOnly(true);
        dir.write(std::string("data/") + kLayout, coinScaleLayout());
        writeTestFont(dir, "data/", engine);
        app.theme = theme.get();
        addCoinType("copperCoinFlip", 12);
        addCoinType("silverCoinFlip", 12);
        addCoinType("goldCoinFlip", 12);
        manager.level = level.get();

        fillClass(*scaleClass);
    }
    ~CoinScaleSetUp() { manager.level = nullptr; }
    CoinScaleSetUp(const CoinScaleSetUp&) = delete;
    CoinScaleSetUp& operator=(const CoinScaleSetUp&) = delete;

    // The test scale class "test" over the layout: the tray "tray", the
    // bound "bottom", the text "coins", the sounds "coin", "acidland",
    // "acideat" and "acidchomp", the effects "acidFx" and "acidthrow", the
    // tooltip "coinscale", and two stacks of ten coins 5 high, "left" and
    // "right".
    static void fillClass(CoinScaleClass& c)
    {
        c.name = "test";
        c.layout = kLayout;
        c.trayGroup = "tray";
        c.trayLowerBound = "bottom";
        c.coinsTextItem = "coins";
        c.coinLandSound = "coin";
        c.acidLandSound = "acidland";
        c.acidEatSound = "acideat";
        c.acidChompSound = "acidchomp";
        c.acidFx = "acidFx";
        c.acidThrowFx = "acidthrow";
        c.coinScaleTooltip = "coinscale";
        CoinScaleStackClass left;
        left.compartmentSize = 1;
        left.maxItems = 10;
        left.itemHeight = 5;
        left.layoutAttach = "left";
        CoinScaleStackClass right;
        right.maxItems = 10;
        right.itemHeight = 5;
        right.layoutAttach = "right";
        c.stacks = {left, right};
    }

    // Animation data of that many frames under the name (frame i is i + 1
    // pixels wide and 4 high).
    void addCoinType(const std::string& name, int frames)
    {
        RefPtr<AnimationData> data = new AnimationData;
        for (int i = 0; i < frames; ++i) {
            RefPtr<TestSurface> frame = new TestSurface(i + 1, 4);
            data->addFrameToSequence(frame.get(), "flip", 24.0f);
        }
        theme->addAnimationData(name, data.get());
    }

    void addFrenzyMeter(DataSet& set, ScopedFactorySlots& slots)
    {
        dir.write("data/meter.xml", frenzyMeterLayout(2, 40));
        meterClass->layout = "meter.xml";
        meterClass->numStars = 2;
        set.addItem(dataItemKey<ClickFrenzyMeterClass>("std"), meterClass.get());
        slots.fill<ClickFrenzyMeterClass>(
            [](ClickFrenzyMeterClass* c, void*) -> AbstractClassInstance* { return new ClickFrenzyMeter(c); });
    }

    void addMidas(DataSet& set, ScopedFactorySlots& slots)
    {
        dir.write("data/midas.xml", midasLayout());
        fillMidasClass(*midasClass, "midas.xml");
        addQuoteBubblePieces(*theme);
        set.addItem(dataItemKey<MidasDudeClass>("std"), midasClass.get());
        slots.fill<MidasDudeClass>([](MidasDudeClass* c, void*) -> AbstractClassInstance* { return new MidasDude(c); });
    }

    TempDir dir;
    RefPtr<Theme> theme = new Theme;
    FakeVornhelmApp app;
    StandInGameMgr manager;
    RefPtr<ScriptedLevel> level = new ScriptedLevel(ScriptedLevel::Kind::Normal, "scalelevel");
    RefPtr<CoinScaleClass> scaleClass = new CoinScaleClass;
    RefPtr<ClickFrenzyMeterClass> meterClass = new ClickFrenzyMeterClass;
    RefPtr<MidasDudeClass> midasClass = new MidasDudeClass;
};

} // namespace testsupport
