// The byte codes a bitmap font covers and the Unicode character each byte
// stands for in the chosen code page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class CharacterSet {
public:
    struct Entry {
        uint8_t byte;
        char32_t code;
    };

    // "ascii": bytes 32..126. "latin1": those and 128..255 as ISO 8859-1
    // (128..159 are control codes, which fonts normally leave out).
    // "cp1252": those and 128..255 as Windows-1252 (the five bytes that
    // code page leaves undefined are skipped). Throws std::invalid_argument
    // for any other name.
    static CharacterSet named(const std::string& name);

    // In ascending byte order.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace tools
