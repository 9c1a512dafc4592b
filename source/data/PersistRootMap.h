// The numbered persist roots and the restore of a persisted runtime object
// under one of them. A root is a store key set by its owner (501 the
// application, 502 the current player, 503 the game manager, 504 the game
// mode); a persisted object is a sub-key of a root's key named by its type
// prefix, ":" and its encoded instance id (PersistKeyName). The sub-key holds
// "classname" (the data class that made the object), the store's "__verify"
// digest and, after an integrity failure, the counter "__hax0rz".
//
// A key that fails its integrity check is copied whole to the sibling
// "__backup:" + its name (".2", ".3"... appended while that exists) before it
// is cleared, so that a crash between a write and the seal never loses the
// player's progress without a copy. See docs/data.md for the store rules.
// The main thread only.
#pragma once

#include "engine/PersistKey.h"
#include "engine/RefPtr.h"

#include <map>
#include <string>

constexpr int kPersistRootApp = 501;
constexpr int kPersistRootPlayer = 502;
constexpr int kPersistRootGameMgr = 503;
constexpr int kPersistRootGameMode = 504;

class PersistRootMap {
public:
    // The process's map; its keys are released at exit.
    static PersistRootMap& instance();

    // Stores the key under the id (counted, replacing); null removes the id.
    void set(int id, engine::PersistKey* key);
    // The key under the id, or null.
    engine::PersistKey* find(int id) const;
    // Releases every key (the program's end, and test fixtures).
    void clear();

private:
    std::map<int, RefPtr<engine::PersistKey>> roots_;
};

void setPersistRoot(int id, engine::PersistKey* key);

// The name of the sub-key that holds the object of that type prefix and
// instance id: the id itself when it already begins with the prefix and is
// in the encoded form, otherwise prefix ":" encoded id. Empty when the id
// cannot name a key (the encoded form broken or the name too long).
std::string persistedSubKeyName(const std::string& typePrefix, const std::string& instanceId);

// Finds or makes the object's sub-key under the root, checks its integrity
// (a failed check: the copy, then the clear, "__hax0rz" counted), and gives
// the key and the item key (class type name, " / ", the stored class name or
// the default) to make the object from. An empty instance id gets a new
// lower-case hex id; an id that cannot name a key is logged and replaced by
// one. Fatal: a root that is not set, a sub-key the store cannot open, no
// class name stored and no default. Returns true (the item key is never
// empty).
bool restorePersistedInstance(const std::string& instanceId, int rootId, const std::string& defaultClassName,
                              const std::string& typePrefix, const std::string& classTypeName,
                              std::string& itemKey, RefPtr<engine::PersistKey>& key);
