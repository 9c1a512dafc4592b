// The smallest concrete cell for tests: a CBaseCell that answers itself as
// pot contents and records what the states tell its hooks (the turns given
// to its path, the hooks called in order).
#pragma once

#include "source/game/board/cell/CBaseCell.h"

#include <string>
#include <vector>

namespace testsupport {

class TestCell : public CBaseCell {
public:
    explicit TestCell(CellClass* cellClass) : CBaseCell(cellClass) {}

    IGameCell* asGameCell() override { return this; }
    void rotatePath(const Direction& turn) override { pathTurns.push_back(turn.side()); }
    void onEnterIdle() override { hooks.push_back("enterIdle"); }
    void onRotationStart() override { hooks.push_back("rotationStart"); }
    void onRotationEnd() override { hooks.push_back("rotationEnd"); }
    void onFallStart() override { hooks.push_back("fallStart"); }
    void onFallEnd() override { hooks.push_back("fallEnd"); }
    void onCondemned() override { hooks.push_back("condemned"); }
    void onPreviewStart() override { hooks.push_back("previewStart"); }
    void onPreviewEnd() override { hooks.push_back("previewEnd"); }
    void onSparkleWaitStart() override { hooks.push_back("sparkleWaitStart"); }
    void onSparkleWaitFirstUpdate() override { hooks.push_back("sparkleWaitFirstUpdate"); }
    void onSparkleWaitSecondUpdate() override { hooks.push_back("sparkleWaitSecondUpdate"); }
    void onSparkleWaitEnd() override { hooks.push_back("sparkleWaitEnd"); }

    using CBaseCell::selfReference;
    using CBaseCell::setOrientation;

    std::vector<int> pathTurns;       // every rotatePath, in sides
    std::vector<std::string> hooks;   // the state hooks, in order
};

} // namespace testsupport
