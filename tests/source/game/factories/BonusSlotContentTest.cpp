// Chapter 2's "__bonus" slot over the game's own data: the story's game
// manager ("storygame") and the shipped chapter over a temporary store. The
// slot offers the round at the game's bonus cursor; once the game's rounds
// are used up the slot is passed and the chapter plays on with l2b and l2c.
#include "dxdriver/RegistryKey.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/IBonusGameLevel.h"
#include "source/game/VornhelmChapter.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/bonuslevel/BonusLevel.h"
#include "source/game/gamelevel/GameLevel.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BonusSlotContent : public datatest::GameContent {
protected:
    BonusSlotContent()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        story = findDataItemAs<VornhelmGameMgrClass>("storygame");
    }
    ~BonusSlotContent() override
    {
        chapter = nullptr;
        manager = nullptr;
        PersistRootMap::instance().clear();
        key = nullptr;
    }

    // A new story under the game key at chapter 2's first level, whose game
    // has completed the rounds named.
    void startChapterTwo(const std::string& gameKey, const std::vector<std::string>& won)
    {
        ASSERT_NE(story, nullptr);
        key = RefPtr<engine::PersistKey>(testsupport::TempStore::openUserKey(gameKey));
        ASSERT_TRUE(key);
        manager = new VornhelmGameMgr(story, key.get());
        for (const std::string& round : won) {
            ASSERT_EQ(manager->currentBonusLevelName(), round);
            manager->completeBonusLevel(round);
        }
        manager->progress.currentChapter = "ch2";
        manager->chapterCursor = 1;
        ASSERT_TRUE(manager->loadChapter());
        chapter = dynamic_cast<VornhelmChapter*>(manager->chapter.get());
        ASSERT_NE(chapter, nullptr);
        ASSERT_EQ(chapter->levelList(), (std::vector<std::string>{"l2a", "__bonus", "l2b", "l2c"}));
        ASSERT_EQ(chapter->getCurrentLevelName(), "l2a");
    }
    // The name of the level made at the cursor ("" for none): a normal
    // level's name, or "bonus:" and the round's.
    std::string makeLevel()
    {
        RefPtr<IGameLevel> level(chapter->createCurrentLevel());
        if (!level)
            return "";
        if (auto* normal = dynamic_cast<GameLevel*>(level.get()))
            return normal->getLevelName();
        if (auto* bonus = dynamic_cast<BonusLevel*>(level.get()))
            return "bonus:" + bonus->getLevelName();
        return "?";
    }

    testsupport::TempStore store;
    RefPtr<engine::PersistKey> key;
    VornhelmGameMgrClass* story = nullptr;
    RefPtr<VornhelmGameMgr> manager;
    RefPtr<VornhelmChapter> chapter;
};

// The story's rounds in turn: the slot after a won first round offers the
// second; with a one-round progression the same win uses the rounds up and
// the slot is passed, its place saved, and l2b and l2c follow.
TEST_P(BonusSlotContent, AUsedUpBonusProgressionPassesChapterTwosSlotAndPlaysOnWithL2bAndL2c)
{
    struct Case {
        std::vector<std::string> progression;
        std::vector<std::string> made;  // from the slot on
    };
    const Case cases[] = {
        {{"bonus1", "bonus2"}, {"bonus:bonus2", "l2b", "l2c", ""}},
        {{"bonus1"}, {"l2b", "l2c", ""}},
    };
    int game = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.progression));
        story->bonusLevelProgression = c.progression;
        ASSERT_NO_FATAL_FAILURE(startChapterTwo("V\\G\\game" + std::to_string(++game), {"bonus1"}));
        chapter->advanceLevel();  // l2a won
        ASSERT_EQ(chapter->persist.currentLevel, "__bonus/0");
        std::vector<std::string> made;
        for (size_t i = 0; i < c.made.size(); ++i) {
            made.push_back(makeLevel());
            if (made.back() == "l2b" && c.progression.size() == 1) {
                // Passing the slot saved the new place at once.
                EXPECT_EQ(chapter->getPersistKey()->getString(ChapterPersist::kCurrentLevel, ""), "l2b");
            }
            chapter->advanceLevel();
        }
        EXPECT_EQ(made, c.made);
        EXPECT_TRUE(chapter->isCursorAtEnd());
        chapter = nullptr;
        manager = nullptr;
        PersistRootMap::instance().clear();
        key = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, BonusSlotContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
