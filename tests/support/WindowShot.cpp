/*
 * Grabs a window's pixels by running ImageMagick's import to write a binary PPM into a temporary
 * file, then checks and unpacks it into 0xFFRRGGBB words. windowsOver opens its own Xlib
 * connection, climbs from the window to its top-level ancestor under the root, and walks the
 * root's children in stacking order, reporting each shown window above it that overlaps it. The
 * helpers in the unnamed namespace serve only windowsOver, and while it runs every X error is
 * ignored.
 */
#include "tests/support/WindowShot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <unistd.h>

namespace testsupport {

bool screenshotWindow(std::uint64_t windowId, plat::Frame& out)
{
    // mkstemp replaces the X's in place, so pattern then holds the created file's path; the
    // descriptor is closed at once because import writes to that path by name.
    char pattern[] = "/tmp/vh-shot-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0)
        return false;
    close(fd);
    const std::string path = pattern;
    const std::string command =
        "import -window " + std::to_string(windowId) + " -depth 8 ppm:" + path + " 2>/dev/null";
    // A failed run is only noted here: the file is still opened and removed below, so no temporary
    // file stays behind.
    const bool ran = std::system(command.c_str()) == 0;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Skips the single whitespace byte that ends a PPM header, so the read starts at the first
    // pixel byte.
    in.get();
    // Each side is bounded to 16384 before allocating, so a malformed header cannot ask for a huge
    // buffer; an unsized image gets an empty buffer and the read takes nothing.
    const bool sized = width > 0 && height > 0 && width <= 16384 && height <= 16384;
    std::vector<unsigned char> rgb(sized ? static_cast<std::size_t>(width) * height * 3 : 0);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    // Only 8-bit binary RGB (P6 with maxval 255) that has every width*height*3 bytes is accepted,
    // e.g. a 2x1 image needs exactly 6 bytes.
    const bool ok = ran && sized && magic == "P6" && maxValue == 255 &&
                    in.gcount() == static_cast<std::streamsize>(rgb.size());
    in.close();
    std::remove(path.c_str());
    if (!ok)
        return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    // Each pixel takes three consecutive bytes R, G, B, and alpha is always opaque: bytes 0x12
    // 0x34 0x56 become 0xFF123456.
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = 0xFF000000u | (static_cast<std::uint32_t>(rgb[i * 3]) << 16) |
                        (static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    return true;
}

namespace {

// The child of the root that holds the window (itself without a window
// manager); None when the window is gone.
Window topLevelOf(Display* x, Window window)
{
    const Window root = DefaultRootWindow(x);
    for (;;) {
        Window rootOfTree = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        // XQueryTree fails once the window no longer exists; the children list is fetched only
        // because the call returns it, and it is freed at once.
        if (!XQueryTree(x, window, &rootOfTree, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        // Stops at the root's direct child; a None parent means the window is the root itself,
        // which is then returned as it is.
        if (parent == root || parent == None)
            return window;
        window = parent;
    }
}

// The window's place on the screen, borders included; false when it is not
// shown or takes no pixels.
bool shownArea(Display* x, Window window, XWindowAttributes& area)
{
    if (!XGetWindowAttributes(x, window, &area) || area.map_state != IsViewable || area.c_class == InputOnly)
        return false;
    // XWindowAttributes gives width and height without the border, so twice the border is added,
    // e.g. 100x50 with border 2 becomes 104x54.
    area.width += 2 * area.border_width;
    area.height += 2 * area.border_width;
    return true;
}

bool overlap(const XWindowAttributes& a, const XWindowAttributes& b)
{
    // Half-open test on both axes: rectangles that only share an edge, such as x 0..100 and
    // 100..200, do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string described(Display* x, Window window, const XWindowAttributes& area)
{
    char* name = nullptr;
    std::ostringstream line;
    // XFetchName can succeed yet leave name null when the window has no name, so both are checked
    // before printing, and an empty title is printed then.
    line << "0x" << std::hex << window << std::dec << " \""
         << (XFetchName(x, window, &name) && name ? name : "") << "\" " << area.width << "x" << area.height << "+"
         << area.x << "+" << area.y << "\n";
    if (name)
        XFree(name);
    return line.str();
}

} // namespace

std::string windowsOver(std::uint64_t windowId)
{
    Display* x = XOpenDisplay(nullptr);
    if (!x)
        return {};
    // A window may go while it is looked at: its errors are not fatal here.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::string over;
    const Window top = topLevelOf(x, static_cast<Window>(windowId));
    XWindowAttributes mine;
    Window rootOfTree = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (top != None && shownArea(x, top, mine) &&
        XQueryTree(x, DefaultRootWindow(x), &rootOfTree, &parent, &children, &count)) {
        // The root's children come from the bottom of the stack to the top.
        bool above = false;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes other;
            if (above && shownArea(x, children[i], other) && overlap(mine, other))
                over += described(x, children[i], other);
            // Set only after the check, so the window itself is never reported: only children
            // later in the list, and thus higher in the stack, are.
            above = above || children[i] == top;
        }
    }
    if (children)
        XFree(children);
    // Flushes pending requests so their errors reach the muted handler before the old one is put
    // back.
    XSync(x, False);
    XSetErrorHandler(previous);
    XCloseDisplay(x);
    return over;
}

} // namespace testsupport
