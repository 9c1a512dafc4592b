// The story's bonus rounds' thingy scripts over the game's own data and
// their level screens, alone and in the game scene: the paths stay inside
// the court that takes clicks, every gem crosses it in view for seconds and
// ember stones pass where a click on a gem does not take them, a round
// without clicks collects nothing, clicks at one spot of each path, where it
// shows, take enough gems to win it, and the second round's strings of gems
// let one click take three.
#include "engine/Rect.h"
#include "resources/Path.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmGameMgrClass.h"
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

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vector2;

constexpr float kFrame = 1.0f / 30.0f;
// Long enough for any round of the script: it must end before.
constexpr int kMaxFrames = 60 * 30;
// Seconds that every gem of a round spends in the court, in view.
constexpr float kSecondsInView = 3.0f;

float distance(const Vector2<float>& a, const Vector2<float>& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// "8.50 s", "120.4, 300.0": a round's time and a place, as the messages give them.
std::string secondsText(float seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}
std::string placeText(const Vector2<float>& p)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f, %.1f", p.x, p.y);
    return text;
}

class BonusThingyContent : public datatest::GameContent {
protected:
    // The story's bonus rounds, in the order its chapters' slots offer them.
    std::vector<std::string> rounds()
    {
        const VornhelmGameMgrClass* story = findDataItemAs<VornhelmGameMgrClass>("storygame");
        EXPECT_NE(story, nullptr);
        return story ? story->bonusLevelProgression : std::vector<std::string>{};
    }

    // The round's screen, script and a new sequence of it, as the level
    // makes them when play begins.
    void load(const std::string& name)
    {
        sequence = nullptr;
        manager.events.clear();
        level = new bonustest::PotLevel;
        bonus = findDataItemAs<BonusLevelClass>(name);
        ASSERT_NE(bonus, nullptr) << name;
        sequenceClass = findDataItemAs<BonusLevelThingySequenceClass>(bonus->bonusLevelSequence);
        ASSERT_NE(sequenceClass, nullptr) << name;
        level->game->screen = new GenericScreen(bonus->levelLayoutFile, getCurrentTheme());
        level->pot = bonus->potAttach;
        level->clickedText = bonus->clickedTextAttach;
        sequence = dynamic_cast<BonusLevelThingySequence*>(sequenceClass->createInstance());
        ASSERT_NE(sequence, nullptr) << name;
        sequence->setLevel(level.get());
        sequence->setTimeMultiplier(bonus->sequenceTimeMult);
    }

    // The rectangle that takes clicks; without one, the whole screen.
    engine::Rect<int> court() const
    {
        engine::Rect<int> area = bonus->clickBounds;
        if ((area.right - area.left) * (area.bottom - area.top) == 0) {
            const Vector2<int> size = level->game->screen->getScreenSize();
            area = engine::Rect<int>(0, 0, size.x, size.y);
        }
        return area;
    }
    bool inCourt(const Vector2<float>& p) const
    {
        const engine::Rect<int> area = court();
        return p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom;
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

    // Plays the round to its end with a press at each point every frame, and
    // the frame's extra presses (after the live thingies moved); every
    // thingy on a path must stay where a click can reach it.
    void play(const std::vector<Vector2<float>>& clicks,
              const std::function<std::vector<Vector2<float>>()>& framePresses = nullptr)
    {
        int frame = 0;
        for (; frame < kMaxFrames && !sequence->update(kFrame); ++frame) {
            for (const RefPtr<BonusLevelThingy>& thingy : sequence->getLiveThingies()) {
                if (!thingy->getPath())
                    continue;
                const Vector2<float> p = thingy->getSceneItem()->getWorldPosition();
                EXPECT_TRUE(inCourt(p)) << bonus->levelName << ": " << thingy->getDefinition()->name << " at " << p.x
                                        << ", " << p.y;
            }
            std::vector<Vector2<float>> presses = clicks;
            if (framePresses)
                for (const Vector2<float>& press : framePresses())
                    presses.push_back(press);
            for (const Vector2<float>& click : presses)
                engine().leftDownSignal.emit(Vector2<int>(static_cast<int>(click.x), static_cast<int>(click.y)));
        }
        EXPECT_LT(frame, kMaxFrames) << bonus->levelName;
    }

    // Presses halfway along each path all through the round win it; the
    // catches pay, the ember stones cost.
    void expectClicksHalfwayWin()
    {
        std::vector<Vector2<float>> clicks;
        halfwayPoints(clicks);
        ASSERT_GE(clicks.size(), 2u) << bonus->levelName;
        play(clicks);
        EXPECT_GE(sequence->getClickedCount(), bonus->thingiesNeeded) << bonus->levelName;
        std::set<std::string> fired;
        for (const auto& event : manager.events)
            fired.insert(event.names);
        EXPECT_EQ(fired.count("bonusgemcatch"), 1u) << bonus->levelName;
        EXPECT_EQ(fired.count("bonusembercatch"), 1u) << bonus->levelName;
        for (const std::string& name : fired)
            EXPECT_NE(findDataItemAs<VornhelmScoringEventClass>(name), nullptr) << name;
    }

    testsupport::StandInGameMgr manager;
    RefPtr<bonustest::PotLevel> level;
    const BonusLevelClass* bonus = nullptr;
    BonusLevelThingySequenceClass* sequenceClass = nullptr;
    RefPtr<BonusLevelThingySequence> sequence;
};

TEST_P(BonusThingyContent, TheStoryOffersTwoRoundsOfTheirOwn)
{
    const std::vector<std::string> names = rounds();
    ASSERT_EQ(names, (std::vector<std::string>{"bonus1", "bonus2"}));
    const BonusLevelClass* first = findDataItemAs<BonusLevelClass>(names[0]);
    const BonusLevelClass* second = findDataItemAs<BonusLevelClass>(names[1]);
    ASSERT_TRUE(first && second);
    for (auto field : {&BonusLevelClass::levelLayoutFile, &BonusLevelClass::bonusLevelSequence,
                       &BonusLevelClass::levelIntro, &BonusLevelClass::succeedOutro, &BonusLevelClass::failOutro})
        EXPECT_NE(first->*field, second->*field);
    const auto* firstScript = findDataItemAs<BonusLevelThingySequenceClass>(first->bonusLevelSequence);
    const auto* secondScript = findDataItemAs<BonusLevelThingySequenceClass>(second->bonusLevelSequence);
    ASSERT_TRUE(firstScript && secondScript);
    // A path's shape: its points at every quarter of its length.
    auto shape = [](const Path& path) {
        std::vector<std::pair<float, float>> points;
        for (int quarter = 0; quarter <= 4; ++quarter) {
            const Vector2<float> p = path.pointAt(quarter / 4.0f);
            points.emplace_back(p.x, p.y);
        }
        return points;
    };
    std::set<std::vector<std::pair<float, float>>> firstPaths;
    for (const auto& [time, events] : firstScript->events)
        for (const auto& event : events)
            if (event->path)
                firstPaths.insert(shape(*event->path));
    for (const auto& [time, events] : secondScript->events)
        for (const auto& event : events) {
            ASSERT_TRUE(event->path) << time;
            EXPECT_EQ(firstPaths.count(shape(*event->path)), 0u) << "paths of its own, at " << time;
        }
    EXPECT_NE(firstScript->times, secondScript->times);
}

TEST_P(BonusThingyContent, ARoundWithoutClicksStaysInTheCourtAndCollectsNothing)
{
    for (const std::string& name : rounds()) {
        ASSERT_NO_FATAL_FAILURE(load(name));
        play({});
        EXPECT_EQ(sequence->getClickedCount(), 0) << name;
        EXPECT_GT(sequence->getTotalCount(), bonus->thingiesNeeded) << name;
        EXPECT_GT(bonus->thingiesNeeded, 0) << name;
    }
}

// Fair play in every round, frame by frame as the game runs it: each gem
// spends seconds in the court, in view, and each ember stone flies inside the
// court and never comes within 48 px of a gem (its own reach and half a
// gem's), so that a click on a gem, or near it, never takes an ember with it.
// The first round's ember stones once flew the arcs right behind its gems and
// crossed them where the arcs meet, within a pixel of a gem.
TEST_P(BonusThingyContent, EveryGemCrossesTheCourtInViewAndEmbersPassApart)
{
    // The game's frame.
    constexpr float kGameFrame = 1.0f / 60.0f;
    // An ember stone's closest pass by a gem, set against the two's reach.
    struct Pass {
        float apart = 1e9f;
        float reach = 0.0f;
        std::string gem;  // the gem's start
        std::string at;   // the round's time
    };
    for (const std::string& name : rounds()) {
        ASSERT_NO_FATAL_FAILURE(load(name));
        std::map<const BonusLevelThingy*, float> inView;
        std::map<const BonusLevelThingy*, std::string> started;
        std::map<const BonusLevelThingy*, Pass> closest;  // by ember
        std::map<const BonusLevelThingy*, std::string> outside;  // the first place an ember left the court
        std::vector<RefPtr<BonusLevelThingy>> seen;  // held, so that no address is reused
        int gems = 0;
        for (int frame = 0; frame < 2 * kMaxFrames && !sequence->update(kGameFrame); ++frame) {
            const float now = static_cast<float>(frame + 1) * kGameFrame;
            std::vector<BonusLevelThingy*> flying, nasties;
            for (const RefPtr<BonusLevelThingy>& thingy : sequence->getLiveThingies()) {
                if (!thingy->getPath())
                    continue;
                const bool nasty = thingy->getDefinition()->nasty;
                (nasty ? nasties : flying).push_back(thingy.get());
                if (started.emplace(thingy.get(), secondsText(now)).second) {
                    seen.push_back(thingy);
                    gems += nasty ? 0 : 1;
                }
                const Vector2<float> p = thingy->getSceneItem()->getWorldPosition();
                if (!nasty && inCourt(p))
                    inView[thingy.get()] += kGameFrame;
                if (nasty && !inCourt(p))
                    outside.emplace(thingy.get(), placeText(p) + " at " + secondsText(now));
            }
            for (BonusLevelThingy* nasty : nasties) {
                closest[nasty];
                for (BonusLevelThingy* gem : flying) {
                    const float apart = distance(nasty->getSceneItem()->getWorldPosition(),
                                                 gem->getSceneItem()->getWorldPosition());
                    const float reach =
                        nasty->getDefinition()->clickRadius + gem->getDefinition()->clickRadius / 2;
                    Pass& pass = closest[nasty];
                    if (pass.gem.empty() || apart - reach < pass.apart - pass.reach)
                        pass = Pass{apart, reach, started[gem], secondsText(now)};
                }
            }
        }
        EXPECT_FALSE(closest.empty()) << name << ": ember stones fly";
        ASSERT_EQ(gems, sequence->getTotalCount()) << name;
        for (const auto& [gem, seconds] : inView)
            EXPECT_GE(seconds, kSecondsInView) << name << ": the gem of " << started[gem];
        for (const auto& [ember, pass] : closest) {
            EXPECT_GE(pass.apart, pass.reach) << name << ": the ember of " << started[ember] << " comes within "
                                              << pass.apart << " px of the gem of " << pass.gem << " at "
                                              << pass.at;
            EXPECT_EQ(outside.count(ember), 0u)
                << name << ": the ember of " << started[ember] << " leaves the court at " << outside[ember];
        }
    }
}

TEST_P(BonusThingyContent, ClicksHalfwayAlongEachPathWinTheRound)
{
    for (const std::string& name : rounds()) {
        ASSERT_NO_FATAL_FAILURE(load(name));
        expectClicksHalfwayWin();
    }
}

TEST_P(BonusThingyContent, InTheGameSceneThePathsShowInTheCourtAndClicksWhereTheyShowWin)
{
    // The level's screen in the scene's "main" layer with the camera on the
    // land, the sequence in its "sequenceattach" group, as a round is played.
    RefPtr<VornhelmScene> scene = new VornhelmScene(findDataItemAs<VornhelmSceneClass>("main"));
    scene->jumpToRegion("land");
    app.scene = scene.get();
    auto* layer = dynamic_cast<engine::Container*>(scene->getLayer("main"));
    ASSERT_NE(layer, nullptr);
    for (const std::string& name : rounds()) {
        ASSERT_NO_FATAL_FAILURE(load(name));
        GenericScreen* screen = level->game->screen.get();
        layer->addChild(screen);
        engine::Container* attach = screen->findGroup("sequenceattach");
        ASSERT_NE(attach, nullptr) << name;
        attach->addChild(sequence->getSceneItem());
        expectClicksHalfwayWin();
        layer->removeChild(screen);
    }
    app.scene = nullptr;
}

// The second round sends gems down its loop in strings: one click on the
// middle gem of a string, where the string shows, takes three and pays the
// three-gem catch; no ember stone comes with it.
TEST_P(BonusThingyContent, OneClickOnAStringOfTheSecondRoundTakesThreeGems)
{
    ASSERT_NO_FATAL_FAILURE(load("bonus2"));
    int presses = 0;
    play({}, [&]() {
        std::vector<Vector2<float>> press;
        if (presses > 0)
            return press;
        // A gem with two others within its reach (less a pixel, since a
        // click lands on whole pixels) and no ember stone that near.
        const auto& live = sequence->getLiveThingies();
        for (const RefPtr<BonusLevelThingy>& gem : live) {
            const BonusLevelThingyClass* kind = gem->getDefinition();
            if (!gem->getPath() || kind->nasty || gem->isClicked())
                continue;
            const Vector2<float> at = gem->getSceneItem()->getWorldPosition();
            int near = 0;
            bool ember = false;
            for (const RefPtr<BonusLevelThingy>& other : live) {
                if (!other->getPath() || other == gem)
                    continue;
                const float apart = distance(at, other->getSceneItem()->getWorldPosition());
                if (other->getDefinition()->nasty)
                    ember = ember || apart <= other->getDefinition()->clickRadius + 1.0f;
                else if (apart < other->getDefinition()->clickRadius - 1.0f)
                    ++near;
            }
            if (near >= 2 && !ember && inCourt(at)) {
                press.push_back(at);
                ++presses;
                break;
            }
        }
        return press;
    });
    ASSERT_EQ(presses, 1) << "a string of three within one click";
    std::multiset<std::string> fired;
    for (const auto& event : manager.events)
        fired.insert(event.names);
    EXPECT_EQ(fired.count("bonusgemcatch_3"), 1u) << testing::PrintToString(fired);
    EXPECT_EQ(fired.count("bonusembercatch"), 0u);
    EXPECT_EQ(sequence->getClickedCount(), 3);
    EXPECT_NE(findDataItemAs<VornhelmScoringEventClass>("bonusgemcatch_3"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sources, BonusThingyContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
