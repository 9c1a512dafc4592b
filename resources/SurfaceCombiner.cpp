/*
 * Process keeps the result pixel, its position and a copy of it as the output in members, then
 * runs a one-pixel effect pass over the layer surface. The InnerCombiner of that pass hands the
 * layer pixel back through combineSource, and the rule writes the new colour into output_, which
 * process then turns back into bytes. Because these members carry one pixel between the calls,
 * each process call must finish before the next pixel starts.
 */
#include "resources/SurfaceCombiner.h"

#include "engine/Rect.h"
#include "resources/PixelCombinerAdd.h"
#include "resources/PixelCombinerAntiMask.h"
#include "resources/PixelCombinerBlend.h"
#include "resources/PixelCombinerMask.h"
#include "resources/PixelCombinerMultiply.h"
#include "resources/PixelCombinerOverwrite.h"

namespace {

// Used by byteToChannel: byte 255 maps to about 1.0, byte 51 to about 0.2.
constexpr float kByteToChannel = 1.0f / 255.0f;

engine::Color colorOf(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    return engine::Color(SurfaceCombiner::byteToChannel(red), SurfaceCombiner::byteToChannel(green),
                         SurfaceCombiner::byteToChannel(blue), SurfaceCombiner::byteToChannel(alpha));
}

} // namespace

float SurfaceCombiner::byteToChannel(uint8_t value)
{
    return static_cast<float>(value) * kByteToChannel;
}

// Example: 0.5 * 255 = 127.5, which truncates to byte 127.
uint8_t SurfaceCombiner::channelToByte(float value)
{
    // The rules keep channels within 0..1, so the product fits an int.
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu);
}

SurfaceCombiner::IPixelCombiner* SurfaceCombiner::createRule(const std::string& action)
{
    if (action == "overwrite")
        return new PixelCombinerOverwrite;
    if (action == "add")
        return new PixelCombinerAdd;
    if (action == "multiply")
        return new PixelCombinerMultiply;
    if (action == "mask")
        return new PixelCombinerMask;
    if (action == "blend")
        return new PixelCombinerBlend;
    if (action == "antimask")
        return new PixelCombinerAntiMask;
    return nullptr;
}

// inner_ gets this combiner as its owner; it is a member, so it never outlives the combiner it
// calls back.
SurfaceCombiner::SurfaceCombiner(engine::Surface* source, IPixelCombiner* rule)
    : inner_(this), source_(source), rule_(rule)
{
}

void SurfaceCombiner::process(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                              uint8_t& outRed, uint8_t& outGreen, uint8_t& outBlue, uint8_t& outAlpha)
{
    dest_ = colorOf(red, green, blue, alpha);
    position_ = engine::Vector2<int>(x, y);
    // Unless the layer has a pixel here, the result pixel stays as it is.
    output_ = dest_;
    // Without a layer surface, output_ stays dest_ and the pixel passes through unchanged.
    if (source_)
        source_->applyFx(&inner_, engine::Rect<int>(x, y, x + 1, y + 1));
    outRed = channelToByte(output_.r);
    outGreen = channelToByte(output_.g);
    outBlue = channelToByte(output_.b);
    outAlpha = channelToByte(output_.a);
}

void SurfaceCombiner::combineSource(const engine::Color& source)
{
    // Without a rule, output_ keeps the dest_ copy set in process.
    if (rule_)
        rule_->combine(output_, dest_, source, position_);
}

void SurfaceCombiner::InnerCombiner::process(int, int, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                                             uint8_t& outRed, uint8_t& outGreen, uint8_t& outBlue,
                                             uint8_t& outAlpha)
{
    outRed = red;
    outGreen = green;
    outBlue = blue;
    outAlpha = alpha;
    // The layer pixel is written back as it was, so the one-pixel pass only reads the layer.
    owner_->combineSource(colorOf(red, green, blue, alpha));
}
