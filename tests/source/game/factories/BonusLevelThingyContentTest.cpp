// The first bonus round's thingy script over the game's own data and its
// level screen, alone and in the game scene: the arcs stay inside the court
// that takes clicks, a round without clicks collects nothing, and clicks at
// one spot of each arc, where it shows, take enough gems to win it.
#include "engine/Rect.h"
#include "resources/Path.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/game/bonuslevel/BonusLevelThingy.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/source/game/bonuslevel/BonusLevelThingyFixture.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/game/StandInGameMgr.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vector2;

constexpr float kFrame = 1.0f / 30.0f;
// Long enough for any round of the script: it must end before.
constexpr int kMaxFrames = 60 * 30;

class BonusThingyContent : public datatest::GameContent {
protected:
    void SetUp() override
    {
        bonus = findDataItemAs<BonusLevelClass>("bonus1");
        ASSERT_NE(bonus, nullptr);
        sequenceClass = findDataItemAs<BonusLevelThingySequenceClass>(bonus->bonusLevelSequence);
        ASSERT_NE(sequenceClass, nullptr);
        level->game->screen = new GenericScreen(bonus->levelLayoutFile, getCurrentTheme());
        level->pot = bonus->potAttach;
        level->clickedText = bonus->clickedTextAttach;
        sequence = dynamic_cast<BonusLevelThingySequence*>(sequenceClass->createInstance());
        ASSERT_NE(sequence, nullptr);
        sequence->setLevel(level.get());
        sequence->setTimeMultiplier(bonus->sequenceTimeMult);
    }

    // The point halfway along every path of the script, where it shows on
    // screen.
    void halfwayPoints(std::vector<Vector2<float>>& points)
    {
        for (const auto& [time, events] : sequenceClass->events) {
            for (const auto& event : events) {
                if (!event->path)
                    continue;
                engine::Component* start = level->game->screen->findComponent(event->startAttach);
                EXPECT_NE(start, nullptr) << event->startAttach;
                ASSERT_NE(start, nullptr);
                const Vector2<float> at =
                    start->getWorldPosition() + event->path->pointAt(0.5f) - event->path->pointAt(0.0f);
                bool known = false;
                for (const Vector2<float>& p : points)
                    known = known || p == at;
                if (!known)
                    points.push_back(at);
            }
        }
    }

    // Plays the round to its end with a press at each point every frame;
    // every thingy on a path must stay where a click can reach it.
    void play(const std::vector<Vector2<float>>& clicks)
    {
        // The play area; without one, the whole screen.
        engine::Rect<int> court = bonus->clickBounds;
        if ((court.right - court.left) * (court.bottom - court.top) == 0) {
            const Vector2<int> size = level->game->screen->getScreenSize();
            court = engine::Rect<int>(0, 0, size.x, size.y);
        }
        int frame = 0;
        for (; frame < kMaxFrames && !sequence->update(kFrame); ++frame) {
            for (const RefPtr<BonusLevelThingy>& thingy : sequence->getLiveThingies()) {
                if (!thingy->getPath())
                    continue;
                const Vector2<float> p = thingy->getSceneItem()->getWorldPosition();
                EXPECT_TRUE(p.x >= court.left && p.x < court.right && p.y >= court.top && p.y < court.bottom)
                    << thingy->getDefinition()->name << " at " << p.x << ", " << p.y;
            }
            for (const Vector2<float>& click : clicks)
                engine().leftDownSignal.emit(Vector2<int>(static_cast<int>(click.x), static_cast<int>(click.y)));
        }
        EXPECT_LT(frame, kMaxFrames);
    }

    // Presses halfway along each arc all through the round win it; the catches
    // pay, the ember stones cost.
    void expectClicksHalfwayWin()
    {
        std::vector<Vector2<float>> clicks;
        halfwayPoints(clicks);
        ASSERT_EQ(clicks.size(), 2u);
        play(clicks);
        EXPECT_GE(sequence->getClickedCount(), bonus->thingiesNeeded);
        std::set<std::string> fired;
        for (const auto& event : manager.events)
            fired.insert(event.names);
        EXPECT_EQ(fired.count("bonusgemcatch"), 1u);
        EXPECT_EQ(fired.count("bonusembercatch"), 1u);
        for (const std::string& name : fired)
            EXPECT_NE(findDataItemAs<VornhelmScoringEventClass>(name), nullptr) << name;
    }

    testsupport::StandInGameMgr manager;
    RefPtr<bonustest::PotLevel> level = new bonustest::PotLevel;
    const BonusLevelClass* bonus = nullptr;
    BonusLevelThingySequenceClass* sequenceClass = nullptr;
    RefPtr<BonusLevelThingySequence> sequence;
};

TEST_P(BonusThingyContent, ARoundWithoutClicksStaysInTheCourtAndCollectsNothing)
{
    play({});
    EXPECT_EQ(sequence->getClickedCount(), 0);
    EXPECT_GT(sequence->getTotalCount(), bonus->thingiesNeeded);
    EXPECT_GT(bonus->thingiesNeeded, 0);
}

TEST_P(BonusThingyContent, ClicksHalfwayAlongEachArcWinTheRound)
{
    expectClicksHalfwayWin();
}

TEST_P(BonusThingyContent, InTheGameSceneTheArcsShowInTheCourtAndClicksWhereTheyShowWin)
{
    // The level's screen in the scene's "main" layer with the camera on the
    // land, the sequence in its "sequenceattach" group, as a round is played.
    RefPtr<VornhelmScene> scene = new VornhelmScene(findDataItemAs<VornhelmSceneClass>("main"));
    scene->jumpToRegion("land");
    app.scene = scene.get();
    auto* layer = dynamic_cast<engine::Container*>(scene->getLayer("main"));
    ASSERT_NE(layer, nullptr);
    GenericScreen* screen = level->game->screen.get();
    layer->addChild(screen);
    engine::Container* attach = screen->findGroup("sequenceattach");
    ASSERT_NE(attach, nullptr);
    attach->addChild(sequence->getSceneItem());
    expectClicksHalfwayWin();
    layer->removeChild(screen);
    app.scene = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Sources, BonusThingyContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
