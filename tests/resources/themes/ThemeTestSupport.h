// Helpers of the theme tests: a test folder the engine reads from, small
// image, font, animation and particle files written into it, and the text of
// the fatal error (or exception) an action ends in.
#pragma once

#include "resources/Theme.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <vector>
#include <string>

namespace themetest {

class ThemeFilesTest : public testsupport::RealSurfaceTest {
protected:
    ThemeFilesTest();

    // A PNG of one colour (0xAARRGGBB, straight alpha).
    void png(const std::string& name, int width, int height, uint32_t argb = 0xFF808080);
    // A font description naming image (written too) with the given height.
    void font(const std::string& name, int height);
    // An animation file without video: one sequence per name, one frame each.
    void animations(const std::string& name, const std::vector<std::string>& sequences);
    // A particle file of one stream at that emission rate whose images are
    // <imageRoot>0.png (written too).
    void particles(const std::string& name, float emitRate, const std::string& imageRoot);
    // A mono 16-bit WAV of 100 ms.
    void wav(const std::string& name);
    // Writes the text as a theme file and loads it into a new theme.
    RefPtr<Theme> loadTheme(const std::string& xml, const std::string& name = "theme.xml");
    void write(const std::string& name, const std::string& text) { dir.write(name, text); }

    testsupport::TempDir dir;
};

using testsupport::errorOf;

} // namespace themetest
