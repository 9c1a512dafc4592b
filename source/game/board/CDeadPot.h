// A pot that never holds a cell: it blocks the walks for host pots, may show
// an overlay image and may feed its spawning pool into the column below it.
// Clicks on it go nowhere.
#pragma once

#include "source/game/board/CPotBase.h"

class CDeadPot : public virtual CPotBase {
public:
    explicit CDeadPot(const PotClass& description) : CPotBase(description) {}
    ~CDeadPot() override = default;

    bool isBlocker() override { return true; }
    void click(bool) override {}
};
