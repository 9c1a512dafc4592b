// A saved-data key tree as the player reads saved games from it: child keys
// by name and typed values. The store file read on its own connection
// (StoreFile) answers every check; the game's own store answers only the
// save reports, which say what a commit is about to write.
#pragma once

#include "dxdriver/RegistryFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace player {

class StoreTree {
public:
    // The id of the tree's root key.
    static constexpr int64_t kRootId = 1;

    virtual ~StoreTree() = default;
    // The child key of that name, compared without regard to ASCII case.
    virtual std::optional<int64_t> child(int64_t parent, const std::string& name) = 0;
    // A text value, up to its first NUL; nothing when absent or of another type.
    virtual std::optional<std::string> text(int64_t key, const std::string& name) = 0;
    // A 4-byte integer value; nothing when absent or of another type or size.
    virtual std::optional<uint32_t> number(int64_t key, const std::string& name) = 0;

    // The key at a backslash-separated path below the root.
    std::optional<int64_t> key(const std::string& path)
    {
        std::optional<int64_t> id = kRootId;
        std::size_t start = 0;
        while (id && start <= path.size()) {
            std::size_t end = path.find('\\', start);
            if (end == std::string::npos)
                end = path.size();
            if (end > start)
                id = child(*id, path.substr(start, end - start));
            start = end + 1;
        }
        return id;
    }

protected:
    // A stored value's forms as the store writes them: text with its NUL, a
    // little-endian 32-bit integer.
    static std::optional<std::string> textOf(int type, const std::string& bytes)
    {
        if (type != dxdriver::REGISTRY_TEXT)
            return std::nullopt;
        return bytes.substr(0, bytes.find('\0'));
    }
    static std::optional<uint32_t> numberOf(int type, const std::string& bytes)
    {
        if (type != dxdriver::REGISTRY_INT32 || bytes.size() != 4)
            return std::nullopt;
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }
};

} // namespace player
