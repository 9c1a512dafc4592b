// A pot at the board's edge holding a side cell whose path leads into the
// board: the cell is made when the board finishes its set-up and again
// whenever the pot is empty. Clicks on it go nowhere.
#pragma once

#include "source/game/board/CPotBase.h"

#include <string>

class CSidePot : public virtual CPotBase {
public:
    explicit CSidePot(const PotClass& description);
    ~CSidePot() override = default;

    void update(float seconds) override;
    bool isSidePot() override { return true; }
    void click(bool) override {}
    void finishSetup() override { createSideCell(); }

    // The path ID its side cell gets: the description's, else the sides
    // with a host pot next to them in ascending order (none for one side).
    std::string sidePathID();

private:
    void createSideCell();

    std::string sidePathId_;
};
