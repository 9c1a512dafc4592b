// The board's debug aids on a real level: the digit keys behind the
// debug manager's gate, the pots' pool and tag labels, the level layout's
// list of spawning pools, and the normal pot's debug click, which tries each
// class of the debug spawn list once.
#include "engine/Container.h"
#include "engine/Params.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameboardClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/VSpanInstance.h"
#include "source/game/board/CNormalPot.h"
#include "source/game/board/PotFactory.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/SequenceItems.h"
#include "tests/support/game/StubCellClasses.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::Component;
using testsupport::StubCell;

namespace {

// Before each test this builds a small level. A "straight" path pool holding id 03 becomes the
// default, and a "feed" spawning pool spawns class "fed" with no path id. Stub classes "normal"
// and "fed" are added, along with three pots. The level is then started, and three text lines that
// the board fills with the pool list are registered.
class BoardDebugAids : public testsupport::BoardScenario {
protected:
    BoardDebugAids()
    {
        // The board's pot factory is swapped for createPot while the fixture lives; the one it
        // replaces is kept and put back in the destructor.
        previousFactory_ = Gameboard::replacePotFactory(createPot);
        RefPtr<PathIDPoolClass> paths = new PathIDPoolClass;
        testsupport::addItem(*paths, {{"pathid", "03"}});
        testData->addItem(dataItemKey<PathIDPoolClass>("straight"), paths);
        scenarioBoard->pathIdPools["default"] = "straight";
        RefPtr<CellSpawningPoolClass> feed = new CellSpawningPoolClass;
        // With an empty pathid, a "fed" cell takes its path from the board's "default" pool; the
        // click test shows path 03.
        testsupport::addItem(*feed, {{"cellclass", "fed"}, {"pathid", ""}});
        testData->addItem(dataItemKey<CellSpawningPoolClass>("feed"), feed);
        scenarioBoard->cellSpawningPools["feed"] = "feed";
        cells.add("normal");
        cells.add("fed");
        // A feeder on top of a host pot, and a host pot with two spawn tags.
        place(0, 0, {});
        place(0, 1, {{"spawningpoolid", "feed"}});
        // The tags are given as "red,blue"; the key-seven test shows them sorted as "blue,red".
        place(1, 0, {{"spawntags", "red,blue"}});
        startLevel();
        levelScreen = level->getLevelScreen();
        for (int k = 0; k < 3; ++k) {
            RefPtr<TextItem> line = new TextItem;
            levelScreen->addChild(line.get());
            // The lines are named dbgspawningpools0 to dbgspawningpools2, which is the naming
            // poolLine uses to find them.
            levelScreen->registerTextItem(line.get(), "dbgspawningpools" + std::to_string(k));
        }
    }
    ~BoardDebugAids() override
    {
        // Releasing the manager here means no later test finds this fixture's instance.
        releaseVornhelmDebugManager();
        Gameboard::replacePotFactory(std::move(previousFactory_));
    }

    void place(int column, int row, const std::vector<std::pair<std::string, std::string>>& attributes)
    {
        engine::Params params;
        for (const auto& [key, value] : attributes)
            params.set(key, value);
        RefPtr<VSpanInstance> entry = new VSpanInstance;
        // Each layout entry places one pot at (column, row), built from the given params.
        entry->singlePot = true;
        entry->pot = PotClass(params);
        entry->pos = {column, row};
        scenarioBoard->layout.push_back(entry);
    }
    // The debug manager's switches as the gates read them.
    void switches(bool ctrl, bool shift, bool allowed)
    {
        debug->ctrlDown = ctrl;
        debug->shiftDown = shift;
        debug->debugActionsAllowed = allowed;
    }
    // Digits reach the board as key-down signals carrying the ASCII character '0' + digit.
    void key(int digit) { engine().keyDownSignal.emit('0' + digit); }
    // Something to show in the container, so that hiding it means something.
    static void fill(engine::Container* container)
    {
        RefPtr<TextItem> shown = new TextItem;
        shown->setFlags(Component::FLAG_VISIBLE);
        container->addChild(shown.get());
    }
    // True when FLAG_VISIBLE is set in the component's mask flags; the tests clear that mask flag
    // to undo a toggle.
    static bool hidden(const Component* c) { return c->getMaskFlags() & Component::FLAG_VISIBLE; }
    // The pot's labels in layer 4, in the order made.
    std::vector<TextItem*> labels(int column, int row)
    {
        std::vector<TextItem*> out;
        auto* pot = dynamic_cast<CPotBase*>(board->getPot(column, row));
        // A position with no CPotBase, or a pot without layer 4, gives an empty list.
        engine::Container* layer = pot ? pot->getLayerContainer(4) : nullptr;
        for (int i = 0; layer && i < layer->getChildCount(); ++i)
            if (auto* text = dynamic_cast<TextItem*>(layer->getChild(i)))
                out.push_back(text);
        return out;
    }
    TextItem* poolLine(int k) { return levelScreen->findTextItem("dbgspawningpools" + std::to_string(k)); }
    StubCell* cellAt(int column, int row)
    {
        IPot* pot = board->getPot(column, row);
        // Null when there is no pot, or when the pot holds something other than a StubCell.
        return pot ? dynamic_cast<StubCell*>(pot->getContents()) : nullptr;
    }

    testsupport::StubCellClasses cells{testData};
    RefPtr<GenericScreen> levelScreen;  // the level's
    // Built with a null argument; the tests set its switches directly through switches().
    RefPtr<VornhelmDebugManager> debug = new VornhelmDebugManager(nullptr);

private:
    Gameboard::PotFactory previousFactory_;
};

TEST_F(BoardDebugAids, TheDigitKeysNeedControlWithoutShiftAndTheDebugActions)
{
    // The backing container gets a visible child, so hiding it can be seen.
    fill(board->getBackingContainer());
    const struct {
        bool ctrl, shift, allowed, acts;
    } cases[] = {
        {true, false, true, true},   {true, true, true, false},  {false, false, true, false},
        {true, false, false, false}, {false, true, false, false},
    };
    // Only ctrl down, shift up and debug actions allowed make key 1 act; every other mix leaves
    // the container shown. Each case clears the mask flag so the next one starts shown.
    for (const auto& c : cases) {
        switches(c.ctrl, c.shift, c.allowed);
        key(1);
        EXPECT_EQ(hidden(board->getBackingContainer()), c.acts) << c.ctrl << c.shift << c.allowed;
        board->getBackingContainer()->clearMaskFlags(Component::FLAG_VISIBLE);
    }
    releaseVornhelmDebugManager();
    // Dropping the test's own reference as well leaves the board with no manager at all.
    debug = nullptr;
    key(1);  // without a manager nothing happens
    EXPECT_FALSE(hidden(board->getBackingContainer()));
}

TEST_F(BoardDebugAids, KeysOneToFiveHideAndShowTheirContainers)
{
    switches(true, false, true);
    // Six containers in key order: key 2 toggles the cell and side-path containers together, and
    // each other key toggles one.
    engine::Container* containers[] = {board->getBackingContainer(), board->getCellContainer(),
                                       board->getSidePathContainer(), board->getPathContainer(),
                                       board->getOverPathSpareContainer(), board->getOverPathContainer()};
    for (engine::Container* c : containers)
        fill(c);
    const struct {
        int key;
        std::vector<int> toggled;  // indexes into containers
    } cases[] = {{1, {0}}, {2, {1, 2}}, {3, {3}}, {4, {4}}, {5, {5}}};
    for (const auto& c : cases) {
        // Each key is pressed twice: the first press hides its containers, the second shows them
        // again, and both set layersToggled.
        for (bool hide : {true, false}) {
            board->layersToggled = false;
            key(c.key);
            EXPECT_TRUE(board->layersToggled) << c.key;
            for (int i = 0; i < 6; ++i) {
                const bool toggled = std::find(c.toggled.begin(), c.toggled.end(), i) != c.toggled.end();
                EXPECT_EQ(hidden(containers[i]), toggled && hide) << "key " << c.key << " container " << i;
            }
        }
    }
    // The over-cell container has no key, so it is never hidden.
    EXPECT_FALSE(hidden(board->getOverCellContainer()));
}

TEST_F(BoardDebugAids, KeySixShowsThePoolLabelsOfResolvedPoolsAndTheLayoutsPoolList)
{
    switches(true, false, true);
    // The feeder resolved its pool while the level started; a pool entered
    // without a class gets its line at once. The lines go by name, hidden.
    board->getSpawningPool("unlisted");
    // Each line names a pool instance and its class. "unlisted" was entered without a class, so
    // its class shows as empty. All three lines start hidden.
    const char* const lines[] = {"instance: \"feed\"  class: \"feed\"",
                                 "instance: \"special\"  class: \"empty\"",
                                 "instance: \"unlisted\"  class: \"\""};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(poolLine(k)->getString(), lines[k]) << k;
        EXPECT_TRUE(hidden(poolLine(k))) << k;
    }

    key(6);
    EXPECT_TRUE(board->showPoolLabels);
    // Only the feeder at (0,1) has a pool, so only it gets a label: "feed", 20 units above the
    // pot, centred on both axes.
    ASSERT_EQ(labels(0, 1).size(), 1u);
    TextItem* label = labels(0, 1)[0];
    EXPECT_EQ(label->getString(), "feed");
    EXPECT_EQ(label->getPosition(), engine::Vector2<float>(0.0f, -20.0f));
    EXPECT_EQ(label->getXAlign(), 1);
    EXPECT_EQ(label->getYAlign(), 1);
    EXPECT_FALSE(hidden(label));
    EXPECT_TRUE(labels(0, 0).empty());  // no pool, no label
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(hidden(poolLine(k))) << k;

    key(6);
    EXPECT_FALSE(board->showPoolLabels);
    // A second press hides the label instead of removing it, and hides the pool lines again.
    EXPECT_EQ(labels(0, 1).size(), 1u);  // kept, hidden
    EXPECT_TRUE(hidden(label));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(hidden(poolLine(k))) << k;
}

TEST_F(BoardDebugAids, KeySevenShowsEveryPotsTagsAndKeyEightFlipsFlagEight)
{
    switches(true, false, true);
    key(7);
    EXPECT_TRUE(board->showTagLabels);
    ASSERT_EQ(labels(1, 0).size(), 1u);
    // Tags are joined with commas in sorted order; the pot without tags shows "__default".
    EXPECT_EQ(labels(1, 0)[0]->getString(), "blue,red");
    EXPECT_EQ(labels(1, 0)[0]->getPosition(), engine::Vector2<float>(0.0f, 0.0f));
    ASSERT_EQ(labels(0, 0).size(), 1u);
    EXPECT_EQ(labels(0, 0)[0]->getString(), "__default");
    key(7);
    // A second press of key 7 hides the tag labels again.
    EXPECT_TRUE(hidden(labels(1, 0)[0]));

    const bool flag = board->debugFlag8;
    key(8);
    EXPECT_NE(board->debugFlag8, flag);
    // Keys 0 and 9 have no action: flag 8 stays flipped and the pool labels stay off.
    for (int other : {0, 9})
        key(other);
    EXPECT_NE(board->debugFlag8, flag);
    EXPECT_FALSE(board->showPoolLabels);
}

TEST_F(BoardDebugAids, TheDebugClickTakesTheNextClassThatMakesACell)
{
    // The list is tried from its start: "nosuch" makes nothing, "fed" makes the cell, and the
    // pot's cursor stops at 2, the index just after "fed".
    gameMgr.debugSpawnList = {"nosuch", "fed", "normal"};
    StubCell* before = cellAt(0, 0);
    ASSERT_NE(before, nullptr);
    const std::size_t made = cells.made.size();
    // Shift together with ctrl turns a left click into the debug click.
    switches(true, true, true);
    {
        DataErrorSuppression quiet;
        board->getPot(0, 0)->click(false);
    }
    StubCell* after = cellAt(0, 0);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->kind.name, "fed");
    // "nosuch" made nothing; "fed" took a path of the "default" pool.
    ASSERT_EQ(cells.made.size(), made + 1);
    EXPECT_EQ(cells.made.back().get(), after);
    using Path = std::pair<std::string, std::string>;
    EXPECT_EQ(after->paths, std::vector<Path>({{"03", "normal"}}));
    EXPECT_EQ(dynamic_cast<CNormalPot*>(board->getPot(0, 0))->debugSpawnCursor, 2);
    // The old cell got no click: the debug click replaced it instead of passing the click on.
    EXPECT_TRUE(before->clicks.empty());

    // The right button, or no modifier, is the ordinary click.
    board->getPot(0, 0)->click(true);
    switches(true, false, true);
    board->getPot(0, 0)->click(false);
    // Both ordinary clicks reach the new cell with their right-button flag, and the cell is not
    // replaced.
    EXPECT_EQ(after->clicks, (std::vector<bool>{true, false}));
    EXPECT_EQ(cellAt(0, 0), after);
}

// The click used to go round the list for ever when no class made a cell.
TEST_F(BoardDebugAids, TheDebugClickTriesEachClassOnceAndKeepsTheCellWhenNoneMakesOne)
{
    // When no class makes a cell, each is tried once, the old cell stays, and one warning lists
    // every name tried; an empty list shows a single empty name.
    switches(true, true, true);
    StubCell* before = cellAt(0, 0);
    const struct {
        std::vector<std::string> list;
        const char* tried;
    } cases[] = {{{"nosuch", "ghost", "phantom"}, "(tried \"nosuch\", \"ghost\", \"phantom\")"},
                 {{"nosuch"}, "(tried \"nosuch\")"},
                 {{}, "(tried \"\")"}};
    for (const auto& c : cases) {
        gameMgr.debugSpawnList = c.list;
        // The log is cleared so that each case checks only its own warning.
        engine().clearLog();
        {
            DataErrorSuppression quiet;
            board->getPot(0, 0)->click(false);
        }
        EXPECT_EQ(cellAt(0, 0), before);
        EXPECT_TRUE(engine().logContains("WARNING: no class of the debug spawn list made a cell")) << engine().getLog();
        EXPECT_TRUE(engine().logContains(std::string("debug spawn list made a cell ") + c.tried)) << engine().getLog();
    }
}

} // namespace
