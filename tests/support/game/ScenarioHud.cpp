/*
 * Sets up the game's real HUD for level tests. The constructor writes the HUD, meter, timer,
 * character and coin-scale layouts and the test font into the temporary folder, fills the
 * fixture's theme with the animations and surfaces those layouts use, configures the five classes
 * and registers each under "std" in the dataset. make() then builds a VornhelmHUD from hudClass
 * and runs its init while the fixture's theme is swapped into the application, restoring the
 * earlier theme afterwards.
 */
#include "tests/support/game/ScenarioHud.h"

#include "resources/AnimationData.h"
#include "source/data/DataAccess.h"
#include "source/game/IVornhelmApp.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/CoinScaleFixture.h"
#include "tests/support/game/MidasFixture.h"

#include <string>

namespace testsupport {

namespace {

// The HUD: the scale, the meter and the timer's layers in their groups, the
// chest in a bar at the right.
std::string hudLayout()
{
    // The chest's items from jackpotChestItems are spliced in before the closing tag.
    return std::string(R"xml(<screen name="hud" screenSize="800, 600">
  <group name="scaleattach" x="0" y="0"/>
  <group name="clickfrenzymeterattach" x="700" y="300"/>
  <group name="suntimerlayer0" x="700" y="170"/>
  <group name="suntimerlayer1" x="700" y="170"/>
)xml") + jackpotChestItems() + "</screen>";
}

// The "hand" rect is the component each segment rotates, and "sun1" is the sun attach the second
// segment names.
const char* const kTimerLayout = R"xml(<screen name="timer" screenSize="800, 600">
  <group name="layer0" x="0" y="0">
    <rect name="sunwheel" bounds="0, 0, 4, 4" color="255, 255, 255"/>
  </group>
  <group name="layer1" x="0" y="0">
    <group name="sun1" x="10" y="-20"/>
    <rect name="hand" bounds="0, 0, 2, 20" color="217, 160, 43"/>
    <rect name="freezeimg" bounds="0, 0, 40, 20" color="169, 236, 255"/>
    <text name="timetext" string="0" font="fonts/f.xml" x="0" y="14"/>
    <group name="splatattach" x="0" y="-24"/>
  </group>
</screen>)xml";

// Degrees become radians by multiplying by pi/180, so -90 gives about -1.5708 and 90 about 1.5708;
// every segment uses the "dawn" face, a surface added in the constructor.
GameTimerClass::Segment segment(float timeAlpha, float markDegrees, const std::string& sun)
{
    GameTimerClass::Segment s;
    s.timeAlpha = timeAlpha;
    s.rotationMark = markDegrees * 0.017453292f;
    s.timerFace = "dawn";
    s.sunImgAttach = sun;
    s.rotateComponents = {"hand"};
    return s;
}

// Animation data of that many frames (each 10 x 10) in one sequence.
void addAnimation(Theme& theme, const std::string& name, const std::string& sequence, int frames)
{
    RefPtr<AnimationData> data = new AnimationData;
    for (int i = 0; i < frames; ++i) {
        RefPtr<TestSurface> frame = new TestSurface(10, 10);
        data->addFrameToSequence(frame.get(), sequence, 24.0f);
    }
    // The theme receives the data only after all frames are in its sequence.
    theme.addAnimationData(name, data.get());
}

} // namespace

ScenarioHud::ScenarioHud(HeadlessEngine& engine, TempDir& folder, DataSet& data)
{
    folder.write("hud/hud.xml", hudLayout());
    folder.write("hud/meter.xml", frenzyMeterLayout(3, 30));
    folder.write("hud/timer.xml", kTimerLayout);
    folder.write("hud/midas.xml", midasLayout());
    folder.write(CoinScaleSetUp::kLayout, coinScaleLayout());
    writeTestFont(folder, "", engine);

    // The chest's "open" sequence has four frames; each coin flip has twelve.
    addAnimation(*theme_, "chest", "open", 4);
    for (const char* coin : {"copperCoinFlip", "silverCoinFlip", "goldCoinFlip"})
        addAnimation(*theme_, coin, "flip", 12);
    theme_->addSurface("dawn", new TestSurface(40, 20));
    addQuoteBubblePieces(*theme_);

    hudClass->layoutFile = "hud/hud.xml";
    hudClass->coinScaleClass = "std";
    hudClass->gameTimerClass = "std";
    // The coin scale class is filled by its own fixture helper, matching the layout written at
    // CoinScaleSetUp::kLayout above.
    CoinScaleSetUp::fillClass(*scaleClass);
    meterClass->layout = "hud/meter.xml";
    meterClass->numStars = 3;
    meterClass->onCellClickScoreEvent = "frenzycellclick";
    meterClass->onCellClickScoreEventMeterFull = "frenzycellclickfull";
    timerClass->name = "std";
    timerClass->layout = "hud/timer.xml";
    timerClass->warningTime = 30.0f;
    timerClass->superWarningTime = 10.0f;
    // First segment: timeAlpha 0, mark at -90 degrees, no sun attach; second: timeAlpha 1, mark at
    // 90 degrees, sun at "sun1".
    timerClass->segments = {segment(0.0f, -90.0f, std::string()), segment(1.0f, 90.0f, "sun1")};
    // "std" is the name hudClass gives for its coin scale and timer classes; the meter and
    // character classes share it.
    data.addItem(dataItemKey<VornhelmHUDClass>("std"), hudClass.get());
    data.addItem(dataItemKey<CoinScaleClass>("std"), scaleClass.get());
    data.addItem(dataItemKey<ClickFrenzyMeterClass>("std"), meterClass.get());
    fillMidasClass(*midasClass, "hud/midas.xml");
    data.addItem(dataItemKey<GameTimerClass>("std"), timerClass.get());
    data.addItem(dataItemKey<MidasDudeClass>("std"), midasClass.get());
}

ScenarioHud::~ScenarioHud() = default;

VornhelmHUD* ScenarioHud::make()
{
    // Each call replaces the previous HUD held by the fixture.
    hud = new VornhelmHUD(hudClass.get());
    IVornhelmApp* app = getVornhelmApp();
    // The theme is swapped only when the application is a FakeVornhelmApp; otherwise init sees
    // whatever theme the application already has.
    auto* fake = dynamic_cast<FakeVornhelmApp*>(app);
    Theme* before = fake ? fake->theme : nullptr;
    if (fake)
        fake->theme = theme_.get();
    hud->init();
    if (fake)
        fake->theme = before;
    return hud.get();
}

} // namespace testsupport
