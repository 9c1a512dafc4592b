// The story's bonus rounds' own screens, from the built data as loose files
// and from the archive: each round's screen holds every item its class
// names, the pot and the thingies' start points lie inside the play area,
// its dialogs answer "ok", the music, sounds, events and pictures it names
// are there, and the round built by the game's slot plays to its end without
// a click and is lost.

#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/game/bonuslevel/BonusLevel.h"
#include "source/game/bonuslevel/BonusLevelStates.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/game/StandInGameMgr.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for the bonus screen tests; it inherits sigslot::HasSlots so that screen() can connect
// each new screen's actionSignal to onAction, which collects every action name in the order it
// fires.
class BonusScreensContent : public datatest::GameContent, public sigslot::HasSlots {
protected:
    // The story's bonus rounds, in the order its chapters' slots offer them.
    std::vector<BonusLevelClass*> rounds()
    {
        // Rounds are looked up by the names in the story's progression; a name that cannot be
        // found fails an expectation and is skipped, and a missing story returns an empty list, so
        // the callers' loops then test no rounds at all.
        std::vector<BonusLevelClass*> found;
        const VornhelmGameMgrClass* story = findDataItemAs<VornhelmGameMgrClass>("storygame");
        EXPECT_TRUE(story);
        if (!story)
            return found;
        for (const std::string& name : story->bonusLevelProgression) {
            BonusLevelClass* levelClass = findDataItemAs<BonusLevelClass>(name);
            EXPECT_TRUE(levelClass) << name;
            if (levelClass)
                found.push_back(levelClass);
        }
        // The list may still be returned with a wrong size, so the tests go on to check whichever
        // rounds were found.
        EXPECT_EQ(found.size(), 2u);
        return found;
    }
    RefPtr<GenericScreen> screen(const std::string& path)
    {
        // Every screen made here reports into the shared actions list, so a test must clear that
        // list before building the screen whose answer it checks.
        RefPtr<GenericScreen> made = new GenericScreen(path, app.theme);
        made->actionSignal.connect(this, &BonusScreensContent::onAction);
        return made;
    }
    void onAction(const std::string& action) { actions.push_back(action); }

    std::vector<std::string> actions;
};

TEST_P(BonusScreensContent, TheScreenHoldsEveryItemTheClassNames)
{
    for (BonusLevelClass* levelClass : rounds()) {
        SCOPED_TRACE(levelClass->levelName);
        RefPtr<GenericScreen> level = screen(levelClass->levelLayoutFile);
        for (const std::string* text : {&levelClass->titleTextAttach1, &levelClass->titleTextAttach2,
                                        &levelClass->clickedTextAttach, &levelClass->thingiesLeftTextItem}) {
            ASSERT_FALSE(text->empty());
            // Each text attach the class names must be non-empty and must be found on the round's
            // layout as a text item.
            EXPECT_TRUE(level->findTextItem(*text, false)) << *text;
        }
        for (const std::string* group : {&levelClass->thingiesLeftImageAttach, &levelClass->thingiesLeftGroup}) {
            ASSERT_FALSE(group->empty());
            EXPECT_TRUE(level->findGroup(*group, false)) << *group;
        }
        // "sequenceattach" is the group that the sequence's scene item is added to when a round is
        // played.
        EXPECT_TRUE(level->findGroup("sequenceattach", false));
        for (const std::string* item : {&levelClass->potAttach, &levelClass->readyAttach, &levelClass->setAttach,
                                        &levelClass->goAttach, &levelClass->congratsAttach, &levelClass->failAttach}) {
            ASSERT_FALSE(item->empty());
            // A placed item counts as present when it is found either as a component or as a
            // group.
            EXPECT_TRUE(level->findComponent(*item, false) || level->findGroup(*item, false)) << *item;
        }
        // logProblems returns an empty string only when loading the screen left no problems in the
        // engine's log.
        EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
    }
}

TEST_P(BonusScreensContent, ThePotAndTheStartPointsLieInsideThePlayArea)
{
    for (BonusLevelClass* levelClass : rounds()) {
        SCOPED_TRACE(levelClass->levelName);
        RefPtr<GenericScreen> level = screen(levelClass->levelLayoutFile);
        // The probe level is built from the same class only to ask isInPlayArea, so the places are
        // judged by the level's own rule rather than by a copy of it here.
        RefPtr<BonusLevel> probe = new BonusLevel(levelClass);
        const engine::Rect<int>& area = levelClass->clickBounds;
        // A zero width or height makes the product zero and fails; for example, left 100 and right
        // 100 gives an area of 0.
        ASSERT_GT((area.right - area.left) * (area.bottom - area.top), 0) << "a real play area";
        EXPECT_GE(area.left, 0);
        EXPECT_GE(area.top, 0);
        EXPECT_LE(area.right, 800);
        EXPECT_LE(area.bottom, 600);

        // The pot goes first and then every named start in script order; a start named by several
        // events is checked once for each of them.
        std::vector<std::string> places = {levelClass->potAttach};
        auto* sequence = findDataItemAs<BonusLevelThingySequenceClass>(levelClass->bonusLevelSequence);
        ASSERT_TRUE(sequence);
        for (const auto& [time, events] : sequence->events)
            for (const auto& event : events)
                if (!event->startAttach.empty())
                    places.push_back(event->startAttach);
        // Anything beyond the pot means at least one event names a start point.
        ASSERT_GT(places.size(), 1u) << "the thingies start at named places";
        for (const std::string& name : places) {
            engine::Component* item = level->findComponent(name, false);
            if (!item)
                item = level->findGroup(name, false);
            ASSERT_TRUE(item) << name;
            // absolutePosition gives the item's position on the whole screen, which is the
            // position the play area is tested against.
            EXPECT_TRUE(probe->isInPlayArea(BonusLevel::absolutePosition(item))) << name;
        }
    }
}

TEST_P(BonusScreensContent, TheDialogsAnswerOk)
{
    for (BonusLevelClass* levelClass : rounds()) {
        SCOPED_TRACE(levelClass->levelName);
        for (const std::string* path : {&levelClass->levelIntro, &levelClass->succeedOutro, &levelClass->failOutro}) {
            ASSERT_FALSE(path->empty());
            actions.clear();
            RefPtr<GenericScreen> dialog = screen(*path);
            // Key 13 is the carriage-return code; the dialog must answer it with exactly one
            // action, "ok", and nothing else.
            dialog->onKey(13);
            EXPECT_EQ(actions, std::vector<std::string>{"ok"}) << *path;
        }
        EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
    }
}

TEST_P(BonusScreensContent, TheMusicSoundsEventsAndPicturesAreThere)
{
    for (BonusLevelClass* levelClass : rounds()) {
        SCOPED_TRACE(levelClass->levelName);
        std::string key;
        // getMusic fills key, but only its return value is checked.
        EXPECT_TRUE(app.theme->getMusic(levelClass->music, key)) << levelClass->music;
        // "bready", "bset" and "bgo" must exist both as sounds here and as scoring events below.
        for (const std::string& sound : {levelClass->perfectSound, levelClass->failSound, std::string("bready"),
                                         std::string("bset"), std::string("bgo")})
            EXPECT_TRUE(app.theme->playSound(sound)) << sound;
        for (const std::string& sound : levelClass->levelCompleteSounds)
            EXPECT_TRUE(app.theme->playSound(sound)) << sound;
        for (const std::string& sound : levelClass->levelPresentSounds)
            EXPECT_TRUE(app.theme->playSound(sound)) << sound;
        for (const std::string& event : {std::string("bready"), std::string("bset"), std::string("bgo"),
                                         levelClass->clickScoreEvent, levelClass->perfectSplat,
                                         levelClass->popFromPotScoreEvent})
            EXPECT_TRUE(findDataItemAs<VornhelmScoringEventClass>(event)) << event;
        for (const std::string& picture : {levelClass->thingyImg, levelClass->goldThingyImg})
            EXPECT_TRUE(app.theme->getSurface(picture, true)) << picture;
        EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
    }
}

TEST_P(BonusScreensContent, TheGamesRoundPlaysToItsEndWithoutAClickAndIsLost)
{
    testsupport::StandInGameMgr manager;
    for (BonusLevelClass* levelClass : rounds()) {
        SCOPED_TRACE(levelClass->levelName);
        // The round is built through the data's class factory under its level name, the way the
        // game's slot builds it, and not by a direct constructor call.
        AbstractClassInstance* made =
            instantiateClass(nullptr, dataItemKey<BonusLevelClass>(levelClass->levelName), nullptr);
        RefPtr<BonusLevel> level = dynamic_cast<BonusLevel*>(made);
        ASSERT_TRUE(level);
        level->startLevel(nullptr);
        // Past the intro dialog (the stand-in application shows no screens).
        for (int frame = 0; frame < 20000 && !level->isFinished(); ++frame)
            level->update(0.02f);
        // At most 20000 frames of 0.02 s, that is 400 s of play, may pass before the round must
        // report that it has finished.
        EXPECT_TRUE(level->isFinished());
        EXPECT_FALSE(level->isSucceeded());
        // Only the thingies that fly into the pot by themselves were caught.
        const std::string stats = level->getStatsLine();
        // std::stoi reads only the integer at the start of the stats line and throws if the line
        // does not start with one; that count must stay below the class's thingiesNeeded.
        EXPECT_LT(std::stoi(stats), levelClass->thingiesNeeded) << stats;
        EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
    }
}

// Each test runs twice, once over the loose files and once over the archive, and sourceName gives
// each instance its name.
INSTANTIATE_TEST_SUITE_P(Sources, BonusScreensContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
