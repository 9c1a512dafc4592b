/*
 * Builds the fixed scene the display test draws, and the plain integer blending it uses to work
 * out the expected pixels of the text. makeSceneFont must run first: it calls the external fontgen
 * tool to write a bitmap font from the DejaVu TrueType file into the test folder. buildSceneTree
 * then asks the engine for that font and hangs a background box, opaque and translucent images, a
 * half-faded box, a clip pane, a rotated square and, when the font loaded, a text label under one
 * scene. drawSceneFrame clears to black and draws that tree. composeText rebuilds the label's
 * pixels glyph by glyph with over, so the text can be checked apart from the engine's text
 * drawing.
 */
#include "tests/dxdriver/DrawScene.h"

#include "dxdriver/EngineSurface.h"
#include "engine/ClipPane.h"
#include "engine/DrawContext.h"
#include "engine/Image.h"
#include "engine/UpdateContext.h"
#include "tests/dxdriver/DrawTestUtil.h"

#include <cstdlib>
#include <filesystem>

namespace drawtest {

namespace {

// Fixed system path; makeSceneFont reports it as missing and fails before running fontgen when the
// file is absent.
const char* const kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A rectangle filled with its own colour at the component's opacity.
class Box : public engine::Component {
public:
    // Fills width by height from the component's origin with colour_; updateBounds only clears the
    // bounds-dirty flag and computes no bounds.
    Box(float width, float height, const engine::Color& colour) : width_(width), height_(height), colour_(colour)
    {
        setFlags(FLAG_VISIBLE);
    }
    void drawContent(engine::DrawContext* context) override
    {
        context->getState().color = colour_;
        context->fillRect(width_, height_);
    }
    void updateBounds() override { clearDirty(FLAG_BOUNDS_DIRTY); }

private:
    float width_;
    float height_;
    engine::Color colour_;
};

// One line of text in the component's font.
class Label : public engine::Component {
public:
    // Draws text_ through the context's drawText; like Box, its updateBounds only clears the dirty
    // flag.
    explicit Label(const std::string& text) : text_(text) { setFlags(FLAG_VISIBLE); }
    void drawContent(engine::DrawContext* context) override { context->drawText(text_.c_str()); }
    void updateBounds() override { clearDirty(FLAG_BOUNDS_DIRTY); }

private:
    std::string text_;
};

engine::Surface* solidSurface(int width, int height, uint32_t pixel, int alphaMode)
{
    auto* s = new dxdriver::EngineSurface;  // count 0: the image takes the first reference
    s->setSize(width, height);
    for (int i = 0; i < width * height; ++i)
        s->getPixels()[i] = pixel;
    s->setAlphaMode(alphaMode, 0);
    return s;
}

// Clamps a channel sum to 255, so a sum such as 200 + 100 gives 255 and never carries into the
// next byte.
uint32_t sat(uint32_t v) { return v > 255u ? 255u : v; }

// x * y / 255 rounded, without a division: for 200 * 127, t = 25528, t >> 8 = 99, and (25528 + 99)
// >> 8 = 100, which is 99.6 rounded.
uint32_t mul255(uint32_t x, uint32_t y)
{
    const uint32_t t = x * y + 128u;
    return (t + (t >> 8)) >> 8;
}

} // namespace

// Returns false with error set, either when the TrueType file is missing or when fontgen exits
// non-zero; fontgen's output goes to fontgen.log in the folder, and its font is written as
// fonts/ui there.
bool makeSceneFont(const std::string& fontgen, const std::string& folder, std::string& error)
{
    if (!std::filesystem::exists(kTrueType)) {
        error = std::string("missing ") + kTrueType;
        return false;
    }
    std::filesystem::create_directories(folder + "/fonts");
    const std::string log = folder + "/fontgen.log";
    const std::string command = "'" + fontgen + "' --ttf '" + kTrueType +
                                "' --size 14 --res-dir fonts --out '" + folder + "/fonts/ui' > '" + log + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        error = "fontgen failed; see " + log;
        return false;
    }
    return true;
}

SceneTree buildSceneTree(engine::Engine& engine)
{
    using engine::Component;
    SceneTree tree;
    // Without the font, fontImage stays empty, no label is added and composeText returns an empty
    // picture.
    tree.font = engine.getFont(kSceneFont);
    if (tree.font)
        tree.fontImage = tree.font->getImage();
    tree.text = "Draw 42, ok!";
    tree.textX = 8;
    tree.textY = 60;

    tree.scene = new engine::Scene;
    engine::Scene* scene = tree.scene.get();
    scene->setFlags(Component::FLAG_VISIBLE);

    // A dark blue box the size of the whole scene, so no pixel of the frame keeps the black of the
    // clear.
    scene->addChild(new Box(kSceneWidth, kSceneHeight, engine::Color(0.0f, 0.0f, 0.5f, 1.0f)));

    engine::Image* red = new engine::Image(solidSurface(20, 20, 0xFFFF0000u, 0));
    red->setPosition(10, 10);
    scene->addChild(red);
    // Alpha mode 2 with half alpha, placed so its top-left 10 by 10 overlaps the red image's
    // bottom-right corner (x and y 20 to 29).
    engine::Image* glass = new engine::Image(solidSurface(20, 20, 0x80808080u, 2));
    glass->setPosition(20, 20);
    scene->addChild(glass);

    Box* faint = new Box(20, 10, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    faint->setPosition(60, 10);
    faint->setAlpha(0.5f);
    scene->addChild(faint);

    engine::ClipPane* pane = new engine::ClipPane("pane");
    pane->setFlags(Component::FLAG_VISIBLE);
    scene->addChild(pane);
    pane->setPosition(100, 10);
    pane->setLocalBounds(0, 0, 40, 30);
    // The 80 by 80 field is larger than the pane, so only the pane's 40 by 30 rectangle at (100,
    // 10) shows green.
    engine::Image* field = new engine::Image(solidSurface(80, 80, 0xFF00FF00u, 0));
    field->setPosition(-10, -10);
    pane->addChild(field);

    engine::Surface* square = solidSurface(20, 20, 0xFFFFFF00u, 0);
    // With the pivot at the centre of the 20 by 20 square, the square's centre lands on (130, 75),
    // and the quarter-pi rotation turns it there by 45 degrees.
    square->setPivot(10, 10);
    engine::Image* turned = new engine::Image(square);
    turned->setPosition(130, 75);
    turned->setRotation(0.78539816f);
    scene->addChild(turned);

    if (tree.font) {
        Label* label = new Label(tree.text);
        label->setFont(tree.font.get());
        label->setPosition(static_cast<float>(tree.textX), static_cast<float>(tree.textY));
        scene->addChild(label);
    }

    // The tree is updated once here, so callers get a tree that is ready to draw.
    engine::UpdateContext update;
    scene->update(&update);
    return tree;
}

// The push and pop keep the black clear colour out of the caller's draw state; the clear itself
// covers the whole target whatever the origin and clip.
void drawSceneFrame(const SceneTree& tree, engine::DrawContext* context)
{
    context->pushState();
    context->getState().color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    context->clear();
    context->popState();
    if (tree.scene)
        tree.scene->drawContent(context);
}

// Source-over for premultiplied pixels, one byte at a time, alpha included: each channel becomes s
// + d * (255 - source alpha) / 255. For example, 0x80808080 over 0xFFFF0000 keeps 127 of the
// destination and gives 0xFFFF8080.
uint32_t over(uint32_t d, uint32_t s)
{
    const uint32_t keep = 255u - (s >> 24);
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t dc = (d >> (8 * i)) & 255u;
        const uint32_t sc = (s >> (8 * i)) & 255u;
        out |= sat(sc + mul255(dc, keep)) << (8 * i);
    }
    return out;
}

// Scales every byte of c by k / 256, dropping fractions, then lays it over d. With c = 0xFFFFFFFF
// and k = 128, each byte is 127, and over opaque black the result is 0xFF7F7F7F.
uint32_t faded(uint32_t d, uint32_t c, uint32_t k)
{
    uint32_t s = 0;
    for (int i = 0; i < 4; ++i)
        s |= ((((c >> (8 * i)) & 255u) * k) >> 8) << (8 * i);
    return over(d, s);
}

// The picture spans the text width plus 20 pixels on either side, and the font height plus 4
// pixels above and below the top line. All of it starts as background. If the font image cannot be
// locked, the picture comes back with changed at 0.
Picture composeText(const SceneTree& tree, uint32_t background)
{
    Picture p;
    engine::Font* font = tree.font.get();
    engine::Surface* image = tree.fontImage.get();
    if (!font || !image)
        return p;
    const int top = tree.textY - font->getTopOverlap();
    p.box = engine::Recti(tree.textX - 20, top - 4, tree.textX + font->getTextWidth(tree.text.c_str()) + 20,
                          top + font->getHeight() + 4);
    const int w = p.box.right - p.box.left;
    p.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(p.box.bottom - p.box.top), background);
    const engine::SurfaceLock* lock = image->lock();
    if (!lock || !lock->bits)
        return p;
    const engine::SurfaceLock glyphs = *lock;
    int pen = tree.textX;
    for (const char c : tree.text) {
        // A character without a glyph only moves the pen by the font's space width.
        if (!font->hasGlyph(c)) {
            pen += font->getSpaceWidth();
            continue;
        }
        // The glyph's left edge is the pen, plus the font's space before the character, minus the
        // left overlap.
        const int gx = pen + font->getBefore(c) - font->getLeftOverlap();
        const engine::Recti& g = font->getGlyphRect(c);
        for (int y = g.top; y < g.bottom; ++y)
            for (int x = g.left; x < g.right; ++x) {
                const int tx = gx + x - g.left;
                const int ty = top + y - g.top;
                uint32_t& d = p.pixels[static_cast<size_t>(ty - p.box.top) * static_cast<size_t>(w) +
                                       static_cast<size_t>(tx - p.box.left)];
                d = over(d, glyphs.bits[static_cast<size_t>(y) * static_cast<size_t>(glyphs.pitch) +
                                        static_cast<size_t>(x)]);
            }
        // The next pen starts after the glyph body and the space after it, less the right overlap.
        pen = gx + font->getBody(c) + font->getAfter(c) - font->getRightOverlap();
    }
    image->unlock();
    // changed counts the pixels that the glyphs moved away from the background.
    for (uint32_t v : p.pixels)
        p.changed += v != background;
    return p;
}

} // namespace drawtest
