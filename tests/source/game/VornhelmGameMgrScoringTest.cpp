// The game manager's score and continues, named events, splats with their
// points, score multipliers and growing stars.
#include "resources/ParticleSystem.h"
#include "resources/Splat.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/game/StarGrow.h"
#include "source/game/VornhelmScoringEvent.h"
#include "tests/source/game/GameMgrTestFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Adds a helper that records, score by score, where continues were paid.
class GameMgrScoring : public testsupport::GameMgrTest {
protected:
    // The scores at which continues came, adding the points one call each.
    std::vector<int> continuesAt(const std::vector<int>& points)
    {
        // Records the score after each call that changed the count of continues. A call that
        // crosses two thresholds shows up once, not twice.
        std::vector<int> paid;
        for (int p : points) {
            const int before = manager->progress.continues;
            manager->addScore(p);
            if (manager->progress.continues != before)
                paid.push_back(manager->progress.score);
        }
        return paid;
    }
};

TEST_F(GameMgrScoring, ContinuesComeAtTheThresholdsAndInStepsOfTheLastInterval)
{
    // With one threshold at 10000, continues come at 10000 and then every 10000, the last interval
    // measured from 0. With 5000, 10000 and 20000, the step after 20000 is the last interval of
    // 10000, giving 30000. Thirty calls of 1000 reach exactly 30000.
    const struct {
        std::set<int> thresholds;
        std::vector<int> paid;
    } cases[] = {
        {{10000}, {10000, 20000, 30000}},
        {{5000, 10000, 20000}, {5000, 10000, 20000, 30000}},
    };
    for (const auto& c : cases) {
        managerClass->continuesAt = c.thresholds;
        // The thresholds are read when the manager is made, so make() comes after setting them.
        make();
        manager->initContinueThresholds(0);
        EXPECT_EQ(continuesAt(std::vector<int>(30, 1000)), c.paid);
        // The manager starts with one continue, so the count is one more than the paid list.
        EXPECT_EQ(manager->progress.continues, 1 + static_cast<int>(c.paid.size()));
        EXPECT_EQ(hud->continuesShown.back(), manager->progress.continues);
        // Cleared so the next case checks only its own HUD updates.
        hud->continuesShown.clear();
    }
}

TEST_F(GameMgrScoring, ASavedScorePlacesTheNextContinue)
{
    managerClass->continuesAt = {5000, 10000, 20000};
    make();
    manager->progress.score = 25000;
    manager->initContinueThresholds(25000);
    // From a saved 25000, the next threshold is 20000 plus the last interval of 10000, that is
    // 30000. Adding 4999 reaches 29999 and pays nothing, and the extra 1 reaches 30000.
    EXPECT_EQ(continuesAt({4999, 1}), std::vector<int>{30000});
}

TEST_F(GameMgrScoring, AJumpAcrossTwoThresholdsPaysOneNowAndTheSecondNext)
{
    managerClass->continuesAt = {5000, 10000, 20000};
    make();
    manager->initContinueThresholds(0);
    // Jumping from 0 to 12000 crosses 5000 and 10000 but pays only one continue, at 12000. The
    // next call, at 12001, pays the second. The third, at 12002, pays none, since 20000 is still
    // ahead.
    EXPECT_EQ(continuesAt({12000, 1, 1}), (std::vector<int>{12000, 12001}));
}

TEST_F(GameMgrScoring, NothingForNoPointsAndTheScoreSaturates)
{
    make();
    manager->initContinueThresholds(0);
    // Zero and negative points leave the score at 0 and show no continue.
    manager->addScore(0);
    manager->addScore(-50);
    EXPECT_EQ(manager->progress.score, 0);
    EXPECT_TRUE(hud->continuesShown.empty());

    manager->progress.score = INT_MAX - 10;
    manager->initContinueThresholds(manager->progress.score);
    // INT_MAX - 10 plus 1000 stops at INT_MAX instead of wrapping. Further adds keep it there and
    // pay at most one more continue.
    manager->addScore(1000);
    EXPECT_EQ(manager->progress.score, INT_MAX);
    const int continues = manager->progress.continues;
    manager->addScore(1000);
    manager->addScore(1000);
    EXPECT_EQ(manager->progress.score, INT_MAX);
    EXPECT_LE(manager->progress.continues, continues + 1);
}

TEST_F(GameMgrScoring, EachNameIsAScoringEventASplatAnEffectOrASound)
{
    make();
    RefPtr<VornhelmScoringEventClass> eventClass = new VornhelmScoringEventClass;
    eventClass->instantPoints = true;
    addItem("bigwin", eventClass.get());
    loadSplats("<splat name=\"pop\" lifeTime=\"0.5\"/>");
    // The application's layer holds the effects it spawns.
    RefPtr<engine::Container> fxLayer = new engine::Container;
    // Creates an effect only for "sparkle", parented under fxLayer, and answers nullptr for every
    // other name, so no other name counts as an effect.
    app.spawner = [&fxLayer](const std::string& name, engine::Container*) -> ParticleSystem* {
        if (name != "sparkle")
            return nullptr;
        auto* effect = new ParticleSystem;
        fxLayer->addChild(effect);
        return effect;
    };
    const struct {
        const char* name;
        int scoreAfter;       // right after the call
        int splats;           // splats spawned so far
        const char* sound;    // the sound played, or ""
    } rows[] = {
        {"bigwin", 10, 0, ""},    // the event pays its own points
        {"pop", 10, 1, ""},       // paid when the splat lands
        {"sparkle", 20, 1, ""},   // an effect: the points at once
        {"chime", 30, 1, "chime"},
        {"", 40, 1, ""},          // nothing at all: still the points
    };
    // Every row passes 10 points at (100, 100). The event pays its own points at once because
    // instantPoints is set, while the splat's points wait for its landing.
    for (const auto& row : rows) {
        app.playedSounds.clear();
        manager->fireEvents(row.name, {100.0f, 100.0f}, 10, "");
        EXPECT_EQ(manager->progress.score, row.scoreAfter) << row.name;
        EXPECT_EQ(static_cast<int>(manager->splats->getPendingCount() + manager->splats->getChildCount()),
                  row.splats)
            << row.name;
        EXPECT_EQ(app.playedSounds, row.sound[0] ? std::vector<std::string>{row.sound} : std::vector<std::string>())
            << row.name;
    }
    // The splat's 10 points arrive only once it lands, taking 40 to 50.
    stepSplats(0.1f);  // the splat joins
    stepSplats(1.0f);  // its life runs out
    stepSplats(0.1f);  // it lands
    EXPECT_EQ(manager->progress.score, 50);
    // One fireEvents call per row.
    EXPECT_EQ(manager->fireEventsCalls, 5);
    // The log tells what play fired: the scoring event, once, and none of
    // the names that were no scoring event.
    const std::string log = engine().getLog();
    EXPECT_NE(log.find("EVENT bigwin FIRES"), std::string::npos) << log;
    // The first "EVENT " line is also the last, so only bigwin logged a firing.
    EXPECT_EQ(log.find("EVENT bigwin FIRES"), log.rfind("EVENT "));
}

TEST_F(GameMgrScoring, ACommaListFiresEachNameLowerCasedAndASingleNameAsItIs)
{
    make();
    // "A,,B" fires "a" and "b": names are lower-cased and the empty entry between the commas fires
    // nothing.
    manager->fireEvents("A,,B", {0.0f, 0.0f}, 0, "");
    EXPECT_EQ(app.playedSounds, (std::vector<std::string>{"a", "b"}));
    app.playedSounds.clear();
    manager->fireEvents("Ab", {0.0f, 0.0f}, 0, "");
    // Without a comma, the name keeps its case.
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"Ab"});
}

// The answer is the last scoring event the names started: a HUD part keeps
// it to cut its show short.
TEST_F(GameMgrScoring, FiringAnswersTheLastScoringEventStarted)
{
    make();
    RefPtr<VornhelmScoringEventClass> first = new VornhelmScoringEventClass;
    RefPtr<VornhelmScoringEventClass> second = new VornhelmScoringEventClass;
    first->points = 7;
    second->points = 9;
    addItem("first", first.get());
    addItem("second", second.get());
    const struct {
        const char* names;
        int points;  // of the event answered; 0: none
    } rows[] = {
        {"first", 7}, {"first,second", 9}, {"second,first", 7}, {"first,chime", 7},
        {"chime,second,chime", 9}, {"chime", 0}, {"", 0},
    };
    // Names that are no scoring event, such as "chime", are passed over, so "first,chime" answers
    // first. "chime" alone and "" answer null, counted as 0.
    for (const auto& row : rows) {
        RefPtr<VornhelmScoringEvent> started = manager->fireEvents(row.names, {0.0f, 0.0f}, 0, "");
        EXPECT_EQ(started ? started->getPoints() : 0, row.points) << row.names;
    }
}

// An event still running as its game ends (a message on its delay, a splat
// in the air) kept itself on the engine's update and leaked with its splat
// when the game shut down in the middle of it.
TEST_F(GameMgrScoring, RegressionAScoringEventRunningAtTheGamesEndOutlivedTheGame)
{
    make();
    RefPtr<VornhelmScoringEventClass> eventClass = new VornhelmScoringEventClass;
    // The message's delay of 5 keeps the event running after fireEvents returns.
    eventClass->messages.emplace_back(engine::Vector2<float>(0.0f, 0.0f), "show2xcrown", 5.0f);
    addItem("crowned", eventClass.get());
    RefPtr<VornhelmScoringEvent> event = manager->fireEvents("crowned", {0.0f, 0.0f}, 0, "");
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->isRunning());
    EXPECT_EQ(event->getRefCount(), 2);  // ours and its own hold
    // Releasing the manager must stop the event, empty its items and drop the event's own
    // reference, leaving only the test's.
    manager = nullptr;
    EXPECT_FALSE(event->isRunning());
    EXPECT_EQ(event->getItemCount(), 0u);
    EXPECT_EQ(event->getRefCount(), 1);
}

TEST_F(GameMgrScoring, ASplatWithoutPointsHasNoLandingAndAddsNothing)
{
    make();
    loadSplats("<splat name=\"pop\" lifeTime=\"0.2\"/>");
    // The splat is fired with 0 points. Stepping 0.8 in all, well past its lifetime of 0.2, adds
    // no score and plays no landing sound.
    manager->fireEvents("pop", {0.0f, 0.0f}, 0, "%s");
    for (int i = 0; i < 4; ++i)
        stepSplats(0.2f);
    EXPECT_EQ(manager->progress.score, 0);
    EXPECT_TRUE(app.playedSounds.empty());
}

TEST_F(GameMgrScoring, MultipliersMultiplyTheirSourcesWhileEnabled)
{
    make();
    // Set before the multipliers are enabled, the source is stored but the product reads 1.
    manager->setScoreMultiplier(2.0f, "clickfrenzymeter", false);
    EXPECT_EQ(manager->getScoreMultiplier(), 1.0f);  // disabled until a chapter starts
    manager->enableScoreMultipliers(true);
    EXPECT_EQ(manager->getScoreMultiplier(), 2.0f);
    manager->setScoreMultiplier(1.5f, "bonus", true);
    // The product of both sources is 2 × 1.5 = 3.
    EXPECT_EQ(manager->getScoreMultiplier(), 3.0f);
    // Setting a source to 1.0 removes it, leaving only the bonus source's 1.5.
    manager->setScoreMultiplier(1.0f, "clickfrenzymeter", false);
    EXPECT_EQ(manager->getScoreMultiplier(), 1.5f);
    EXPECT_EQ(manager->multiplierSources.count("clickfrenzymeter"), 0u);
    // Disabling reads 1 again but keeps the bonus source stored, and the HUD is told to show 1.0.
    manager->enableScoreMultipliers(false);
    EXPECT_EQ(manager->getScoreMultiplier(), 1.0f);
    EXPECT_EQ(manager->multiplierSources.size(), 1u);
    ASSERT_FALSE(hud->multipliers.empty());
    EXPECT_EQ(hud->multipliers.back().value, 1.0f);
    EXPECT_TRUE(hud->multipliers.back().show);
}

TEST_F(GameMgrScoring, AStarGrowReachesTheMeterAfterItsSteps)
{
    // The sound and effect names are read when the manager is made, so they are set before make().
    managerClass->growStarSound = "growstar";
    managerClass->growStarFx = "growstar";
    make();
    RefPtr<engine::Container> holder = new engine::Container;
    holder->setPosition(40.0f, 30.0f);
    // Starting a grow plays the sound once, spawns the effect once and adds one star child to the
    // holder at kStartScale.
    manager->startStarGrow(holder.get(), false, 1.0f);
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"growstar"});
    ASSERT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(holder->getChildCount(), 1);
    EXPECT_FLOAT_EQ(holder->getChild(0)->getScale().x, StarGrow::kStartScale);
    // Steps until the grow finishes, at most 600 steps. It then adds one HUD star starting at the
    // holder's x of 40.
    for (int i = 0; i < 600 && !manager->starGrows.empty(); ++i)
        manager->updateStarGrows(StarGrow::kStep);
    EXPECT_TRUE(manager->starGrows.empty());
    ASSERT_EQ(hud->starsAdded.size(), 1u);
    EXPECT_FLOAT_EQ(hud->starsAdded[0].start.x, 40.0f);
}

TEST_F(GameMgrScoring, KeptStarsWaitUntilCleared)
{
    make();
    RefPtr<engine::Container> holder = new engine::Container;
    // Passing true keeps the star: 600 steps leave it in the list until clearStarGrows is called.
    // The next update then removes it, and the HUD ends with exactly one star.
    manager->startStarGrow(holder.get(), true, 1.0f);
    for (int i = 0; i < 600; ++i)
        manager->updateStarGrows(StarGrow::kStep);
    EXPECT_EQ(manager->starGrows.size(), 1u);
    manager->clearStarGrows();
    manager->updateStarGrows(StarGrow::kStep);
    EXPECT_TRUE(manager->starGrows.empty());
    EXPECT_EQ(hud->starsAdded.size(), 1u);
}

TEST_F(GameMgrScoring, AcidSpitPlaysItsSoundAndThrowsOntoTheScale)
{
    make();
    // Plays "acidspit" whatever flight name is given, and records one acid flight under that name.
    manager->acidSpit("acidflight", {5.0f, 6.0f});
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"acidspit"});
    ASSERT_EQ(hud->acid.size(), 1u);
    EXPECT_EQ(hud->acid[0].name, "acidflight");
}

} // namespace
