// The host pot: it holds a cell, receives falling cells from a feeding pot
// above it, gets its first cell when the board is set up, and can swap its
// cell for a new one that fades in over the old. With the debug modifier
// down (Control and Shift, debug actions on) a left click replaces its cell
// by the next class of the game's debug spawn list.
#pragma once

#include "source/game/board/CPotBase.h"
#include "source/game/board/IHostPot.h"

class CNormalPot : public virtual CPotBase, public IHostPot {
public:
    explicit CNormalPot(const PotClass& description);
    ~CNormalPot() override = default;

    IHostPot* asHostPot() override { return this; }
    IPotContents* createInitialContents() override;
    // The debug click when it applies, else the base click.
    void click(bool rightButton) override;

    // --- IHostPot ----------------------------------------------------------------------
    bool switchContents(IPotContents* contents, float fadeSpeed) override;
    bool switchContentsNow(IPotContents* contents) override;
    void setContents(IPotContents* contents) override;
    void releaseContents() override;
    IPot* asPot() override { return this; }

    int debugSpawnCursor = 0;  // the place in the game's debug spawn list

private:
    // Tries each class of the debug spawn list once from the cursor; the
    // first that yields a cell replaces the pot's cell. False when none did.
    bool debugSpawn();
};
