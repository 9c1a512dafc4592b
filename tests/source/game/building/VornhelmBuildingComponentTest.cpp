// Building components over a small building: descriptions read by the real
// loader, a layout of plain rectangles, and the components driven by hand.
// The timelines of the examples (group time 4 with and without a fade-out,
// a kill time of minus 1, a persisting piece), the first show with its
// registration and the replacement of a component of the same name, the
// hurry limits of sounds and effects, moments past 10,000 s that stay silent,
// pieces saved at creation and at an opacity, the composite and darkening
// marks, the tooltip, and the pieces that only play when already shown.

#include "engine/Component.h"
#include "engine/RefPtr.h"
#include "resources/Theme.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/game/building/VornhelmBuilding.h"
#include "source/game/building/VornhelmBuildingComponent.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/StandInGameMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// "piece" and "other" start hidden at build; "darken" is the darkening.
const char* const kPiecesLayout = R"xml(<screen name="test" screenSize="800, 600">
  <group name="mainoffset" x="100" y="50">
    <rect name="piece" bounds="0, 0, 10, 10" x="20" y="30" color="255, 255, 255"/>
    <rect name="other" bounds="0, 0, 10, 10" color="255, 255, 255"/>
  </group>
  <group name="compositeattach" x="0" y="0"/>
  <rect name="darken" bounds="0, 0, 800, 600" color="0, 0, 0" opacity="0"/>
</screen>)xml";

class BuildingComponentTest : public testsupport::DataSetStackTest {
protected:
    BuildingComponentTest()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        dir.write("test.xml", kPiecesLayout);
        app.theme = theme.get();
    }

    // Reads a building "b" whose pieces are the components (in a tier "t",
    // phase "fulltier"), with the building's attributes, and builds it.
    void build(const std::string& components, const std::string& attributes = "")
    {
        dir.write("data.xml", "<vornhelmdata><buildingscript name=\"b\" layout=\"test.xml\" darkenrect=\"darken\" " +
                                  attributes + "><tier name=\"t\"><fulltier>" + components +
                                  "</fulltier></tier></buildingscript></vornhelmdata>");
        DataSetLoaderClass list;
        list.name = "test";
        list.files.push_back({"data.xml", "Data", 0, false});
        DataSetLoaderBase loader;
        set = loader.loadNow(list);
        buildingClass = findDataItemAs<VornhelmBuildingClass>("b", set.get());
        ASSERT_NE(buildingClass, nullptr);
        building = std::make_unique<VornhelmBuilding>(buildingClass, nullptr);
        piece = building->findItem("piece");
        ASSERT_NE(piece, nullptr);
    }

    const VornhelmBuildingComponentDesc& desc(std::size_t index = 0) const
    {
        return *buildingClass->tiers.at("t")->fullTierComponents.at(index);
    }

    RefPtr<VornhelmBuildingComponent> make(float groupTime, std::size_t index = 0)
    {
        return new VornhelmBuildingComponent(desc(index), *building, groupTime);
    }

    // Shows an item at full opacity, as a piece that stands.
    static void stand(engine::Component* item)
    {
        VornhelmBuilding::showItem(item);
        item->setAlpha(1.0f);
    }

    static bool shown(const engine::Component* item)
    {
        return (item->getMaskFlags() & engine::Component::FLAG_VISIBLE) == 0;
    }

    // Updates in steps (of 0.05 s for moments up to 25 s) until the elapsed
    // time reaches the moment; true when the last step reported the
    // timeline over.
    static bool runTo(VornhelmBuildingComponent& component, float moment)
    {
        const float step = std::max(0.05f, moment / 500.0f);
        bool finished = false;
        while (component.getElapsed() < moment - 1e-4f)
            finished = component.update(std::min(step, moment - component.getElapsed()));
        return finished;
    }

    testsupport::TempDir dir;
    RefPtr<Theme> theme = new Theme;
    testsupport::FakeVornhelmApp app;
    testsupport::StandInGameMgr manager;
    RefPtr<DataSet> set;
    VornhelmBuildingClass* buildingClass = nullptr;
    std::unique_ptr<VornhelmBuilding> building;
    engine::Component* piece = nullptr;
};

// --- timelines -------------------------------------------------------------------------------------

struct Sample {
    float at;        // elapsed seconds
    float opacity;   // the item's opacity then
    bool finished;   // what that update answered
};
struct TimelineCase {
    const char* name;
    const char* component;
    float groupTime;
    std::vector<Sample> samples;
};

class Timeline : public BuildingComponentTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(Timeline, TheItemFollowsWaitFadeInStayAndFadeOut)
{
    const TimelineCase& c = GetParam();
    build(c.component);
    RefPtr<VornhelmBuildingComponent> component = make(c.groupTime);
    for (const Sample& sample : c.samples) {
        const bool finished = runTo(*component, sample.at);
        EXPECT_NEAR(piece->getAlpha(), sample.opacity, 0.02f) << "at " << sample.at;
        EXPECT_EQ(finished, sample.finished) << "at " << sample.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    BuildingComponents, Timeline,
    ::testing::Values(
        // A fade-out without a kill time kills at 0: start and fade-in end
        // become 0, and the item fades from 1 to 0 over the first second.
        TimelineCase{"FadeOutWithoutKillTime",
                     R"(<component componentname="piece" delaytime="25%" fadeintime="50%" fadeouttime="1"/>)", 4.0f,
                     {{0.25f, 0.75f, false}, {0.5f, 0.5f, false}, {0.9f, 0.1f, false}, {1.05f, 0.0f, true}}},
        // Without the fade-out the kill is the group time: shown from 1 s at
        // 0.5 (elapsed over the fade-in end), opaque from 2 s to 4 s, then
        // over, leaving the item opaque.
        TimelineCase{"NoFadeOutKillsAtTheGroupTime",
                     R"(<component componentname="piece" delaytime="25%" fadeintime="50%"/>)", 4.0f,
                     {{0.5f, 0.0f, false}, {1.1f, 0.55f, false}, {1.5f, 0.75f, false}, {2.1f, 1.0f, false},
                      {3.9f, 1.0f, false}, {4.05f, 1.0f, true}}},
        // A kill time of -1 in a group of 5 starts the fade-out at 4 s.
        TimelineCase{"KillTimeMinusOneOfFive",
                     R"(<component componentname="piece" killtime="-1" fadeouttime="1"/>)", 5.0f,
                     {{3.9f, 1.0f, false}, {4.5f, 0.5f, false}, {5.05f, 0.0f, true}}},
        // A persisting piece without a kill time stays opaque for good.
        TimelineCase{"PersistStaysForGood", R"(<component componentname="piece" persist="true" fadeintime="1"/>)",
                     4.0f, {{0.5f, 0.5f, false}, {5000.0f, 1.0f, false}, {30000.0f, 1.0f, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingComponentTest, ATimelineWithAKillTimeAndNoFadeOutLeavesAPieceItNeverReachedAsItWas)
{
    // The kill comes before the delay: the piece is never shown, and the
    // end does not hide what another piece showed meanwhile.
    build(R"(<component componentname="piece" delaytime="3" killtime="2"/>)");
    RefPtr<VornhelmBuildingComponent> component = make(4.0f);
    stand(piece);
    piece->setAlpha(0.4f);
    EXPECT_TRUE(runTo(*component, 2.5f));
    EXPECT_FLOAT_EQ(piece->getAlpha(), 0.4f);
}

// --- first show and names ----------------------------------------------------------------------------

TEST_F(BuildingComponentTest, AShownComponentRegistersItsNameAndAPersistingOneLeavesTheHiddenSet)
{
    build(R"(<component componentname="piece" fadeintime="1"/>
             <component componentname="piece" fadeintime="1" persist="true"/>)");
    building->hiddenAtBuild.clear();
    RefPtr<VornhelmBuildingComponent> transient = make(4.0f, 0);
    transient->update(0.5f);
    // It came up in this update; its first show is at the next.
    EXPECT_FALSE(transient->hasSpawned());
    transient->update(0.1f);
    EXPECT_TRUE(transient->hasSpawned());
    EXPECT_EQ(building->componentsByName.at("piece"), transient.get());
    EXPECT_EQ(building->hiddenAtBuild.count("piece"), 1u);

    RefPtr<VornhelmBuildingComponent> lasting = make(4.0f, 1);
    lasting->update(0.1f);  // the piece shows already: first show at once
    EXPECT_TRUE(lasting->hasSpawned());
    EXPECT_EQ(building->componentsByName.at("piece"), lasting.get());
    EXPECT_EQ(building->hiddenAtBuild.count("piece"), 0u);
}

TEST_F(BuildingComponentTest, ASecondComponentOfAnItemReplacesTheFirstAtItsFirstShowKeepingTheItemsVisibility)
{
    build(R"(<component componentname="piece" persist="true"/>
             <component componentname="piece" delaytime="2" fadeintime="3"/>)");
    const auto& group = buildingClass->tiers.at("t")->fullTierComponents;
    building->startGroup({group[0]}, 10.0f);
    building->update(0.1f);
    building->update(0.1f);
    ASSERT_EQ(building->components.size(), 1u);
    VornhelmBuildingComponent* first = building->components.begin()->second.get();
    ASSERT_EQ(building->componentsByName.at("piece"), first);
    ASSERT_TRUE(shown(piece));

    // The second finds the piece shown, so it shows at its first update and
    // takes the first's place; the piece stays as it was while the second
    // waits for its delay.
    building->startGroup({group[1]}, 10.0f);
    building->update(0.1f);
    ASSERT_EQ(building->components.size(), 1u);
    VornhelmBuildingComponent* second = building->components.begin()->second.get();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->hasSpawned());
    EXPECT_EQ(building->componentsByName.at("piece"), second);
    EXPECT_TRUE(shown(piece));
    EXPECT_FLOAT_EQ(piece->getAlpha(), 1.0f);
    // The transient one puts the piece back among those hidden at build.
    EXPECT_EQ(building->hiddenAtBuild.count("piece"), 1u);
}

TEST_F(BuildingComponentTest, APieceThatOnlyPlaysWhenShownJumpsToItsEndWhenHiddenAndIsShownOtherwise)
{
    build(R"(<component componentname="piece" dontshowifwasinvisible="true" fadeouttime="1" spawnsound="s"
                        endsound="e" save="true"/>)");
    RefPtr<VornhelmBuildingComponent> hidden = make(4.0f);
    EXPECT_TRUE(hidden->update(0.1f));
    EXPECT_FALSE(hidden->hasSpawned());
    EXPECT_TRUE(building->soundQueue.empty());
    EXPECT_FALSE(shown(piece));

    stand(piece);
    building->pieces.clear();
    RefPtr<VornhelmBuildingComponent> visible = make(4.0f);
    EXPECT_FALSE(visible->update(0.5f));
    EXPECT_TRUE(visible->hasSpawned());
    EXPECT_NEAR(piece->getAlpha(), 0.5f, 1e-4f);
    EXPECT_EQ(building->soundQueue, (std::set<std::string>{"s"}));
    // A shown piece of this kind is not saved at creation.
    EXPECT_TRUE(building->pieces.empty());
}

TEST_F(BuildingComponentTest, ShowingThePieceStopsTheMusicWhenAsked)
{
    build(R"(<component componentname="piece" stopmusiconshow="true" fadeintime="1"/>)");
    RefPtr<VornhelmBuildingComponent> component = make(4.0f);
    component->update(0.5f);
    EXPECT_TRUE(app.musicCalls.empty());
    component->update(0.1f);
    EXPECT_EQ(app.musicCalls, (std::vector<std::string>{"stop"}));
}

// --- sounds, effects, tooltips ----------------------------------------------------------------------

struct HurryCase {
    float hurryMult;
    bool sounds;
    bool effects;
};

class HurryLimits : public BuildingComponentTest, public ::testing::WithParamInterface<HurryCase> {};

TEST_P(HurryLimits, AHurriedBuildingLeavesOutSoundsFromElevenAndEffectsFromAHundred)
{
    const HurryCase& c = GetParam();
    build(R"(<component componentname="piece" fadeintime="1" spawnsound="spawn" timedsound="timed" soundtime="0.5"
                        endsound="end" spawnfx="spawnfx" timedfx="timedfx" fxtime="0.5" endfx="endfx"/>)",
          "hurrymult=\"" + std::to_string(c.hurryMult) + "\"");
    building->setHurried();
    RefPtr<VornhelmBuildingComponent> component = make(2.0f);
    std::set<std::string> queued;
    bool finished = false;
    while (!finished) {
        finished = component->update(0.1f);
        queued.insert(building->soundQueue.begin(), building->soundQueue.end());
    }
    const std::set<std::string> allSounds{"end", "spawn", "timed"};
    EXPECT_EQ(queued, c.sounds ? allSounds : std::set<std::string>{});
    const std::vector<std::string> allEffects{"spawnfx", "timedfx", "endfx"};
    EXPECT_EQ(app.spawnedEffects, c.effects ? allEffects : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BuildingComponents, HurryLimits,
                         ::testing::Values(HurryCase{10.0f, true, true}, HurryCase{11.0f, false, true},
                                           HurryCase{99.0f, false, true}, HurryCase{100.0f, false, false}),
                         [](const auto& info) { return "Mult" + std::to_string(int(info.param.hurryMult)); });

TEST_F(BuildingComponentTest, TimedSoundEffectAndTooltipComeOnceAtTheirMomentsTheTooltipAtTheItem)
{
    build(R"(<component componentname="piece" fadeintime="1" timedsound="timed" soundtime="50%" timedfx="fx"
                        fxtime="1" tooltip="tip" tooltiptime="+0" tooltipoffs="5,-5"/>)");
    RefPtr<VornhelmBuildingComponent> component = make(2.0f);
    runTo(*component, 0.95f);
    EXPECT_TRUE(building->soundQueue.empty());
    EXPECT_TRUE(app.spawnedEffects.empty());
    runTo(*component, 1.05f);
    EXPECT_EQ(building->soundQueue, (std::set<std::string>{"timed"}));
    building->soundQueue.clear();
    EXPECT_EQ(app.spawnedEffects, (std::vector<std::string>{"fx"}));
    EXPECT_TRUE(manager.tooltips.empty());
    runTo(*component, 2.05f);
    ASSERT_EQ(manager.tooltips.size(), 1u);
    EXPECT_EQ(manager.tooltips[0].trigger, "tip");
    // The piece at (20, 30) in the group at (100, 50), plus the offset.
    EXPECT_EQ(manager.tooltips[0].position, engine::Vector2<float>(125.0f, 75.0f));
    runTo(*component, 3.0f);
    EXPECT_TRUE(building->soundQueue.empty());
    EXPECT_EQ(app.spawnedEffects.size(), 1u);
    EXPECT_EQ(manager.tooltips.size(), 1u);
}

TEST_F(BuildingComponentTest, MomentsPastTenThousandSecondsPlayNothing)
{
    build(R"(<component componentname="piece" fadeintime="1" killtime="20000" timedsound="timed" soundtime="15000"
                        timedfx="fx" fxtime="15000" tooltip="tip" tooltiptime="15000" endsound="end" endfx="endfx"/>)");
    RefPtr<VornhelmBuildingComponent> component = make(4.0f);
    EXPECT_TRUE(runTo(*component, 20500.0f));
    EXPECT_TRUE(component->hasSpawned());
    EXPECT_FALSE(component->hasEnded());
    EXPECT_TRUE(building->soundQueue.empty());
    EXPECT_TRUE(app.spawnedEffects.empty());
    EXPECT_TRUE(manager.tooltips.empty());
}

TEST_F(BuildingComponentTest, AHurriedBuildingSkipsAPieceThatIsNotShownWhenHurried)
{
    build(R"(<component componentname="piece" fadeintime="1" dontshowifhurried="true" spawnsound="spawn"
                        endsound="end" endfx="endfx"/>)",
          "hurrymult=\"2\"");
    building->setHurried();
    RefPtr<VornhelmBuildingComponent> component = make(4.0f);
    EXPECT_TRUE(component->update(0.01f));
    EXPECT_FALSE(component->hasSpawned());
    EXPECT_FALSE(shown(piece));
    EXPECT_TRUE(building->soundQueue.empty());
    EXPECT_TRUE(app.spawnedEffects.empty());
}

// --- saved pieces, composite and darkening ---------------------------------------------------------

TEST_F(BuildingComponentTest, ASavedPieceIsRecordedAtFullOpacityWithItsCompositeMarkWhenMade)
{
    build(R"(<component componentname="piece" save="true" composite="true"/>
             <component componentname="other" save="true"/>)");
    make(4.0f, 0);
    make(4.0f, 1);
    EXPECT_EQ(building->pieces.at("piece"), "1.000000");
    EXPECT_EQ(building->pieces.at("other"), "1.000000");
    EXPECT_EQ(building->compositeComponents, (std::set<std::string>{"piece"}));
}

TEST_F(BuildingComponentTest, APieceIsSavedAtItsMarkWhenItsOpacityPassesIt)
{
    build(R"(<component componentname="piece" fadeintime="1" saveatalpha="0.5"/>)");
    RefPtr<VornhelmBuildingComponent> component = make(4.0f);
    runTo(*component, 0.45f);
    EXPECT_EQ(building->pieces.count("piece"), 0u);
    runTo(*component, 0.55f);
    EXPECT_EQ(building->pieces.at("piece"), "0.500000");
}

TEST_F(BuildingComponentTest, APieceRestingOnItsSaveMarkIsNotSavedAgainEveryFrame)
{
    build(R"(<component componentname="piece" fadeintime="1" saveatalpha="1" persist="true"/>)");
    RefPtr<VornhelmBuildingComponent> component = make(4.0f);
    runTo(*component, 1.1f);
    EXPECT_EQ(building->pieces.at("piece"), "1.000000");
    // Left on the mark, a frame more writes nothing.
    building->pieces["piece"] = "untouched";
    runTo(*component, 2.0f);
    EXPECT_EQ(building->pieces.at("piece"), "untouched");
}

TEST_F(BuildingComponentTest, ACompositePieceIsInTheCompositeSetOnlyWhileFullyOpaque)
{
    build(R"(<component componentname="piece" composite="true" fadeintime="1" killtime="2" fadeouttime="1"/>)");
    RefPtr<VornhelmBuildingComponent> component = make(4.0f);
    runTo(*component, 0.5f);
    EXPECT_EQ(building->compositeItems.count("piece"), 0u);
    runTo(*component, 1.5f);
    ASSERT_EQ(building->compositeItems.count("piece"), 1u);
    EXPECT_EQ(building->compositeItems.at("piece").get(), piece);
    runTo(*component, 2.5f);
    EXPECT_EQ(building->compositeItems.count("piece"), 0u);
}

TEST_F(BuildingComponentTest, APieceThatKillsTheDarkeningHidesItWhileShownAndLetsItGoAtItsEnd)
{
    build(R"(<component componentname="piece" killdarkenlayerwhileopaque="true" fadeintime="1" fadeouttime="1"
                        killtime="2"/>)");
    RefPtr<VornhelmBuildingComponent> component = make(4.0f);
    runTo(*component, 0.5f);
    EXPECT_EQ(building->darkenersShown.count(component.get()), 1u);
    EXPECT_FALSE(runTo(*component, 2.9f));
    EXPECT_EQ(building->darkenersShown.count(component.get()), 1u);
    EXPECT_TRUE(runTo(*component, 3.1f));
    EXPECT_TRUE(building->darkenersShown.empty());
}

} // namespace
