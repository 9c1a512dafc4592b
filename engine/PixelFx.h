// A per-pixel function that a surface runs over a rectangle of its own pixels,
// replacing each pixel's colour with the one the function gives.
#pragma once

#include "engine/Interface.h"

#include <cstdint>
#include <string>

namespace engine {

class PixelFx : public virtual Interface {
public:
    // The new colour of the pixel at (x, y) from its old colour. The surface
    // calls it row by row from the top, left to right, and stores the results.
    virtual void process(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                         uint8_t& outRed, uint8_t& outGreen, uint8_t& outBlue,
                         uint8_t& outAlpha) = 0;
    // The effect's name; surfaces use it to name the copies they make with it.
    virtual std::string getName() const = 0;

protected:
    ~PixelFx() = default;
};

} // namespace engine
