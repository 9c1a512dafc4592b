/*
 * Builds the byte-to-Unicode table for a named code page: printable ASCII for every set, then for
 * latin1 each byte from 128 up mapped to the same code point, and for cp1252 bytes below 160
 * remapped through a table whose zero entries drop the byte.
 */
#include "tools/fontgen/CharacterSet.h"

#include <stdexcept>

namespace tools {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the undefined ones.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

CharacterSet CharacterSet::named(const std::string& name)
{
    if (name != "ascii" && name != "latin1" && name != "cp1252")
        throw std::invalid_argument("unknown character set '" + name +
                                    "' (use ascii, latin1 or cp1252)");
    CharacterSet set;
    for (int b = 32; b <= 126; ++b)
        set.entries_.push_back({static_cast<uint8_t>(b), static_cast<char32_t>(b)});
    if (name == "ascii")
        return set;
    // Byte 127 is never included, and pushing bytes in rising order keeps entries() ascending.
    for (int b = 128; b <= 255; ++b) {
        char32_t code = static_cast<char32_t>(b);
        if (name == "cp1252" && b < 160) {
            code = kCp1252High[b - 128];
            if (code == 0)
                continue;
        }
        set.entries_.push_back({static_cast<uint8_t>(b), code});
    }
    return set;
}

} // namespace tools
