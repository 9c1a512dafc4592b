/*
 * Helpers for how the saved-data store spells names and integers: cutting a name at its first NUL,
 * lower-casing ASCII letters, splitting backslash paths into their non-empty parts, taking the
 * last path part, spotting "^" map sub-key names, and writing 32-bit integers low byte first.
 */
#include "dxdriver/RegistryNames.h"

#include "dxdriver/RegistryFormat.h"
#include "engine/StringUtil.h"

namespace dxdriver {

std::string cutNameAtNul(const std::string& name)
{
    // Building from c_str() stops at the first NUL byte, so "ab\0c" becomes "ab".
    return std::string(name.c_str());
}

std::string registryLowerCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

std::vector<std::string> splitKeyPath(const std::string& path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('\\', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty parts are dropped, so leading, doubled or trailing backslashes add nothing:
        // "\a\\b\" gives a and b, and an empty path gives no parts.
        if (!part.empty())
            out.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::string lastPathComponent(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isMapKeyName(const std::string& name)
{
    return !name.empty() && name[0] == kMapKeyPrefix;
}

void putLittleEndian32(unsigned char out[4], uint32_t value)
{
    // Byte i takes bits 8i to 8i+7, so 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace dxdriver
