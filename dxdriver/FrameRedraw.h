// Draws a frame into the back surface only where it differs from the frame
// before: the scene draws into a FrameDrawList, and finishFrame compares that
// list with the last one, marks the tiles of every draw that came, went,
// changed or moved in the order, and draws the new list again cut to those
// tiles. The rest of the back surface keeps its pixels. The first frame,
// a frame after anyone else touched the back surface, and a frame that
// changes most of the picture are drawn whole. VH_REDRAW=full draws every
// frame whole (the old way, for comparisons); VH_REDRAW=check draws only what
// changed and also the whole list over a copy of the last picture, and logs
// "REDRAW MISMATCH" for every frame whose two pictures differ (the engine logs
// "REDRAW CHECK ON" once as its loop starts).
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
    // True when the environment asks for every frame to be checked against a
    // whole redraw (VH_REDRAW=check).
    static bool checkAsked();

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

    // Check every frame against a whole redraw over the last picture.
    void setChecking(bool on) { checking_ = on; }
    bool isChecking() const { return checking_; }
    // Frames checked, and of them those whose pictures differed.
    int checkedFrames() const { return checkedFrames_; }
    int mismatchedFrames() const { return mismatchedFrames_; }

private:
    // The tiles a box of target pixels lies on: columns x0..x1, rows y0..y1 (ends excluded).
    struct TileRange {
        int x0, y0, x1, y1;
    };
    TileRange tilesUnder(const engine::Recti& box) const;
    void markTiles(const engine::Recti& box);
    bool anyTile(const engine::Recti& box) const;
    bool allTiles(const engine::Recti& box) const;
    void compareWithLast(const FrameDrawList& now, const FrameDrawList& last);
    void buildChangedRects(int width, int height);
    void drawChanged(const FrameDrawList& now, engine::Surface* target);
    // Copies the target's pixels (before drawing) into lastPicture_.
    void keepLastPicture(engine::Surface* target);
    // Draws the whole list over lastPicture_ and compares with the target.
    void checkAgainstWhole(const FrameDrawList& now, engine::Surface* target);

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

    bool checking_ = false;
    int checkedFrames_ = 0;
    int mismatchedFrames_ = 0;
    std::vector<uint32_t> lastPicture_;
};

} // namespace dxdriver
