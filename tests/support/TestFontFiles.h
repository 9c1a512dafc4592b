// The font file the layout tests load by name: "fonts/f.xml" with printable
// ASCII 10 pixels wide and lines 12 high, over a stand-in image of 160 by 96.
#pragma once

#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

#include <string>

namespace testsupport {

// Writes the font under the folder of the temporary folder (the folder that
// is the engine's base directory) and tells the engine its image's size.
inline void writeTestFont(TempDir& dir, const std::string& folder, HeadlessEngine& engine)
{
    std::string glyphs;
    for (int c = '!'; c <= '~'; ++c)
        glyphs += "<glyph char='" + std::to_string(c) + "' b='10'/>";
    dir.write(folder + "fonts/f.xml",
              "<glyphs><font image='fonts/f.png' height='12' spaceWidth='10'/>" + glyphs + "</glyphs>");
    dir.write(folder + "fonts/f.png", "image");
    engine.setImageSize("fonts/f.png", 160, 96);
}

} // namespace testsupport
