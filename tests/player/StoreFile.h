// One saved-data store file read through a SQLite connection of its own,
// opened read-only: never the game's connection, which would answer with
// what the game wrote whether or not it reached the file. It sees what the
// file and its write-ahead log hold committed, as one snapshot for the
// object's life, and mirrors only the reading side of the store's layout
// (keys with their parents and case-blind names; values with a type code and
// their bytes).
#pragma once

#include "tests/player/StoreTree.h"

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace player {

class StoreFile : public StoreTree {
public:
    // Opens the file; error() says why when it cannot be read.
    explicit StoreFile(const std::string& path);
    ~StoreFile() override;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }

    std::optional<int64_t> child(int64_t parent, const std::string& name) override;
    std::optional<std::string> text(int64_t key, const std::string& name) override;
    std::optional<uint32_t> number(int64_t key, const std::string& name) override;

private:
    // The type and bytes of a value; false when it is absent or unreadable.
    bool value(int64_t key, const std::string& name, int& type, std::string& bytes);
    void failed(const char* what);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string error_;
    bool empty_ = false;  // a store not made yet: no keys at all
};

} // namespace player
