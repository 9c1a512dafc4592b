/*
 * Opens an X display, asks XFixes for the cursor currently shown, and turns its premultiplied ARGB
 * pixels into straight RGBA.
 */
#include "tests/support/ShownCursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace testsupport {

tools::PngImage shownCursor(const std::string& display)
{
    Display* x = XOpenDisplay(display.c_str());
    // When there is no display, the default-constructed image is returned, which the header calls
    // empty.
    if (!x)
        return {};
    int eventBase = 0, errorBase = 0;
    tools::PngImage image;
    // Without the extension the image stays empty, but the display is still closed below.
    if (XFixesQueryExtension(x, &eventBase, &errorBase)) {
        if (XFixesCursorImage* cursor = XFixesGetCursorImage(x)) {
            image = tools::PngImage(cursor->width, cursor->height, tools::PngImage::Format::Rgba);
            for (int y = 0; y < cursor->height; ++y)
                for (int x0 = 0; x0 < cursor->width; ++x0) {
                    // 32 bits of premultiplied ARGB in each unsigned long.
                    const unsigned long argb = cursor->pixels[y * cursor->width + x0];
                    const unsigned alpha = (argb >> 24) & 0xFF;
                    uint8_t* out = image.pixel(x0, y);
                    for (int c = 0; c < 3; ++c) {
                        const unsigned value = (argb >> (16 - 8 * c)) & 0xFF;
                        // This undoes premultiplication with rounding: value 64 at alpha 128 gives
                        // (16320 + 64) / 128 = 128. Fully transparent pixels become black.
                        out[c] = static_cast<uint8_t>(alpha ? (value * 255 + alpha / 2) / alpha : 0);
                    }
                    out[3] = static_cast<uint8_t>(alpha);
                }
            XFree(cursor);
        }
    }
    XCloseDisplay(x);
    return image;
}

} // namespace testsupport
