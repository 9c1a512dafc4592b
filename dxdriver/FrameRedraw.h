// Draws a frame into the back surface only where it differs from the frame
// before: the scene draws into a FrameDrawList, and finishFrame compares that
// list with the last one, marks the tiles of every draw that came, went,
// changed or moved in the order, and draws the new list again cut to those
// tiles. The rest of the back surface keeps its pixels. The first frame,
// a frame after anyone else touched the back surface, and a frame that
// changes most of the picture are drawn whole. VH_REDRAW=full draws every
// frame whole (the old way, for comparisons).
#pragma once

#include "dxdriver/FrameDrawList.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace dxdriver {

class FrameRedraw {
public:
    static constexpr int kTileSize = 32;

    FrameRedraw();

    // True when the environment asks for whole frames drawn straight into
    // the back surface (VH_REDRAW=full).
    static bool fullRedrawAsked();

    // The list the next frame draws into, begun for a target of that size.
    FrameDrawList* beginFrame(int width, int height);
    // Draws what changed into the target (the back surface). The changed
    // areas in target pixels, disjoint: none when the picture stayed the same.
    // Valid until the next call.
    const std::vector<engine::Recti>& finishFrame(engine::Surface* target);
    // The next frame is drawn whole.
    void forget() { known_ = false; }

    // How many draws the last finishFrame carried out (for tests).
    int lastDrawCount() const { return lastDrawCount_; }

private:
    void markTiles(const engine::Recti& box);
    bool anyTile(const engine::Recti& box) const;
    bool allTiles(const engine::Recti& box) const;
    void compareWithLast(const FrameDrawList& now, const FrameDrawList& last);
    void buildChangedRects(int width, int height);
    void drawChanged(const FrameDrawList& now, engine::Surface* target);

    RefPtr<FrameDrawList> lists_[2];
    int current_ = 0;
    bool known_ = false;
    engine::Surface* lastTarget_ = nullptr;
    uint64_t lastTargetVersion_ = 0;

    int tilesX_ = 0;
    int tilesY_ = 0;
    int tilesMarked_ = 0;
    std::vector<uint8_t> tiles_;
    std::vector<engine::Recti> changed_;
    std::vector<std::pair<uint64_t, uint32_t>> lastByHash_;
    std::vector<uint8_t> lastUsed_;
    int lastDrawCount_ = 0;
};

} // namespace dxdriver
