// The stored forms of the saved-data store (RegistryKey over RegistryStore):
// value type codes, which value names are the store's own, and the two values
// of the "__verify" integrity check. The check catches saved data that was
// damaged or edited outside the program; it is not a security measure.
#pragma once

#include "engine/Md5.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace dxdriver {

// Type codes of stored values; the data keeps the byte forms these types have
// always had: text with its terminating NUL, 4-byte little-endian integers,
// floats as "%g" text, byte blocks as given.
enum RegistryValueType : int {
    REGISTRY_TEXT = 1,
    REGISTRY_BINARY = 3,
    REGISTRY_INT32 = 4,
};

// The value that holds a key's digest (or the marker below).
constexpr const char* kVerifyValueName = "__verify";

// Where the digest starts instead of MD5's own initial state; fixed for good,
// since every sealed key depends on it.
constexpr engine::Md5Seed kRegistryDigestSeed = {{0xa8060595u, 0x28e534a9u, 0xb868cfd7u, 0xbde62950u}};

// A "__verify" value that begins with these six bytes exempts its key (and the
// key's "^" map sub-keys) from the check; such keys are never sealed.
constexpr unsigned char kVerifyMarker[6] = {0x51, 0x06, 0x14, 0x0d, 0xf6, 0x38};
constexpr std::size_t kVerifyMarkerSize = sizeof kVerifyMarker;

// Digest size, and the largest value the digest reads (larger ones are left out).
constexpr std::size_t kRegistryDigestSize = 16;
constexpr std::size_t kRegistryDigestValueLimit = 200000;

// Map sub-keys are named this prefix followed by the map's name.
constexpr char kMapKeyPrefix = '^';

// Names of three or more characters whose first or second character is '_'
// belong to the store and its owners' bookkeeping: they are never listed,
// digested or cleared.
inline bool isHiddenValueName(const std::string& name)
{
    return name.size() >= 3 && (name[0] == '_' || name[1] == '_');
}

} // namespace dxdriver
