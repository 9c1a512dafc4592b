/*
 * Keeps the numbered root keys in one process-wide map and opens or creates each persisted
 * object's sub-key under them. restorePersistedInstance finds the root, derives the sub-key name
 * with persistedSubKeyName (an unusable id is replaced by a fresh hex id) and opens the key. On a
 * failed verify it copies the key aside with keepBackup before clearing it, then settles the class
 * name and the item key. deletePersistedObject uses the same naming to remove a sub-key.
 */
#include "source/data/PersistRootMap.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/PersistTransaction.h"
#include "engine/PersistKeyName.h"

#include <cinttypes>
#include <cstdio>

namespace {

const char* const kClassNameValue = "classname";
const char* const kVerifyValue = "__verify";
const char* const kTamperCountValue = "__hax0rz";
const char* const kBackupPrefix = "__backup:";

std::string newHexId()
{
    char text[32];
    // Formats the engine's new 64-bit uid as lower-case hex without leading zeros; that is 16
    // digits at most, well inside the buffer.
    std::snprintf(text, sizeof text, "%" PRIx64, engine::getEngine()->newUid());
    return text;
}

RefPtr<engine::PersistKey> openChild(engine::PersistKey* parent, const std::string& name)
{
    return RefPtr<engine::PersistKey>(engine::getEngine()->openChildKey(parent, name));
}

// Keeps a copy of a key that failed its check beside it, under the first
// free name of "__backup:" + name, ".2", ".3"...
void keepBackup(engine::PersistKey* root, engine::PersistKey* key, const std::string& name)
{
    engine::Engine* engine = engine::getEngine();
    const std::string base = kBackupPrefix + name;
    std::string backupName = base;
    RefPtr<engine::PersistKey> backup = openChild(root, backupName);
    // Tries the bare name first, then .2, .3 and so on until a name has no key; a null open ends
    // the loop and the copy is reported as failed. Example: with "__backup:x" taken, the copy goes
    // to "__backup:x.2".
    for (int n = 2; backup && backup->exists(); ++n) {
        backupName = base + "." + std::to_string(n);
        backup = openChild(root, backupName);
    }
    if (backup && key->copyTo(backup.get()))
        engine->debugPrint("Kept a copy of persisted key \"%s\" as \"%s\"\n", name.c_str(), backupName.c_str());
    else
        engine->debugPrint("FAILED TO KEEP A COPY OF PERSISTED KEY \"%s\" AS \"%s\"\n", name.c_str(),
                           backupName.c_str());
}

} // namespace

PersistRootMap& PersistRootMap::instance()
{
    static PersistRootMap map;
    return map;
}

void PersistRootMap::set(int id, engine::PersistKey* key)
{
    // old keeps the previous key counted until the function returns, so that key is released only
    // after the map no longer holds it.
    RefPtr<engine::PersistKey> old;
    auto found = roots_.find(id);
    if (found != roots_.end())
        old = found->second;
    if (key)
        roots_[id] = key;
    else if (found != roots_.end())
        roots_.erase(found);
}

engine::PersistKey* PersistRootMap::find(int id) const
{
    auto found = roots_.find(id);
    return found == roots_.end() ? nullptr : found->second.get();
}

void PersistRootMap::clear()
{
    // Swapping into a local empties the map first; the keys are released when released goes out of
    // scope.
    std::map<int, RefPtr<engine::PersistKey>> released;
    released.swap(roots_);
}

void setPersistRoot(int id, engine::PersistKey* key)
{
    PersistRootMap::instance().set(id, key);
}

std::string persistedSubKeyName(const std::string& typePrefix, const std::string& instanceId)
{
    std::string name;
    // An id that already starts with the prefix becomes the whole name if it is in encoded form
    // and is rejected otherwise; any other id gets the prefix. Example: prefix "bld" with id "7f"
    // gives "bld:" followed by the encoded "7f".
    if (instanceId.compare(0, typePrefix.size(), typePrefix) == 0 && instanceId.size() >= typePrefix.size()) {
        if (!PersistKeyName::isEncodedSubKeyName(instanceId))
            return "";
        name = instanceId;
    } else {
        name = typePrefix + ":" + PersistKeyName::encode(instanceId);
    }
    // A name that is too long is refused with an empty string, like a broken encoded one, so
    // callers test for empty.
    return name.size() > PersistKeyName::kMaxLength ? std::string() : name;
}

bool restorePersistedInstance(const std::string& instanceId, int rootId, const std::string& defaultClassName,
                              const std::string& typePrefix, const std::string& classTypeName,
                              std::string& itemKey, RefPtr<engine::PersistKey>& key)
{
    engine::PersistKey* root = PersistRootMap::instance().find(rootId);
    if (!root)
        engine::fatalError("NO PERSIST ROOT OF ID %d", rootId);
    engine::Engine* engine = engine::getEngine();

    const std::string idText = instanceId.empty() ? newHexId() : instanceId;
    std::string name = persistedSubKeyName(typePrefix, idText);
    if (name.empty()) {
        const std::string replacement = newHexId();
        engine->debugPrint("PERSISTED INSTANCE ID \"%s\" CANNOT NAME A KEY; USING THE NEW ID \"%s\"\n",
                           PersistKeyName::encode(idText).c_str(), replacement.c_str());
        name = persistedSubKeyName(typePrefix, replacement);
    }

    RefPtr<engine::PersistKey> subKey = openChild(root, name);
    if (!subKey)
        engine::fatalError("COULD NOT OPEN PERSISTED KEY \"%s\"", name.c_str());

    std::string className;
    if (subKey->exists()) {
        if (!subKey->verify()) {
            // The counter is read before the clear and written back after it, so it grows by one
            // with each failed check.
            const uint32_t failures = subKey->getInt(kTamperCountValue, 0);
            engine->debugPrint("--------------\nHASH CHECK FAILED WHILE RESTORING \"%s\"\n--------------\n",
                               instanceId.c_str());
            // The backup is taken before the clear so the copy holds the contents that failed the
            // check.
            keepBackup(root, subKey.get(), name);
            // The clear, the digest removal and the new count are committed together.
            engine::PersistTransaction transaction(subKey.get());
            subKey->clear();
            subKey->deleteValue(kVerifyValue);
            subKey->setInt(kTamperCountValue, failures + 1);
            transaction.commit();
        }
        className = subKey->getString(kClassNameValue, "");
    }
    if (className.empty())
        className = defaultClassName;
    if (className.empty())
        engine::fatalError("CANNOT CREATE CLASS WITH instid \"%s\"! DON'T KNOW WHAT CLASS TO MAKE!", idText.c_str());
    // Set on every restore, so a newly made key gets its class name too.
    subKey->setStringDeferred(kClassNameValue, className);

    key = subKey;
    itemKey = classTypeName + " / " + className;
    return !itemKey.empty();
}

bool deletePersistedObject(int rootId, const std::string& typePrefix, const std::string& name)
{
    engine::PersistKey* root = PersistRootMap::instance().find(rootId);
    const std::string subKey = persistedSubKeyName(typePrefix, name);
    // Short-circuits, so deleteChild runs only with a root set and a usable name.
    return root && !subKey.empty() && root->deleteChild(subKey, true);
}
