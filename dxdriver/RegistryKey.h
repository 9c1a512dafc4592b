// One key of the saved-data store, the platform's engine::PersistKey: typed
// values, child keys, string and integer maps kept as "^" sub-keys, deferred
// strings, and the "__verify" integrity digest. The tree lives in a SQLite
// database per root (RegistryStore).
//
// A key starts closed and untried. Opening finds it, or finds it missing
// (then reads see nothing and the first write creates it), or fails. Names
// compare without regard to ASCII case; a name is cut at its first NUL. Root
// paths are "Software\" followed by the caller's path, split at backslashes;
// a child name is one key name, taken exactly (quotes, slashes and
// backslashes included).
#pragma once

#include "dxdriver/RegistryStore.h"
#include "engine/Object.h"
#include "engine/PersistKey.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace dxdriver {

class RegistryKey : public engine::Object, public engine::PersistKey {
public:
    RegistryKey() = default;
    ~RegistryKey() override;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // The parent must be a RegistryKey; a missing parent is created first.
    bool openChild(engine::PersistKey* parent, const std::string& name) override;
    // Root 0 is the machine's store, 1 the user's; any other root gives false.
    bool openRoot(int root, const std::string& path) override;
    bool close() override;
    // Deletes every listed value and every child key, in one transaction.
    void clear() override;
    bool getChildNames(std::vector<std::string>& out) override;
    bool deleteChild(const std::string& name, bool recursive) override;
    // Names in ascending case-folded order, hidden names left out.
    bool getValueNames(std::vector<std::string>& out) override;
    // Kept in the key object (under the lower-cased name) until the next
    // setString or seal writes it.
    bool setStringDeferred(const std::string& name, const std::string& text) override;
    bool setString(const std::string& name, const std::string& text) override;
    std::string getString(const std::string& name, const std::string& def) override;
    bool setInt(const std::string& name, uint32_t value) override;
    uint32_t getInt(const std::string& name, uint32_t def) override;
    bool setFloat(const std::string& name, float value) override;
    float getFloat(const std::string& name, float def) override;
    bool setBinary(const std::string& name, const void* data, uint32_t size) override;
    uint32_t getBinary(const std::string& name, void* buffer, uint32_t size) override;
    bool deleteValue(const std::string& name) override;
    std::string getName() override { return name_; }
    bool exists() override { return !triedOpen_ || handle_ != 0; }
    bool getStringMap(const std::string& name, std::map<std::string, std::string>& out) override;
    // Replaces the whole map in one transaction: the map is old or new, never half.
    bool setStringMap(const std::string& name, const std::map<std::string, std::string>& map) override;
    bool getIntMap(const std::string& name, std::map<std::string, int>& out) override;
    bool setIntMap(const std::string& name, const std::map<std::string, int>& map) override;
    bool getStringSet(const std::string& name, std::set<std::string>& out) override;
    bool getStringVector(const std::string& name, std::vector<std::string>& out) override;
    bool setStringSet(const std::string& name, const std::set<std::string>& items) override;
    bool setStringVector(const std::string& name, const std::vector<std::string>& items) override;
    // False for a missing key or one with deferred strings; true for a key
    // carrying the marker; otherwise the stored digest must match, and every
    // "^" sub-key must verify too.
    bool verify() override;
    // Writes the deferred strings and stores the digest of this key and of
    // every "^" sub-key, in one transaction. A value that cannot be read is
    // left out of the digest, with a line in the log.
    void seal() override;

private:
    using StoreLock = std::unique_lock<std::recursive_mutex>;

    StoreLock lockStore();
    bool isMissing() const { return triedOpen_ && handle_ == 0; }
    bool openBelow(const std::shared_ptr<RegistryStore>& store, int64_t parent,
                   const std::vector<std::string>& components, const std::string& path,
                   const std::string& name);
    bool create();
    bool writeText(const std::string& name, const std::string& text);
    bool writePending();
    bool readVerifyValue(unsigned char stored[16], uint32_t& size);
    // What a value that cannot be read does to the digest: it fails it
    // (verify), or it is left out with a line in the log (seal).
    enum class Unreadable { FAIL, LEAVE_OUT };
    bool computeDigest(const std::vector<std::string>& names, Unreadable unreadable, unsigned char out[16]);
    bool openMapKey(const std::string& mapName, RegistryKey& child);
    bool listMapEntries(RegistryKey& child, std::vector<std::string>& names);
    template <class Map, class Write>
    bool replaceMap(const std::string& name, const Map& map, Write write);
    bool sealAt(int depth);
    bool verifyAt(int depth);

    // Deferred strings by lower-cased name.
    std::map<std::string, std::string> pending_;
    std::string name_;
    bool triedOpen_ = false;
    std::shared_ptr<RegistryStore> store_;
    int64_t parentHandle_ = 0;
    std::vector<std::string> path_;
    std::string pathText_;
    int64_t handle_ = 0;
};

// The engine's openRootKey and openChildKey: a new key (reference count 0),
// opened, or null when the open fails.
engine::PersistKey* openRegistryRootKey(int root, const std::string& path);
engine::PersistKey* openRegistryChildKey(engine::PersistKey* parent, const std::string& name);

} // namespace dxdriver
