// The ways a store file is found damaged, as a failing disk or a crash leaves
// it, for the tests of what the game does with such a file: each takes the
// bytes of a good store file (closed, its log written into it) and gives
// those of the damaged one. Header-only.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

struct StoreDamage {
    const char* name;
    std::string (*damage)(const std::string& store);
};

// A store's page, and the bytes of its file's header.
constexpr std::size_t kStorePageSize = 4096;
constexpr std::size_t kStoreHeaderSize = 100;

// A run of garbled bytes over the given part of the file, the same every time.
inline std::string garbleStoreBytes(std::string bytes, std::size_t from, std::size_t to)
{
    std::mt19937 random(20240611);
    for (std::size_t i = from; i < to && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random());
    return bytes;
}

// The header and the first page intact, every page after it garbled: the
// file still says it is a database.
inline std::string garbleStorePages(const std::string& store)
{
    return garbleStoreBytes(store, kStorePageSize, store.size());
}

// The file's header garbled: it no longer says it is a database.
inline std::string garbleStoreHeader(const std::string& store)
{
    return garbleStoreBytes(store, 0, kStoreHeaderSize);
}

// Another program's file where the store was.
inline std::string foreignFileForStore(const std::string&)
{
    return "# settings of another program\nwindow=800x600\nvolume=7\n";
}

inline const std::vector<StoreDamage>& storeDamages()
{
    static const std::vector<StoreDamage> damages = {
        {"GarbledPages", &garbleStorePages},
        {"GarbledHeader", &garbleStoreHeader},
        {"ForeignFile", &foreignFileForStore},
    };
    return damages;
}

} // namespace testsupport
