// The common part of the two globs: creatures with a fixed path that spoil
// the player's gains on their turns. A glob never counts as settled or fixed,
// cannot be switched, and a debug click makes it take its turn; the kinds
// differ only in what they spit at.
#pragma once

#include "source/game/cells/kinds/CNormalCell.h"

class CGlobCell : public CNormalCell {
public:
    explicit CGlobCell(CellClass* cellClass);

    // After its spawn sickness, and outside a click frenzy, the glob spits.
    void takeTurn() override;
    void endSpawnSickness() override { clearSpawnSickness(); }
    bool isFixed() override { return false; }
    bool isSettled(int) override { return false; }
    void click(bool rightButton) override;
    bool canSwitch() override { return false; }
    IDynamicPathHost* asDynamicPathHost() override { return nullptr; }

protected:
    virtual void spit() = 0;
};
