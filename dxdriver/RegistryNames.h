// How the saved-data store spells its names: key paths split at
// backslashes, names cut at their first NUL and compared lower-cased, "^" map
// sub-keys, and the 4-byte little-endian form of stored integers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dxdriver {

// Names go through C strings on their way to the store.
std::string cutNameAtNul(const std::string& name);
// ASCII letters lower-cased, the whole name kept.
std::string registryLowerCase(const std::string& text);
// The non-empty parts of a backslash-separated key path.
std::vector<std::string> splitKeyPath(const std::string& path);
// The part after the last '/' or '\'.
std::string lastPathComponent(const std::string& path);
// Whether a child key is a map's sub-key ("^" and the map's name).
bool isMapKeyName(const std::string& name);
void putLittleEndian32(unsigned char out[4], uint32_t value);

} // namespace dxdriver
