// The window configuration the application fills in its configure step.
#pragma once

#include <string>

namespace engine {

struct WindowConfig {
    std::string title;
    int iconId = 0;      // the window class uses its low 16 bits
    int targetFps = 0;   // 0 = unpaced
    int width = 0;       // client area in pixels
    int height = 0;
    bool fullScreen = false;
    bool verticalSync = false;
};

} // namespace engine
