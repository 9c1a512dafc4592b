// The scene-graph tree the draw-context render tests share: a background
// box, an opaque and a half-transparent image, a half-opaque box, a line of
// text in a font made by fontgen, a clip pane over a larger image and a
// rotated square; plus the hand-made expectations the tests compare with.
#pragma once

#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drawtest {

constexpr int kSceneWidth = 160;
constexpr int kSceneHeight = 100;
constexpr uint32_t kSceneBackground = 0xFF00007Fu;  // the background box, (0, 0, 0.5)
// The font, below the folder the engine reads loose files from.
constexpr const char* kSceneFont = "fonts/ui.xml";

// Makes the font with the fontgen program into folder/fonts; false with a
// reason on failure.
bool makeSceneFont(const std::string& fontgen, const std::string& folder, std::string& error);

struct SceneTree {
    RefPtr<engine::Scene> scene;
    RefPtr<engine::Font> font;
    RefPtr<engine::Surface> fontImage;
    std::string text;
    int textX = 0;  // where the text's origin lies
    int textY = 0;
};

// The tree, with the font the engine loads by kSceneFont (null when it
// cannot); the scene is settled by one update.
SceneTree buildSceneTree(engine::Engine& engine);

// What a frame of the tree shows: the context's target cleared to black,
// then the tree.
void drawSceneFrame(const SceneTree& tree, engine::DrawContext* context);

// Renderer arithmetic, written out for the expectations: premultiplied
// source over destination, and a colour faded by an opacity factor.
uint32_t over(uint32_t destination, uint32_t source);
uint32_t faded(uint32_t destination, uint32_t colour, uint32_t opacityFactor);

// The text's glyphs composed over a background by hand.
struct Picture {
    engine::Recti box;  // the pixels covered
    std::vector<uint32_t> pixels;
    int changed = 0;
    uint32_t at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y - box.top) * static_cast<size_t>(box.right - box.left) +
                      static_cast<size_t>(x - box.left)];
    }
};
Picture composeText(const SceneTree& tree, uint32_t background);

} // namespace drawtest
