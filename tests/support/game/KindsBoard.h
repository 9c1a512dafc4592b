// The fixture of the tests on real cells: the board scenario with the board's own
// pots, laid out from a board class, and the scenarios' real cell kinds
// ("normal", "eup", "edown" over the path classes "normal" and "energizer")
// in a theme with the path looks, and rewards, sequences and random rewards
// made in the test dataset.
#pragma once

#include "engine/RefPtr.h"
#include "resources/Theme.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellRewardRandomClass.h"
#include "source/data/CellRewardSequenceClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/PotClass.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/cell/CPathedCell.h"
#include "tests/support/game/BoardScenario.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class KindsBoard : public BoardScenario {
protected:
    KindsBoard();
    ~KindsBoard() override;

    // A host pot at (column, row) whose first cell is of the class, with the
    // path ID (a path-ID pool's name or side digits).
    void place(int column, int row, const std::string& cellClass, const std::string& pathID = "default");
    // A pot of the description at (column, row).
    void placePot(int column, int row, const PotClass& description);
    // Starts the level on the board class of the layout (board "kinds"):
    // every host pot gets its first cell (a layout naming no pool for the
    // level's special spawns gets the empty one). Called again (with a new
    // layout), it starts a fresh level of the same class on it.
    void start();
    IPot* at(int column, int row) { return board->getPot(column, row); }
    CPathedCell* cellAt(int column, int row);
    // The host pot at (column, row) takes a new cell of the class that the
    // level makes, as a spawner's cell (with its spawn sickness), in place
    // of its cell; the new cell, or null.
    CPathedCell* putNew(int column, int row, const std::string& cellClass, const std::string& pathID);
    // The path ID of the cell's segment ("none" without one).
    std::string pathOf(int column, int row);
    // Frames of the level until the time has passed.
    void run(float seconds, float dt = 0.02f);
    // How often the application played the sound.
    int played(const std::string& sound) const;

    // --- rewards in the test dataset ----------------------------------------------------
    // An action entry: its word and its parameters.
    using Entry = std::vector<std::pair<const char*, const char*>>;
    CellRewardClass* addReward(const std::string& name);
    // An action on the reward's preparing (prepare) or giving timeline.
    static void addAction(CellRewardClass* reward, bool prepare, float delay, const std::string& word,
                          const Entry& parameters = {});
    CellRewardSequenceClass* addSequence(const std::string& name, const std::vector<std::string>& names);
    CellRewardRandomClass* addRandom(const std::string& name,
                                     const std::vector<std::pair<std::string, float>>& entries);

    RefPtr<Theme> theme = new Theme;
    RefPtr<GameboardClass> boardClass = new GameboardClass;

private:
    Gameboard::PotFactory previousFactory_;
};

} // namespace testsupport
