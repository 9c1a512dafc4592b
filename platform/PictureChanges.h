// What changed in the game picture since it was last shown. Keeps a copy of
// the shown picture and compares the next one with it in tiles of 64 x 16
// pixels; the changed tiles come back as a few rectangles (none when the
// picture is the one shown) and go into the copy. Until a picture has been
// shown, and after forget(), a comparison answers the whole picture.
#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class PictureChanges {
public:
    static constexpr int kTileWidth = 64;
    static constexpr int kTileHeight = 16;
    // More rectangles than this become their bounding rectangle.
    static constexpr std::size_t kMostRectangles = 32;

    // The size of the pictures compared (pitch = width). A new size forgets
    // the shown picture.
    void resize(int width, int height);
    // The shown picture is no longer on the screen (an expose, a new device):
    // the next comparison answers the whole picture.
    void forget();
    bool knowsShown() const { return known_; }

    // Compares the picture with the shown one and takes it as shown. The
    // changed areas in picture pixels, clipped to the picture: rectangles that
    // do not overlap, or one rectangle of the whole picture when none was
    // known. Valid until the next call.
    const std::vector<Rect>& compare(const std::uint32_t* picture);

private:
    int width_ = 0;
    int height_ = 0;
    bool known_ = false;
    std::vector<std::uint32_t> shown_;
    std::vector<unsigned char> tileChanged_; // one flag per tile of the current band
    std::vector<Rect> changed_;
    std::vector<Rect> growing_; // runs of changed tiles that may go on in the next band
    std::vector<Rect> next_;
};

} // namespace plat
