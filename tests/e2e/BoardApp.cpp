// A program on the engine's real entry that loads the game's data the way
// the game does ("baseset", then "main") and plays the board "standard" on
// a real level of its own class (the layout "config/screens/test/boardlevel.xml",
// a fade of one frame, no warm-up): the pots at their
// hexagon positions with the feeders' and the plug's art, and the level's
// path-length meter "std" beside it, lit rank by rank by scripted advances.
// Every host pot holds a test cell (the cell kinds come later), which turns
// when clicked and shows its ring under the pointer; a stand-in game manager
// gives the cells the level, a stand-in HUD takes the level's coins. The
// application's mouse-cursor manager is made from its class with the custom
// cursor on (BoardScript.h has the places, frames, log lines and the
// hand-shake). It runs in the data folder; pictures and hand-shakes go to
// the folder named by VH_E2E_OUT. In the column scene it plays the board
// "column" with real cells instead: two gold energy cells and a normal cell
// between them, which a click joins into a path that the game's unlock
// processor unlocks; the feeder refills the column. In the spinner scene the
// same board holds the game's spinner between two normal cells: it turns by
// itself until clicked.
#include "dxdriver/CreateApplication.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/UpdateContext.h"
#include "resources/VornhelmTheme.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/CellClass.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/PathLengthMeter.h"
#include "source/game/board/UnlockProcessor.h"
#include "source/game/board/UnlockSparkle.h"
#include "source/game/factories/GameFactories.h"
#include "source/game/gamelevel/GameLevel.h"
#include "tests/e2e/BoardScript.h"
#include "tests/e2e/HeldApplication.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/TestCell.h"
#include "source/tools/MouseCursorMgr.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace boardapp;

class BoardApp : public HeldApplication {
public:
    BoardApp() : HeldApplication("Board", kSeed, true) {}

    // --- IVornhelmApp ---------------------------------------------------------------
    // The pops are logged by name, so the window test counts them.
    simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) override
    {
        if (name.rfind("pop", 0) == 0)
            engine_->log("POPSOUND %s\n", name.c_str());
        return HeldApplication::playSound(name, volume, pitch);
    }
    MouseCursorMgr* getMouseCursorMgr() override { return cursors_.get(); }

private:
    void buildContent() override
    {
        registerGameFactories();
        bootstrap_.emplace();
        if (!loadAndPush("baseset") || !loadAndPush("main")) {
            engine_->quit(4);
            return;
        }
        if (!checkClasses()) {
            engine_->quit(5);
            return;
        }

        root_ = new engine::Container;

        // The cells of the board: test cells for the classes of the normal
        // kind, or the real kinds in the column scene.
        levelData_ = new DataSet("boardlevel", false);
        if (column_)
            addEnergyCells();
        addLevelClass();
        getDataSetStack().push(levelData_.get(), "boardlevel");
        if (!column_ && !spinner_) {
            cellSlots_.emplace();
            cellSlots_->fill<CellClass>([](CellClass* cellClass, void*) -> AbstractClassInstance* {
                return cellClass && cellClass->type == "normal" ? new testsupport::TestCell(cellClass) : nullptr;
            });
        }
        gameMgr_.emplace();
        gameMgr_->hud = hud_.get();
        level_ = instantiateClassRefAs<GameLevel>(kLevel);
        if (!level_) {
            engine_->quit(5);
            return;
        }
        gameMgr_->level = level_.get();
        level_->attachHud(hud_.get());
        level_->startLevel(nullptr);
        board_ = level_->getBoard();
        root_->addChild(level_->getSceneItem());
        if (column_) {
            putCell(0, 0, "eup", "");
            putCell(0, kColumnMiddleRow, "normal", "14");
            putCell(0, 2, "edown", "");
        }
        if (spinner_) {
            putCell(0, kSpinnerRow - 1, "normal", "03");
            putCell(0, kSpinnerRow, "spinner", "");
            putCell(0, kSpinnerRow + 1, "normal", "03");
        }

        cursors_ = instantiateClassRefAs<MouseCursorMgr>(kCursors);
        cursors_->setCustomCursorEnabled(true);
        engine_->mouseMoveSignal.connect(this, &BoardApp::onMouseMove);
        engine_->leftDownSignal.connect(this, &BoardApp::onLeftDown);
        engine_->rightDownSignal.connect(this, &BoardApp::onRightDown);
    }

    void releaseContent() override
    {
        unlocked_.clear();
        cursors_ = nullptr;
        // The pots know the level: the board goes first.
        board_ = nullptr;
        if (level_)
            level_->detachHud(hud_.get());
        gameMgr_.reset();
        level_ = nullptr;
        cellSlots_.reset();
        if (levelData_)
            getDataSetStack().remove(levelData_.get());
        levelData_ = nullptr;
        root_ = nullptr;
        gameTheme_ = nullptr;
        bootstrap_.reset();
    }

    // The level's class: its board, the layout that puts the board and the
    // meter where the choreography expects them, the board's "__default"
    // pool as its special pool, no music, a fade of one frame and no warm-up.
    // Its endpoints would go to pots tagged "__boardapp", which the game's
    // boards do not have: the level places none of its own.
    void addLevelClass()
    {
        RefPtr<GameLevelClass> levelClass = new GameLevelClass;
        levelClass->levelName = kLevel;
        levelClass->boardId = column_ || spinner_ ? kColumnBoard : kBoard;
        levelClass->levelLayoutFile = kLevelLayout;
        levelClass->pathLengthMeterClass = kMeter;
        levelClass->specialSpawningPool = "__default";
        levelClass->musicDelay = -1.0f;
        levelClass->fadeTime = kStep;
        levelClass->warmupTime = 0.0f;
        levelClass->endpointSpawnTags = {"__boardapp"};
        levelData_->addItem(dataItemKey<GameLevelClass>(kLevel), levelClass);
    }

    // The column scene's energy cells "eup" and "edown": the game's gold
    // endpoint with its energiser on side 0 or 3 and the colour "red", in the
    // program's dataset over the game's.
    void addEnergyCells()
    {
        const CellClass* gold = findDataItemAs<CellClass>("goldendpoint");
        if (!gold)
            return;
        for (const auto& [name, side] : {std::pair<const char*, const char*>{"eup", "0"}, {"edown", "3"}}) {
            RefPtr<CellClass> cellClass = new CellClass;
            cellClass->name = name;
            cellClass->type = gold->type;
            cellClass->layers = gold->layers;
            cellClass->layerOrder = gold->layerOrder;
            cellClass->sounds = gold->sounds;
            cellClass->explicitPathClass = gold->explicitPathClass;
            cellClass->previewPathImageClass = gold->previewPathImageClass;
            cellClass->countInPathLength = gold->countInPathLength;
            cellClass->colourRewards = gold->colourRewards;
            cellClass->explicitPathId = side;
            cellClass->attributes.set("unlockcolour", "red");
            levelData_->addItem(dataItemKey<CellClass>(name), cellClass);
        }
    }

    // The pot at (column, row) takes a new cell of the class with the path.
    void putCell(int column, int row, const std::string& cellClass, const std::string& pathID)
    {
        IPot* pot = board_->getPot(column, row);
        IHostPot* host = pot ? pot->asHostPot() : nullptr;
        const RefPtr<IGameCell> cell = level_->spawnCell(cellClass, "normal", pathID);
        if (!host || !cell)
            return;
        // Every network an energy cell hands the level is logged.
        if (IEnergyCell* energy = cell->asEnergyCell())
            energy->getNetworkSignal().connect(this, &BoardApp::onNetworkCompleted);
        host->releaseContents();
        host->setContents(cell->asPotContents());
    }

    // The board's spacing and the meter's lamps are where the choreography
    // puts them.
    bool checkClasses()
    {
        const GameboardClass* board = findDataItemAs<GameboardClass>(kBoard);
        const PathLengthMeterClass* meter = findDataItemAs<PathLengthMeterClass>(kMeter);
        if (!board || !meter || board->potSize.x != kSpacingX || board->potSize.y != kSpacingY)
            return false;
        int lamp = 0;
        for (const PathLengthMeterTier& tier : meter->tiers)
            for (const PathLengthMeterLevel& level : tier.levels) {
                if (lamp >= kLampCount || level.position.x != static_cast<float>(kLamps[lamp].x) ||
                    level.position.y != static_cast<float>(kLamps[lamp].y))
                    return false;
                ++lamp;
            }
        return lamp == kLampCount;
    }

    // The pot under a window point, or null.
    IPot* potAt(const engine::Vector2<int>& point)
    {
        return board_ ? board_->getPotAt(boardLocal(point)) : nullptr;
    }
    static engine::Vector2<float> boardLocal(const engine::Vector2<int>& point)
    {
        return {static_cast<float>(point.x - kBoardX), static_cast<float>(point.y - kBoardY)};
    }

    void onLeftDown(const engine::Vector2<int>& point) { click(point, false); }
    void onRightDown(const engine::Vector2<int>& point) { click(point, true); }
    // The pot under the pointer passes the click to its cell, as the level
    // does; the turns counted so far are logged after it.
    void click(const engine::Vector2<int>& point, bool rightButton)
    {
        IPot* pot = potAt(point);
        if (!pot || !level_)
            return;
        int column = 0, row = 0;
        pot->getBoardPosition(column, row);
        engine_->log("CLICK %d,%d %s\n", column, row, rightButton ? "right" : "left");
        if (column_) {
            // The feeder refills what the unlock pops.
            for (int r = 0; r < 3; ++r)
                unlocked_.push_back(board_->getPot(0, r)->getContents());
        }
        pot->click(rightButton);
        engine_->log("TURNS %d\n", level_->tally);
    }

    // The board follows the pointer: the cell under it shows its ring and
    // asks the cursor manager for its cursor. The cursor shown, the pot
    // hovered and a cell taking the mouse-over are logged in that order.
    void onMouseMove(const engine::Vector2<int>& point)
    {
        if (!board_ || !cursors_)
            return;
        board_->updateHover(boardLocal(point));
        IPot* pot = board_->getHoveredPot();
        const MouseCursorEntry* shown = cursors_->getCurrentCursor();
        if (shown && shown != loggedCursor_) {
            loggedCursor_ = shown;
            engine_->log("POINTER %s\n", shown->hardwareCursorImg.c_str());
        }
        if (pot != loggedPot_ || !potLogged_) {
            loggedPot_ = pot;
            potLogged_ = true;
            int column = 0, row = 0;
            if (pot)
                pot->getBoardPosition(column, row);
            if (pot)
                engine_->log("HOVER %d,%d\n", column, row);
            else
                engine_->log("HOVER none\n");
        }
        IPotContents* contents = pot ? pot->getContents() : nullptr;
        const bool ring = contents && contents->isMouseOver();
        if (ring && pot != ringPot_) {
            int column = 0, row = 0;
            pot->getBoardPosition(column, row);
            engine_->log("RING %d,%d\n", column, row);
        }
        ringPot_ = ring ? pot : nullptr;
    }

    // The spinner's orientation and whether it turns, at a hold of its scene.
    void logSpinner()
    {
        IPot* pot = board_->getPot(0, kSpinnerRow);
        IPotContents* contents = pot ? pot->getContents() : nullptr;
        IGameCell* cell = contents ? contents->asGameCell() : nullptr;
        if (cell)
            engine_->log("SPINNER %d %s\n", cell->getOrientation().value, cell->isIdle() ? "still" : "turning");
    }

    void onUpdate(engine::UpdateContext*) override
    {
        if (spinner_) {
            if (!takesStep(kSpinnerHoldCount) || !level_)
                return;
            level_->update(kStep);
            if (++frame_ == kSpinnerHolds[files_.current()]) {
                logSpinner();
                files_.hold();
            }
            return;
        }
        const int holdCount = column_ ? kColumnHoldCount : kHoldCount;
        if (!takesStep(holdCount) || !level_)
            return;  // after the show the last picture stays
        ++frame_;
        if (!column_ && frame_ >= kFirstAdvance && frame_ < kFirstAdvance + kAdvances)
            level_->advancePathMeter();
        level_->update(kStep);
        if (column_ && files_.current() >= 2) {
            if (files_.current() == 2 ? sparkleAtMiddle() : columnRefilled())
                files_.hold();
            return;
        }
        if (frame_ == (column_ ? kColumnHolds : kHolds)[files_.current()])
            files_.hold();
    }

    void onNetworkCompleted(PathSegmentList& path)
    {
        ++pathsLogged_;
        engine_->log("PATH %zu\n", path.size());
    }

    // The sparkle of the column's processor has reached the middle cell.
    bool sparkleAtMiddle()
    {
        const auto& active = level_->unlockProcessors.getActive();
        auto* processor = active.empty() ? nullptr : dynamic_cast<UnlockProcessor*>(active.front().get());
        UnlockSparkle* sparkle = processor ? processor->getLiveSparkle(0) : nullptr;
        IPotContents* middle = board_->getPot(0, kColumnMiddleRow)->getContents();
        IGameCell* cell = middle ? middle->asGameCell() : nullptr;
        IPathHost* host = cell ? cell->asPathHost() : nullptr;
        if (!sparkle || !host || sparkle->getCurrent() != host->getSegment())
            return false;
        engine_->log("SPARKLE 0,%d\n", kColumnMiddleRow);
        return true;
    }

    // The processor is done and the feeder has put new idle cells in the
    // column's three pots.
    bool columnRefilled()
    {
        if (pathsLogged_ == 0 || level_->unlockProcessors.hasActive() || level_->hasPendingCells())
            return false;
        for (int row = 0; row < 3; ++row) {
            IPotContents* contents = board_->getPot(0, row)->getContents();
            IGameCell* cell = contents ? contents->asGameCell() : nullptr;
            if (!cell || !cell->isIdle() || contents->isFalling() ||
                std::find(unlocked_.begin(), unlocked_.end(), contents) != unlocked_.end())
                return false;
        }
        int tallies = 0;
        for (const auto& event : gameMgr_->events)
            tallies += event.names == "_path_completed"; // the world's "tallysplat"
        engine_->log("REFILLED\n");
        engine_->log("COINS %zu\n", hud_->coins.size());
        engine_->log("TALLIES %d\n", tallies);
        return true;
    }

    void onDraw(engine::DrawContext* context) override
    {
        files_.drawFrame(engine_, context, root_.get());
        if (root_ && !ready_) {
            ready_ = true;
            engine_->log("READY\n");
        }
    }

    static bool sceneIs(const char* scene)
    {
        const char* chosen = std::getenv(kSceneVariable);
        return chosen && std::string(chosen) == scene;
    }

    // The dataset stack, from the root set that the first use bootstraps.
    std::optional<testsupport::ScopedRootBootstrap> bootstrap_;
    RefPtr<engine::Container> root_;
    // The program's dataset over the game's: the level's class and the
    // column scene's cell classes.
    RefPtr<DataSet> levelData_;
    RefPtr<GameLevel> level_;
    RefPtr<Gameboard> board_;  // the level's
    RefPtr<testsupport::StandInHud> hud_ = new testsupport::StandInHud;
    RefPtr<MouseCursorMgr> cursors_;
    // The cell class's factory slot while the board lives, and the game
    // manager through which the cells reach the level.
    std::optional<testsupport::ScopedFactorySlots> cellSlots_;
    std::optional<testsupport::StandInGameMgr> gameMgr_;
    // The scenes.
    const bool column_ = sceneIs(kColumnScene);
    const bool spinner_ = sceneIs(kSpinnerScene);
    std::vector<RefPtr<IPotContents>> unlocked_;  // the column's cells at the click
    std::size_t pathsLogged_ = 0;
    const MouseCursorEntry* loggedCursor_ = nullptr;
    IPot* loggedPot_ = nullptr;  // not counted
    IPot* ringPot_ = nullptr;    // not counted
    bool potLogged_ = false;
    bool ready_ = false;
    int frame_ = 0;
};

} // namespace

engine::Application* createApplication()
{
    return new BoardApp();
}
