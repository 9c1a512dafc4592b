#include "tests/support/WindowShot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport {

bool screenshotWindow(std::uint64_t windowId, plat::Frame& out)
{
    char pattern[] = "/tmp/vh-shot-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0)
        return false;
    close(fd);
    const std::string path = pattern;
    const std::string command =
        "import -window " + std::to_string(windowId) + " -depth 8 ppm:" + path + " 2>/dev/null";
    const bool ran = std::system(command.c_str()) == 0;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    const bool sized = width > 0 && height > 0 && width <= 16384 && height <= 16384;
    std::vector<unsigned char> rgb(sized ? static_cast<std::size_t>(width) * height * 3 : 0);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    const bool ok = ran && sized && magic == "P6" && maxValue == 255 &&
                    in.gcount() == static_cast<std::streamsize>(rgb.size());
    in.close();
    std::remove(path.c_str());
    if (!ok)
        return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = 0xFF000000u | (static_cast<std::uint32_t>(rgb[i * 3]) << 16) |
                        (static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    return true;
}

} // namespace testsupport
