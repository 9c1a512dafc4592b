// The path-length meter of a real level, driven with fixed time steps:
// ranks and tiers, the full announcement, decay with its grace and pauses,
// singers, the cool-down message, the pulses and the endpoint class.
#include "resources/Theme.h"
#include "source/data/DataAccess.h"
#include "source/data/MessageMap.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/board/PathLengthMeter.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/BoardScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every name of the tier is built from its prefix. The pitch runs from 1 to 2, and each rank is a
// "lamp" placed 10 units above the previous one.
PathLengthMeterTier tier(const std::string& name, int ranks, float decay, float grace = 0.0f)
{
    PathLengthMeterTier t;
    t.spawnClass = name + "endpoint";
    t.dingSound = name + "ding";
    t.pitchRange = {1.0f, 2.0f};
    t.decay = decay;
    t.decaySound = name + "decay";
    t.sirenDecaySound = name + "siren";
    t.decayGraceTime = grace;
    t.scoreEvent = name + "bonus";
    t.midasEvent = name + "midas";
    t.tooltip = name + "tip";
    for (int i = 0; i < ranks; ++i) {
        PathLengthMeterLevel rank;
        rank.image = "lamp";
        rank.position = {0.0f, -10.0f * static_cast<float>(i)};
        t.levels.push_back(rank);
    }
    return t;
}

class Meter : public testsupport::BoardScenario {
protected:
    // Registers the meter class as "tested" and points the level at it. A siren multiplier of 0.5
    // and a pulse size of 1.4 are what the decay and pulse tests check.
    Meter()
    {
        app.theme = theme.get();
        theme->addSurface("lamp", lamp.get());
        meterClass->midasMaxEvent = "maxed";
        meterClass->sirenSongMult = 0.5f;
        meterClass->pulseSize = 1.4f;
        testData->addItem(dataItemKey<PathLengthMeterClass>("tested"), meterClass.get());
        levelClass->pathLengthMeterClass = "tested";
        // The meter runs from the first frame of play.
        levelClass->boardSettledTime = 0.0f;
        levelClass->desiredEndpoints = 0;
    }
    ~Meter() override { app.theme = nullptr; }
    // The level starts and makes its meter of the class.
    PathLengthMeter* make()
    {
        startLevel();
        return meter();
    }
    PathLengthMeter* meter() { return level->getPathLengthMeter(); }
    void advance(int times)
    {
        for (int i = 0; i < times; ++i)
            level->advancePathMeter();
    }
    // Runs frames of the step for the seconds.
    void run(float seconds, float step = 0.1f)
    {
        // The small epsilon keeps float build-up from adding a frame: run(1.4f) makes 14 frames of
        // 0.1 s.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            frame(step);
    }
    int countSounds(const std::string& name)
    {
        return static_cast<int>(std::count(app.playedSounds.begin(), app.playedSounds.end(), name));
    }
    // The rank counts from 0, and an emptied tier reads -1.
    int rank() { return meter()->getCurrentTier()->getRank(); }

    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> lamp = new testsupport::TestSurface(8, 8, "lamp");
    RefPtr<PathLengthMeterClass> meterClass = new PathLengthMeterClass;
};

TEST_F(Meter, ThreeRanksThenTheNextTierWithItsEventAndTooltip)
{
    recordHud();
    meterClass->tiers = {tier("copper", 3, 0.0f), tier("silver", 4, 0.0f)};
    make();
    // Three advances fill copper to rank 2 and send its bonus. Copper is not the last tier, so the
    // meter is not full and no midas event is sent.
    advance(3);
    EXPECT_EQ(meter()->getCurrentTierIndex(), 0);
    EXPECT_EQ(rank(), 2);
    EXPECT_EQ(meter()->getTier(0)->getRankImages().size(), 3u);
    ASSERT_EQ(gameMgr.events.size(), 1u);  // the full tier's bonus
    EXPECT_EQ(gameMgr.events[0].names, "copperbonus");
    EXPECT_FALSE(meter()->isFull());  // not the last tier
    EXPECT_TRUE(hud.midasEvents.empty());

    // The fourth advance moves to silver at rank 0. It brings silver's midas event, tooltip and
    // endpoint cell class.
    advance(1);
    EXPECT_EQ(meter()->getCurrentTierIndex(), 1);
    EXPECT_EQ(rank(), 0);
    EXPECT_EQ(hud.midasEvents, std::vector<std::string>{"silvermidas"});
    ASSERT_EQ(gameMgr.tooltips.size(), 1u);
    EXPECT_EQ(gameMgr.tooltips[0].trigger, "silvertip");
    EXPECT_EQ(meter()->getEndpointCellClass(), "silverendpoint");
    // The dings climb the tier's pitch range rank by rank.
    ASSERT_GE(app.soundPlays.size(), 3u);
    EXPECT_EQ(app.soundPlays[0].pitch, 1.0f);
    // The second ding is a third of the way up the 1-2 range.
    EXPECT_NEAR(app.soundPlays[1].pitch, 1.0f + 1.0f / 3.0f, 1e-5f);
}

TEST_F(Meter, AFullLastTierIsAnnouncedOnceThenOnlyDings)
{
    recordHud();
    meterClass->tiers = {tier("gold", 2, 0.0f)};
    make();
    advance(2);
    EXPECT_TRUE(meter()->isFull());
    EXPECT_TRUE(gameMgr.starGrows.empty());
    // The advance after the last tier fills announces it once, growing the star and sending
    // "maxed". Later advances only ding, at the top of the range.
    advance(1);
    // The star grows in the level screen's "stargrow" group.
    ASSERT_EQ(gameMgr.starGrows.size(), 1u);
    EXPECT_EQ(gameMgr.starGrows[0], level->getLevelScreen()->findGroup("stargrow", false));
    EXPECT_NE(gameMgr.starGrows[0], nullptr);
    EXPECT_EQ(hud.midasEvents, std::vector<std::string>{"maxed"});
    const int dings = countSounds("goldding");
    advance(1);
    EXPECT_EQ(gameMgr.starGrows.size(), 1u);
    EXPECT_EQ(countSounds("goldding"), dings + 1);
    EXPECT_EQ(app.soundPlays.back().pitch, 2.0f);  // the top of the range
}

TEST_F(Meter, NoDecayKeepsTheRanks)
{
    meterClass->tiers = {tier("copper", 3, 0.0f)};
    make();
    advance(2);
    run(30.0f, 0.5f);
    EXPECT_EQ(rank(), 1);
}

TEST_F(Meter, ARankIsLostAfterItsGraceAndOneOverTheDecay)
{
    // Decay 2 with grace 1: after advance(1) the only rank lasts 1 + 1/2 = 1.5 s. It is still
    // there at 1.4 s and gone by 1.6 s, with one decay sound.
    meterClass->tiers = {tier("copper", 3, 2.0f, 1.0f)};
    make();
    advance(1);
    run(1.4f);
    EXPECT_EQ(rank(), 0);
    run(0.2f);
    EXPECT_EQ(rank(), -1);
    EXPECT_EQ(countSounds("copperdecay"), 1);
    EXPECT_TRUE(meter()->getTier(0)->getRankImages().empty());
}

TEST_F(Meter, AnEmptiedTierHandsBackAfterThePause)
{
    meterClass->tiers = {tier("copper", 1, 2.0f), tier("silver", 3, 2.0f)};
    // Silver's rank 0 decays in 0.5 s, handing back to copper within the first 0.6 s. Copper's 1 s
    // pause then holds it at 1.5 s, and its own 0.5 s of decay ends before 2.3 s.
    meterClass->tiers[0].tierPauseTime = 1.0f;
    make();
    advance(2);  // copper full, silver rank 0
    ASSERT_EQ(meter()->getCurrentTierIndex(), 1);
    run(0.6f);
    EXPECT_EQ(meter()->getCurrentTierIndex(), 0);
    EXPECT_EQ(rank(), 0);
    run(0.9f);
    EXPECT_EQ(rank(), 0);  // still paused
    run(0.8f);
    EXPECT_EQ(rank(), -1);
}

TEST_F(Meter, TwoSingersDrainTwiceAsFastWithTheSirenSound)
{
    meterClass->tiers = {tier("copper", 3, 1.0f)};
    make();
    advance(3);
    // Each watch counts as one singer, so there are two here.
    level->addPathMeterWatch(&hud);
    level->addPathMeterWatch(&gameMgr);
    run(1.3f);  // 0.2 a frame: a rank every six frames
    // 13 frames of 0.1 s take two ranks, from 2 to 0. Both losses play the siren sound instead of
    // the decay sound.
    EXPECT_EQ(rank(), 0);
    EXPECT_EQ(countSounds("coppersiren"), 2);
    EXPECT_EQ(countSounds("copperdecay"), 0);
    level->removePathMeterWatch(&hud);
    level->removePathMeterWatch(&gameMgr);
    EXPECT_EQ(meter()->getSingerCount(), 0);
}

TEST_F(Meter, AfterCoolingDownOnlySingersDrainIt)
{
    meterClass->tiers = {tier("copper", 3, 1.0f)};
    make();
    advance(3);
    // Play runs the meter every frame: the message comes as play ends, and
    // the meter is updated on its own from there.
    endPlay();
    dispatchNamedMessage("levelcoolingdown", app.messages);
    auto drain = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
            meter()->update(0.1f);
    };
    // With no singer, 5 s of cooling down take nothing. One singer then loses one rank over 21
    // updates.
    drain(5.0f);
    EXPECT_EQ(rank(), 2);
    level->addPathMeterWatch(&hud);
    drain(2.1f);  // 0.5 per second of singing
    EXPECT_EQ(rank(), 1);
    level->removePathMeterWatch(&hud);
}

TEST_F(Meter, PulsedLightsEaseBackToOne)
{
    meterClass->tiers = {tier("copper", 3, 0.0f)};
    make();
    advance(2);
    const auto& images = meter()->getTier(0)->getRankImages();
    // The rank just lit is at the full pulse of 1.4, and the one before has eased to 1 + 0.66 ×
    // 0.4. Three seconds bring both back to 1.
    EXPECT_FLOAT_EQ(images[1]->getScale().x, 1.4f);
    EXPECT_NEAR(images[0]->getScale().x, 1.0f + 0.66f * 0.4f, 1e-5f);
    run(3.0f);
    EXPECT_EQ(images[1]->getScale().x, 1.0f);
    EXPECT_EQ(images[0]->getScale().x, 1.0f);
}

TEST_F(Meter, WithoutTiersItOnlyDrainsAndAnswersCopper)
{
    // With no tiers the endpoint class falls back to "copperendpoint" and no decay is left
    // pending.
    make();
    advance(2);
    run(1.0f);
    EXPECT_EQ(meter()->getEndpointCellClass(), "copperendpoint");
    EXPECT_EQ(meter()->getPendingDecay(), 0.0f);
}

TEST_F(Meter, RanksWithoutImagesLightNothingAndAreSkippedByThePulse)
{
    meterClass->tiers = {tier("copper", 3, 0.0f)};
    // A rank with an empty image name keeps its slot as null. The pulse skips it and the lamp
    // above still eases back to 1.
    meterClass->tiers[0].levels[1].image.clear();
    make();
    advance(3);
    const auto& images = meter()->getTier(0)->getRankImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[1], nullptr);
    run(3.0f);
    EXPECT_EQ(images[2]->getScale().x, 1.0f);
}

TEST_F(Meter, TheEndpointClassIsTheCurrentTiersEvenWhenEmpty)
{
    meterClass->tiers = {tier("copper", 3, 0.0f)};
    // An empty spawn class is returned as "" rather than the copper fallback. The tier's spawn
    // sound plays once when the level starts.
    meterClass->tiers[0].spawnClass.clear();
    meterClass->tiers[0].spawnSound = "spawned";
    make();
    EXPECT_EQ(meter()->getEndpointCellClass(), "");
    EXPECT_EQ(countSounds("spawned"), 1);
}

} // namespace
