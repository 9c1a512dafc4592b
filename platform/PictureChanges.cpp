/*
 * Finds changed areas by scanning the picture in bands of 16 rows. Whole rows are compared first,
 * and then the 64-pixel tiles of differing rows are marked. Runs of adjacent marked tiles are
 * copied into the shown copy and become rectangles. A run covering exactly the columns of a
 * rectangle from the band above extends that rectangle downward, and rectangles that are not
 * continued are complete. Too many rectangles collapse into their bounding box.
 */
#include "platform/PictureChanges.h"

#include <algorithm>
#include <cstring>

namespace plat {

void PictureChanges::resize(int width, int height)
{
    // Negative sizes count as 0, which makes compare answer nothing.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The same size keeps the shown copy, so no full redraw is forced.
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    shown_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
    known_ = false;
}

void PictureChanges::forget()
{
    known_ = false;
}

const std::vector<Rect>& PictureChanges::compare(const std::uint32_t* picture)
{
    changed_.clear();
    growing_.clear();
    if (picture == nullptr || width_ == 0 || height_ == 0) {
        return changed_;
    }
    const std::size_t w = static_cast<std::size_t>(width_);
    if (!known_) {
        // picture must hold width × height pixels; the first comparison takes it whole.
        std::memcpy(shown_.data(), picture, w * static_cast<std::size_t>(height_) * 4u);
        known_ = true;
        changed_.push_back(Rect{0, 0, width_, height_});
        return changed_;
    }

    const int tiles = (width_ + kTileWidth - 1) / kTileWidth;
    for (int top = 0; top < height_; top += kTileHeight) {
        const int bottom = std::min(top + kTileHeight, height_);
        tileChanged_.assign(static_cast<std::size_t>(tiles), 0);
        int found = 0;
        // Stops scanning rows once every tile of the band is marked.
        for (int y = top; y < bottom && found < tiles; ++y) {
            const std::uint32_t* row = picture + static_cast<std::size_t>(y) * w;
            const std::uint32_t* old = shown_.data() + static_cast<std::size_t>(y) * w;
            // Most rows of a quiet picture are the same whole.
            if (std::memcmp(row, old, w * 4u) == 0) {
                continue;
            }
            for (int t = 0; t < tiles; ++t) {
                // A tile marked by an earlier row of the band needs no second compare.
                if (tileChanged_[static_cast<std::size_t>(t)] != 0) {
                    continue;
                }
                const int x0 = t * kTileWidth;
                const int n = std::min(kTileWidth, width_ - x0);
                if (std::memcmp(row + x0, old + x0, static_cast<std::size_t>(n) * 4u) != 0) {
                    tileChanged_[static_cast<std::size_t>(t)] = 1;
                    ++found;
                }
            }
        }

        // The band's runs of changed tiles: into the shown copy, and onto the
        // rectangle of the same columns that the band above left growing.
        next_.clear();
        for (int t = 0; t < tiles && found > 0;) {
            if (tileChanged_[static_cast<std::size_t>(t)] == 0) {
                ++t;
                continue;
            }
            int end = t;
            while (end < tiles && tileChanged_[static_cast<std::size_t>(end)] != 0) {
                ++end;
            }
            const int x0 = t * kTileWidth;
            // The last tile is clipped: with width 150, tiles 1..2 give x 64 to 150, width 86.
            const int x1 = std::min(end * kTileWidth, width_);
            for (int y = top; y < bottom; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x0);
                std::memcpy(shown_.data() + at, picture + at, static_cast<std::size_t>(x1 - x0) * 4u);
            }
            Rect run{x0, top, x1 - x0, bottom - top};
            const auto above = std::find_if(growing_.begin(), growing_.end(), [&](const Rect& r) {
                return r.x == run.x && r.width == run.width;
            });
            // Only a run with the same x and width joins. Bands and the runs within a band do not
            // overlap, so the rectangles stay disjoint.
            if (above != growing_.end()) {
                run.y = above->y;
                run.height += above->height;
                growing_.erase(above);
            }
            next_.push_back(run);
            t = end;
        }
        // What the band did not go on with is complete.
        changed_.insert(changed_.end(), growing_.begin(), growing_.end());
        growing_.swap(next_);
    }
    // The last band's rectangles end with the picture.
    changed_.insert(changed_.end(), growing_.begin(), growing_.end());
    growing_.clear();

    // For example, 33 small rectangles become one box from the least x and y to the greatest right
    // and bottom edges.
    if (changed_.size() > kMostRectangles) {
        int left = width_, top = height_, right = 0, bottom = 0;
        for (const Rect& r : changed_) {
            left = std::min(left, r.x);
            top = std::min(top, r.y);
            right = std::max(right, r.x + r.width);
            bottom = std::max(bottom, r.y + r.height);
        }
        changed_.assign(1, Rect{left, top, right - left, bottom - top});
    }
    return changed_;
}

} // namespace plat
