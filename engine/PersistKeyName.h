// The one rule for naming store sub-keys after ids that come from callers,
// stored values and players. The store folds case and cuts names at NUL, so
// an id is encoded first: every byte outside a-z, 0-9, "_", "-" and "."
// becomes "%XX" (two capital hex digits), capitals, "%", "/", "\" and NUL
// included, and the names "." and ".." are encoded whole. Names made only of
// those bytes (hex ids, "storymode", "__rootapprestore") stay as they are.
#pragma once

#include <cstddef>
#include <string>

class PersistKeyName {
public:
    // Longer sub-key names are refused (the restore then makes a new id).
    static constexpr std::size_t kMaxLength = 200;

    static std::string encode(const std::string& id);
    // The id an encoded name stands for; false for a name that is not in the
    // encoded form (a byte that should have been escaped, a bad escape).
    static bool decode(const std::string& name, std::string& id);
    // The name is in the encoded form, ':' allowed too (a sub-key name made
    // of a type prefix, ":" and an encoded id).
    static bool isEncodedSubKeyName(const std::string& name);
    // A name that may stand as it is in a store path ("Software\<vendor>\<game>"):
    // 1 to 64 letters, digits, spaces, "-", "_" and ".", not beginning with
    // "." or a space.
    static bool isSafeStoreName(const std::string& name);
};
