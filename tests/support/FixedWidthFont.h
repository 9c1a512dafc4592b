// A bitmap font for tests whose printable characters are all equally wide:
// measuring text is then simple arithmetic.
#pragma once

#include "engine/Font.h"
#include "engine/RefPtr.h"
#include "tests/support/TestSurface.h"

namespace testsupport {

// Characters '!'..'~' get glyphs of charWidth pixels (no bearings); a space
// is spaceWidth wide. The line height is height - topOverlap - bottomOverlap.
inline RefPtr<engine::Font> makeFixedWidthFont(engine::Engine* engine, int charWidth, int height,
                                               int spaceWidth, int topOverlap = 0, int bottomOverlap = 0)
{
    RefPtr<engine::Font> font = new engine::Font(engine);
    RefPtr<TestSurface> image = new TestSurface(charWidth * 16, height * 8, "fixedfont");
    font->setImage(image.get());
    font->setMetrics(height, spaceWidth, 0, 0, 0, topOverlap, bottomOverlap);
    for (char c = '!'; c <= '~'; ++c)
        font->addGlyph(c, 0, charWidth, 0);
    return font;
}

} // namespace testsupport
