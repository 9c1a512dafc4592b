// Scales the game picture into an area of the window with bilinear filtering,
// as a graphics card samples a texture drawn over that area: the centre of
// each area pixel maps into the picture, the four nearest picture pixels are
// weighed (in 1/128 steps), and the edges clamp. Any part of the area can be
// drawn alone: it gets exactly the pixels a draw of the whole area gives it,
// so only the parts over changed picture pixels need drawing again. All four
// bytes of a pixel are filtered alike.
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace plat {

class BilinearScaler {
public:
    // The picture's size and the area's; sizes of 0 or less draw nothing.
    void prepare(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);
    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    int areaWidth() const { return static_cast<int>(columns_.size()); }
    int areaHeight() const { return static_cast<int>(rows_.size()); }

    // The area pixels whose value depends on some pixel of the picture's
    // rectangle (in area coordinates; empty when none do).
    Rect areaOver(const Rect& picture) const;

    // Draws the part of the area (area coordinates, clipped to the area) from
    // the picture (rows of pictureWidth() pixels, 0xAARRGGBB) into the target,
    // which holds the area's pixel (0, 0) at areaOrigin and whose rows are
    // targetPitch pixels apart.
    void draw(const std::uint32_t* picture, std::uint32_t* areaOrigin, int targetPitch, const Rect& part);

private:
    // Where an area column or row samples the picture: the first of the two
    // picture pixels and the weight of the second, 0..128.
    struct Sample {
        int first = 0;
        int weight = 0;
    };
    static std::vector<Sample> samples(int pictureSize, int areaSize);
    // Scales the area columns [x0, x1) of one picture row into out.
    void scaleRow(const std::uint32_t* line, std::uint32_t* out, int x0, int x1) const;

    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::vector<Sample> columns_;
    std::vector<Sample> rows_;
    // Per area column the weights of its two picture pixels, four lanes each
    // ((128 - weight) x 4, weight x 4), as the filter multiplies them.
    std::vector<std::uint16_t> columnWeights_;
    // The first area column that samples the last picture column.
    int safeEnd_ = 0;
    // Two picture rows scaled across, for the part being drawn.
    std::vector<std::uint32_t> scaled_;
};

} // namespace plat
