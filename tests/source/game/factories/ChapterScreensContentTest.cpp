// The chapters' and levels' own screens, from the built data as loose files
// and from the archive: the level screen holds every group the level places
// its board into, its cut-out lies over the standard board's pots and inside
// the well; the dialogs build on the application's theme and answer with the
// actions the chapter waits for; the loading backdrops carry their loading
// indicator; the journal pages fit one view of the game's journal; the music
// and sounds the chapters and levels name are in the theme; and the first
// level's board starts fixed, one right click away from its first network.

#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Surface.h"
#include "source/data/DataAccess.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/VSpanClass.h"
#include "source/data/VSpanInstance.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/board/PathID.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "ui/ButtonBase.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The images are decoded for real: the well is measured.
class ChapterScreensContent : public datatest::GameContent, public sigslot::HasSlots {
protected:

    RefPtr<GenericScreen> screen(const std::string& path)
    {
        RefPtr<GenericScreen> made = new GenericScreen(path, app.theme);
        made->actionSignal.connect(this, &ChapterScreensContent::onAction);
        return made;
    }
    void onAction(const std::string& action) { actions.push_back(action); }

    std::vector<std::string> actions;
};

// The version and the level's id are for testers: the shipped level screens
// once showed "Game Version: 1.0.1" and "l1a" to every player.
TEST_P(ChapterScreensContent, RegressionTheShippedLevelScreensShowNoVersionOrLevelId)
{
    for (const char* path :
         {"config/screens/levellayouts/5x4level.xml", "config/screens/levellayouts/5x4sideslevel.xml"}) {
        RefPtr<GenericScreen> level = screen(path);
        ASSERT_TRUE(level->findGroup("boardcells")) << path;
        for (const char* text : {"dbgbuild", "dbglevelname"})
            EXPECT_EQ(level->findComponent(text), nullptr) << path << ": " << text;
    }
}

TEST_P(ChapterScreensContent, TheLevelScreenHoldsTheBoardsGroupsAndItsCutOutLiesOverThePotsInsideTheWell)
{
    RefPtr<GenericScreen> level = screen("config/screens/levellayouts/5x4level.xml");
    for (const char* group : {"boardattach", "boardcells", "boardsidepaths", "boardpaths", "boardcelltops",
                              "midasmeterattach", "subtractbounds", "boardfadegroup", "stargrow"})
        EXPECT_TRUE(level->findGroup(group)) << group;
    for (const char* item : {"boardbacking", "normalbacking", "frenzybacking"})
        EXPECT_TRUE(level->findComponent(item)) << item;
    EXPECT_EQ(level->findComponent("normalbacking")->getEffectiveOwnFlags() & engine::Component::FLAG_VISIBLE,
              engine::Component::FLAG_VISIBLE);

    // The cut-out, moved to where the board's cells lie, covers every pot of
    // the standard board (five columns of four pots and their feeders; pots
    // 48 apart in columns, 56 in rows, odd columns half a row lower, rows
    // counted upwards) ...
    engine::Container* cut = level->findGroup("subtractbounds");
    cut->updateBounds();
    const engine::Vector2<float> cells = level->findGroup("boardcells")->getWorldPosition();
    const engine::Rect<float> covered = cut->getBounds();
    const float left = covered.left + cells.x, right = covered.right + cells.x;
    const float top = covered.top + cells.y, bottom = covered.bottom + cells.y;
    for (int column = 0; column <= 4; ++column) {
        for (int row = 0; row <= 4; ++row) {
            const float x = cells.x + 48.0f * column;
            const float y = cells.y - 56.0f * row + (column % 2 ? 28.0f : 0.0f);
            EXPECT_LE(left, x - 32.0f) << column << "," << row;
            EXPECT_GE(right, x + 32.0f) << column << "," << row;
            EXPECT_LE(top, y - 28.0f) << column << "," << row;
            EXPECT_GE(bottom, y + 28.0f) << column << "," << row;
        }
    }
    // ... and lies inside both wells, so no hole in the backdrop shows.
    for (const char* well : {"normalbacking", "frenzybacking"}) {
        auto* image = dynamic_cast<engine::Image*>(level->findComponent(well));
        ASSERT_TRUE(image && image->getSurface()) << well;
        const engine::Vector2<float> at = image->getWorldPosition();
        EXPECT_GE(left, at.x) << well;
        EXPECT_GE(top, at.y) << well;
        EXPECT_LE(right, at.x + image->getSurface()->getWidth()) << well;
        EXPECT_LE(bottom, at.y + image->getSurface()->getHeight()) << well;
    }
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(ChapterScreensContent, TheDialogsAnswerWithTheActionsTheChapterWaitsFor)
{
    const struct {
        const char* path;
        std::vector<std::string> buttons;
        const char* cancel;
    } dialogs[] = {
        {"config/screens/chapters/ch1intro.xml", {"ok"}, "ok"},
        {"config/screens/chapters/ch1outro.xml", {"ok"}, "ok"},
        {"config/screens/chapters/ch2intro.xml", {"ok"}, "ok"},
        {"config/screens/chapters/ch2outro.xml", {"ok"}, "ok"},
        {"config/screens/heromodeunlocked.xml", {"ok"}, "ok"},
        {"config/screens/levelcomplete/levelcomplete.xml", {"ok"}, "ok"},
        {"config/screens/askcontinue.xml", {"ok", "no"}, "no"},
        {"config/screens/askcontinuenohs.xml", {"ok", "no"}, "no"},
    };
    for (const auto& dialog : dialogs) {
        RefPtr<GenericScreen> shown = screen(dialog.path);
        actions.clear();
        for (const std::string& name : dialog.buttons) {
            auto* button = dynamic_cast<ButtonBase*>(shown->findComponent(name));
            ASSERT_TRUE(button) << dialog.path << " " << name;
            button->clicked(button);
        }
        EXPECT_EQ(actions, dialog.buttons) << dialog.path;
        EXPECT_EQ(shown->getDefaultAction(), "ok") << dialog.path;
        EXPECT_EQ(shown->getCancelAction(), dialog.cancel) << dialog.path;
    }
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(ChapterScreensContent, TheBackdropsCarryTheLoadingIndicatorAndTheSkyCoversTheScreen)
{
    for (const char* path : {"config/screens/chapters/ch1bg.xml", "config/screens/chapters/ch2bg.xml"})
        EXPECT_TRUE(screen(path)->findComponent("loadingimg")) << path;
    RefPtr<GenericScreen> sky = screen("config/screens/skybg.xml");
    auto* image = dynamic_cast<engine::Image*>(sky->findComponent("sky"));
    ASSERT_TRUE(image && image->getSurface());
    EXPECT_EQ(image->getSurface()->getWidth(), 800);
    EXPECT_EQ(image->getSurface()->getHeight(), 600);
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(ChapterScreensContent, EachJournalPageFitsOneViewOfTheGamesJournal)
{
    RefPtr<VornhelmJournal> journal(
        instantiateWithArgAs<VornhelmJournal>(nullptr, dataItemKey<VornhelmJournalClass>("std")));
    ASSERT_TRUE(journal);
    float expectedHeight = 0.0f;
    for (const char* page : {"config/screens/journal/ch1intro1.xml", "config/screens/journal/ch1intro2.xml",
                             "config/screens/journal/ch1outro.xml", "config/screens/journal/ch2outro.xml"}) {
        ASSERT_TRUE(journal->addPageByName(page, false)) << page;
        expectedHeight += journal->getViewHeight();
        EXPECT_EQ(journal->getContentHeight(), expectedHeight) << page;
    }
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(ChapterScreensContent, TheMusicAndSoundsOfChaptersAndLevelsAreInTheTheme)
{
    std::string key;
    for (const char* chapterName : {"ch1", "ch2"}) {
        VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>(chapterName);
        ASSERT_TRUE(chapter) << chapterName;
        for (const std::string& music : {chapter->introMusic, chapter->outroMusic})
            EXPECT_TRUE(app.theme->getMusic(music, key)) << chapterName << " " << music;
        for (const std::string& levelName : chapter->levelProgression) {
            if (levelName == "__bonus")
                continue;
            GameLevelClass* level = findDataItemAs<GameLevelClass>(levelName, chapter->privateLevels.get());
            ASSERT_TRUE(level) << levelName;
            EXPECT_TRUE(app.theme->getMusic(level->music, key)) << levelName;
            EXPECT_TRUE(app.theme->playSound(level->levelIntroSound)) << levelName;
        }
    }
    // The burst at the end of a click frenzy.
    EXPECT_TRUE(app.theme->playSound("pathexplode13+"));
}

// The pot descriptions of a board, by position: the layout's entries in
// order, a later one replacing an earlier one at the same place.
std::map<std::pair<int, int>, PotClass> potsOf(const GameboardClass& board)
{
    std::map<std::pair<int, int>, PotClass> pots;
    for (const RefPtr<VSpanInstance>& entry : board.layout) {
        if (entry->singlePot) {
            pots[{entry->pos.x, entry->pos.y}] = entry->pot;
            continue;
        }
        const auto span = board.vspanClasses.find(entry->spanClass);
        if (span == board.vspanClasses.end())
            continue;
        for (size_t i = 0; i < span->second->pots.size(); ++i)
            pots[{entry->pos.x, entry->pos.y + static_cast<int>(i)}] = span->second->pots[i];
    }
    return pots;
}

// The pot across a side, on the grid the boards use (side 0 up, clockwise;
// odd columns half a row lower).
std::pair<int, int> across(std::pair<int, int> at, int side)
{
    const auto [column, row] = at;
    const int odd = column % 2 ? 1 : 0;
    switch (side) {
    case 0: return {column, row + 1};
    case 1: return {column + 1, row + 1 - odd};
    case 2: return {column + 1, row - odd};
    case 3: return {column, row - 1};
    case 4: return {column - 1, row - odd};
    default: return {column - 1, row + 1 - odd};
    }
}

TEST_P(ChapterScreensContent, TheFirstLevelStartsFixedOneRightClickFromItsFirstNetwork)
{
    VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>("ch1");
    ASSERT_TRUE(chapter);
    GameLevelClass* level = findDataItemAs<GameLevelClass>("l1a", chapter->privateLevels.get());
    ASSERT_TRUE(level);
    GameboardClass* board = findDataItemAs<GameboardClass>(level->boardId, level->privateDataSet.get());
    ASSERT_TRUE(board);
    std::map<std::pair<int, int>, PotClass> pots = potsOf(*board);

    // Every pot that holds a cell names its class and path.
    for (const auto& [at, pot] : pots) {
        if (pot.stayEmpty)
            continue;
        EXPECT_NE(pot.initialPathId, "default") << at.first << "," << at.second;
        EXPECT_TRUE(isValidPathID(pot.initialPathId)) << at.first << "," << at.second;
    }

    // The sides joined between two pots: both cells' paths reach across.
    auto sidesOf = [&](std::pair<int, int> at) {
        const auto it = pots.find(at);
        return it == pots.end() || it->second.stayEmpty ? std::string() : it->second.initialPathId;
    };
    auto linked = [&](std::pair<int, int> a, int side) {
        const std::pair<int, int> b = across(a, side);
        return sidesOf(a).find(char('0' + side)) != std::string::npos &&
               sidesOf(b).find(char('0' + (side + 3) % 6)) != std::string::npos;
    };
    // The copper pair at 0,0 and 1,0 and the cells between them.
    for (const std::pair<int, int>& energiser : {std::pair{0, 0}, std::pair{1, 0}})
        EXPECT_EQ(pots[energiser].initialCellClass, "copperendpoint") << energiser.first;
    const std::pair<int, int> knownPot{1, 1};
    EXPECT_TRUE(linked({0, 0}, 0));
    EXPECT_FALSE(linked({0, 1}, 2)) << "open before the click";
    EXPECT_FALSE(linked({1, 0}, 0)) << "open before the click";

    // A right click turns the known pot's path one side clockwise.
    PathID turned(pots[knownPot].initialPathId);
    rotatePathID(turned, Direction::fromSide(1));
    pots[knownPot].initialPathId = turned.text();
    EXPECT_TRUE(linked({0, 0}, 0));
    EXPECT_TRUE(linked({0, 1}, 2));
    EXPECT_TRUE(linked({1, 0}, 0));
    // The network is closed: none of its cells leads anywhere else.
    EXPECT_EQ(sidesOf({0, 1}), "23");
    EXPECT_EQ(sidesOf(knownPot), "35");
}

INSTANTIATE_TEST_SUITE_P(Sources, ChapterScreensContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
