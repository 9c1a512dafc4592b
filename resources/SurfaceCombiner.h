// One pass of a theme composite: merges a layer surface into the result
// surface pixel by pixel. Run as a pixel effect over the result; for each
// result pixel it fetches the layer's pixel at the same place (through a
// one-pixel effect pass over the layer) and lets the layer's pixel rule
// compute the new colour. Colours travel as four floats 0..1.
#pragma once

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/PixelFx.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <string>

class SurfaceCombiner : public engine::PixelFx, public engine::Object {
public:
    // A pixel rule: the new colour of a result pixel from the result pixel
    // (dest) and the layer pixel (source) at the same position.
    class IPixelCombiner : public engine::Object {
    public:
        virtual engine::Color& combine(engine::Color& out, const engine::Color& dest,
                                       const engine::Color& source, const engine::Vector2<int>& position) = 0;
    };

    // Reads the layer pixel for its owner: hands the pixel's colour to
    // combineSource and leaves the pixel as it was.
    class InnerCombiner : public engine::PixelFx, public engine::Object {
    public:
        explicit InnerCombiner(SurfaceCombiner* owner) : owner_(owner) {}
        void process(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, uint8_t& outRed,
                     uint8_t& outGreen, uint8_t& outBlue, uint8_t& outAlpha) override;
        std::string getName() const override { return "InnerCombiner"; }

    private:
        SurfaceCombiner* owner_;
    };

    // A byte as a channel value: byte * (the float nearest 1/255).
    static float byteToChannel(uint8_t value);
    // A channel value as a byte: value * 255 truncated toward zero, low 8 bits.
    static uint8_t channelToByte(float value);
    // The rule of an action keyword ("overwrite", "add", "multiply", "mask",
    // "blend", "antimask", compared exactly); a new object (count 0), or
    // null for any other text.
    static IPixelCombiner* createRule(const std::string& action);

    // Takes a reference to both.
    SurfaceCombiner(engine::Surface* source, IPixelCombiner* rule);
    ~SurfaceCombiner() override = default;

    // The pixel at (x, y) of the result. A result pixel outside the layer
    // surface keeps its colour.
    void process(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, uint8_t& outRed,
                 uint8_t& outGreen, uint8_t& outBlue, uint8_t& outAlpha) override;
    std::string getName() const override { return "SurfaceCombiner"; }
    // Called by the inner combiner with the layer pixel.
    virtual void combineSource(const engine::Color& source);

private:
    InnerCombiner inner_;
    RefPtr<engine::Surface> source_;
    RefPtr<IPixelCombiner> rule_;
    engine::Color dest_{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vector2<int> position_;
    engine::Color output_{1.0f, 1.0f, 1.0f, 1.0f};
};
