/*
 * Implements engine::PersistKey over a shared RegistryStore, a tree of keys addressed by 64-bit
 * ids. A key records its parent id and path when opened and gets a non-zero handle_ only once the
 * path is found or, on the first write, built by create() in a store transaction; reads on a
 * missing key return their defaults. Strings may be deferred in pending_, which the next setString
 * or seal writes along with it. Maps live in '^'-prefixed sub-keys, sets and vectors in
 * comma-joined strings. seal writes a seeded MD5 digest of a key's visible values to '__verify'
 * and repeats it for map sub-keys; verify recomputes and compares.
 */
#include "dxdriver/RegistryKey.h"

#include "dxdriver/RegistryFormat.h"
#include "dxdriver/RegistryNames.h"
#include "engine/Engine.h"
#include "engine/Md5.h"
#include "engine/StringUtil.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dxdriver {

namespace {

// Deeper "^" chains than this only come from damaged data.
constexpr int kMaxMapDepth = 32;

// The marker in place of a digest lets hand-edited stores pass in debug
// builds only. The game never writes it, so a normal build refuses a marked
// key (which then takes the tamper path, copy kept) and its seal replaces
// the marker with a digest.
#ifdef NDEBUG
constexpr bool kAcceptVerifyMarker = false;
#else
constexpr bool kAcceptVerifyMarker = true;
#endif

// The engine's text for an errno code when a process-wide engine exists, strerror's otherwise.
std::string systemErrorText(int code)
{
    if (engine::Engine* e = engine::getEngine())
        return e->getSystemErrorText(code);
    return std::strerror(code);
}

// format carries two %s, filled with the subject (a key path or value name) and the error text;
// output goes to the engine's debugPrint, or to stderr without an engine.
void report(const char* format, const std::string& subject, const std::string& error)
{
    if (engine::Engine* e = engine::getEngine())
        e->debugPrint(format, subject.c_str(), error.c_str());
    else
        std::fprintf(stderr, format, subject.c_str(), error.c_str());
}

} // namespace

RegistryKey::~RegistryKey()
{
    // close only drops the handle, so deferred strings that no setString or seal has written are
    // lost with the key.
    close();
}

RegistryKey::StoreLock RegistryKey::lockStore()
{
    return store_ ? store_->lock() : StoreLock();
}

// --- opening, creating, closing ----------------------------------------------

bool RegistryKey::openBelow(const std::shared_ptr<RegistryStore>& store, int64_t parent,
                            const std::vector<std::string>& components, const std::string& path,
                            const std::string& name)
{
    // Each key opens at most once: a second open fails even if the first one failed, until close
    // clears triedOpen_.
    if (handle_ != 0 || triedOpen_)
        return false;
    // The target is recorded before the lookup so that a key left missing still knows where create
    // must build it.
    store_ = store;
    parentHandle_ = parent;
    path_ = components;
    pathText_ = path;
    name_ = name;
    triedOpen_ = true;

    StoreLock guard = lockStore();
    int64_t id = parent;
    for (const std::string& component : components) {
        // findChild writes the found id back into id, so each component is looked up below the
        // previous one.
        switch (store_->findChild(id, component, id)) {
        case RegistryStore::Found::YES:
            break;
        case RegistryStore::Found::NO:
            return true; // missing: the first write creates it
        case RegistryStore::Found::FAILED:
            report("Failed to open registry key %s.  %s\n", pathText_, store_->errorText());
            return false;
        }
    }
    // With no components, as openChild gives for an empty name, the key takes the parent's own id.
    handle_ = id;
    return true;
}

bool RegistryKey::create()
{
    if (handle_ != 0)
        return true;
    if (!store_) {
        // A key that was never opened has no store to create in and reports EBADF's text.
        report("Failed to open registry key %s.  %s\n", pathText_, systemErrorText(EBADF));
        return false;
    }
    StoreLock guard = lockStore();
    RegistryStore::Transaction transaction(*store_);
    int64_t id = parentHandle_;
    bool ok = transaction.started();
    // Each createChild starts from the id the previous one returned and the first failure stops
    // the loop; a failed commit is rolled back like a failed step.
    for (std::size_t i = 0; ok && i < path_.size(); ++i)
        ok = store_->createChild(id, path_[i], id);
    if (ok)
        ok = transaction.commit();
    if (!ok) {
        transaction.rollback();
        report("Failed to open registry key %s.  %s\n", pathText_, store_->errorText());
        return false;
    }
    handle_ = id;
    return true;
}

bool RegistryKey::openRoot(int root, const std::string& path)
{
    if (handle_ != 0 || triedOpen_)
        return false;
    if (root != RegistryStore::ROOT_MACHINE && root != RegistryStore::ROOT_USER)
        return false;
    // The path is cut at its first NUL and placed under Software, so Game\Saves becomes
    // Software\Game\Saves, split by splitKeyPath, with its last component as the key's name.
    const std::string fullPath = "Software\\" + cutNameAtNul(path);
    std::string error;
    std::shared_ptr<RegistryStore> store = RegistryStore::forRoot(root, error);
    if (!store) {
        report("Failed to open registry key %s.  %s\n", fullPath, error);
        return false;
    }
    return openBelow(store, RegistryStore::TREE_ROOT_ID, splitKeyPath(fullPath), fullPath,
                     lastPathComponent(fullPath));
}

bool RegistryKey::openChild(engine::PersistKey* parent, const std::string& name)
{
    auto* parentKey = dynamic_cast<RegistryKey*>(parent);
    if (!parentKey || handle_ != 0 || triedOpen_)
        return false;
    // A missing parent is created first so the child has a real parent id; if that fails its
    // handle stays 0 and the child is refused.
    if (parentKey->isMissing())
        parentKey->create();
    if (parentKey->handle_ == 0)
        return false;
    const std::string childName = cutNameAtNul(name);
    std::vector<std::string> components;
    if (!childName.empty())
        components.push_back(childName);
    // The child shares the parent's store; an empty name gives no components, so the child opens
    // the parent's own node.
    return openBelow(parentKey->store_, parentKey->handle_, components, childName, childName);
}

bool RegistryKey::close()
{
    // Clears triedOpen_ even without a handle, which lets a key whose open failed or found nothing
    // be opened again; pending_ is kept.
    triedOpen_ = false;
    if (handle_ == 0)
        return false;
    handle_ = 0;
    return true;
}

// --- values -------------------------------------------------------------------

bool RegistryKey::writeText(const std::string& name, const std::string& text)
{
    // The stored form is the text up to its first NUL, and the NUL.
    const std::string stored = cutNameAtNul(text);
    // The text a, b, NUL, c, d is stored as three bytes: a, b and the terminator c_str supplies.
    // writeText neither locks nor creates; its callers do both.
    if (!store_->writeValue(handle_, name, REGISTRY_TEXT, stored.c_str(), stored.size() + 1)) {
        report("Failed to set registry value %s.  %s\n", name, store_->errorText());
        return false;
    }
    return true;
}

bool RegistryKey::writePending()
{
    // Pending names are already lower-cased, so values land under those names; the first failure
    // stops the loop and leaves pending_ to the caller.
    for (const auto& [name, text] : pending_)
        if (!writeText(name, text))
            return false;
    return true;
}

bool RegistryKey::setStringDeferred(const std::string& name, const std::string& text)
{
    // Touches no store, so it works on a missing or unopened key; names that registryLowerCase
    // maps alike share one entry, the later text winning.
    pending_[registryLowerCase(cutNameAtNul(name))] = text;
    return true;
}

bool RegistryKey::setString(const std::string& name, const std::string& text)
{
    StoreLock guard = lockStore();
    if (!create())
        return false;
    const std::string valueName = cutNameAtNul(name);
    // Snapshot restored if the transaction fails, the entry erased next included.
    const auto saved = pending_;
    // This write is newer than a deferred one under the same name.
    pending_.erase(registryLowerCase(valueName));
    if (pending_.empty())
        return writeText(valueName, text);

    // The value and the deferred strings land together or not at all.
    RegistryStore::Transaction transaction(*store_);
    bool ok = transaction.started();
    if (!ok)
        report("Failed to set registry value %s.  %s\n", valueName, store_->errorText());
    // The value is written before the deferred strings, and the chain stops at the first failure.
    ok = ok && writeText(valueName, text) && writePending();
    if (ok && !transaction.commit()) {
        report("Failed to set registry value %s.  %s\n", valueName, store_->errorText());
        ok = false;
    }
    if (!ok) {
        transaction.rollback();
        pending_ = saved;
        return false;
    }
    // Deferred strings leave pending_ only once committed.
    pending_.clear();
    return true;
}

std::string RegistryKey::getString(const std::string& name, const std::string& def)
{
    const std::string valueName = cutNameAtNul(name);
    // A deferred value wins over the store and is found even while the key is missing or unopened.
    const auto deferred = pending_.find(registryLowerCase(valueName));
    if (deferred != pending_.end())
        return deferred->second;
    if (handle_ == 0)
        return def;
    StoreLock guard = lockStore();
    RegistryStore::Value value;
    if (store_->readValue(handle_, valueName, value) != RegistryStore::Found::YES || value.type != REGISTRY_TEXT)
        return def;
    const auto* bytes = reinterpret_cast<const char*>(value.data.data());
    std::size_t length = 0;
    // Text ends at the first NUL or at the data's end, so a value stored without its terminator
    // still reads whole.
    while (length < value.data.size() && bytes[length] != '\0')
        ++length;
    return std::string(bytes, length);
}

bool RegistryKey::setInt(const std::string& name, uint32_t value)
{
    StoreLock guard = lockStore();
    if (!create())
        return false;
    unsigned char bytes[4];
    // Little-endian: 0x01020304 is stored as 04 03 02 01, and getInt accepts only exactly four
    // bytes of this type.
    putLittleEndian32(bytes, value);
    return store_->writeValue(handle_, cutNameAtNul(name), REGISTRY_INT32, bytes, sizeof bytes);
}

uint32_t RegistryKey::getInt(const std::string& name, uint32_t def)
{
    if (handle_ == 0)
        return def;
    StoreLock guard = lockStore();
    RegistryStore::Value value;
    if (store_->readValue(handle_, cutNameAtNul(name), value) != RegistryStore::Found::YES ||
        value.type != REGISTRY_INT32 || value.data.size() != 4)
        return def;
    return static_cast<uint32_t>(value.data[0]) | static_cast<uint32_t>(value.data[1]) << 8 |
           static_cast<uint32_t>(value.data[2]) << 16 | static_cast<uint32_t>(value.data[3]) << 24;
}

bool RegistryKey::setFloat(const std::string& name, float value)
{
    char text[64];
    // %g keeps six significant digits, so 3.14159265 is stored as 3.14159 and reads back with that
    // precision.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return setString(name, text);
}

float RegistryKey::getFloat(const std::string& name, float def)
{
    const std::string text = getString(name, std::string());
    // An empty or missing string gives def; text atof cannot parse gives 0 rather than def.
    if (text.empty())
        return def;
    return static_cast<float>(std::atof(text.c_str()));
}

bool RegistryKey::setBinary(const std::string& name, const void* data, uint32_t size)
{
    // Null data is allowed only with size 0, which stores an empty value.
    if (!data && size > 0)
        return false;
    StoreLock guard = lockStore();
    if (!create())
        return false;
    return store_->writeValue(handle_, cutNameAtNul(name), REGISTRY_BINARY, data, size);
}

uint32_t RegistryKey::getBinary(const std::string& name, void* buffer, uint32_t size)
{
    if (handle_ == 0)
        return 0;
    StoreLock guard = lockStore();
    RegistryStore::Value value;
    // A null buffer or zero size asks for the value's size alone and passes 0 as the read limit.
    const bool sizeOnly = !buffer || size == 0;
    if (store_->readValue(handle_, cutNameAtNul(name), value, sizeOnly ? 0 : size) != RegistryStore::Found::YES ||
        value.type != REGISTRY_BINARY || value.size > UINT32_MAX)
        return 0;
    if (sizeOnly)
        return static_cast<uint32_t>(value.size);
    // A buffer too small gives 0, which callers cannot tell from a missing or empty value.
    if (value.size > size)
        return 0;
    if (value.size > 0)
        std::memcpy(buffer, value.data.data(), value.size);
    return static_cast<uint32_t>(value.size);
}

bool RegistryKey::deleteValue(const std::string& name)
{
    if (handle_ == 0)
        return false;
    StoreLock guard = lockStore();
    const std::string valueName = cutNameAtNul(name);
    switch (store_->deleteValue(handle_, valueName)) {
    case RegistryStore::Found::YES:
        return true;
    case RegistryStore::Found::NO:
        report("Failed to delete registry value %s.  %s\n", valueName, systemErrorText(ENOENT));
        return false;
    case RegistryStore::Found::FAILED:
        break;
    }
    report("Failed to delete registry value %s.  %s\n", valueName, store_->errorText());
    return false;
}

// --- child keys --------------------------------------------------------------

bool RegistryKey::getChildNames(std::vector<std::string>& out)
{
    // A missing key lists nothing and succeeds; names are appended to out without clearing it.
    if (handle_ == 0)
        return true;
    StoreLock guard = lockStore();
    return store_->listChildren(handle_, out);
}

bool RegistryKey::getValueNames(std::vector<std::string>& out)
{
    if (handle_ == 0)
        return true;
    StoreLock guard = lockStore();
    std::vector<std::string> names;
    const bool ok = store_->listValues(handle_, names);
    // Hidden names, the digest among them, are dropped after listing; the names gathered are
    // appended whatever ok says.
    for (std::string& name : names)
        if (!isHiddenValueName(name))
            out.push_back(std::move(name));
    return ok;
}

bool RegistryKey::deleteChild(const std::string& name, bool recursive)
{
    if (handle_ == 0)
        return false;
    StoreLock guard = lockStore();
    const std::string childName = cutNameAtNul(name);
    int64_t child = 0;
    switch (store_->findChild(handle_, childName, child)) {
    case RegistryStore::Found::NO:
        return true;
    case RegistryStore::Found::FAILED:
        report("Failed to delete subkey %s.  %s\n", childName, store_->errorText());
        return false;
    case RegistryStore::Found::YES:
        break;
    }
    // Without recursive, a child with children of its own is refused with ENOTEMPTY's text; a
    // failed check reports the store's error.
    if (!recursive) {
        const RegistryStore::Found below = store_->hasChildren(child);
        if (below != RegistryStore::Found::NO) {
            report("Failed to delete subkey %s.  %s\n", childName,
                   below == RegistryStore::Found::YES ? systemErrorText(ENOTEMPTY) : store_->errorText());
            return false;
        }
    }
    if (!store_->deleteTree(child)) {
        report("Failed to delete subkey %s.  %s\n", childName, store_->errorText());
        return false;
    }
    return true;
}

void RegistryKey::clear()
{
    if (handle_ == 0)
        return;
    StoreLock guard = lockStore();
    RegistryStore::Transaction transaction(*store_);
    if (!transaction.started()) {
        report("Failed to delete subkey %s.  %s\n", pathText_, store_->errorText());
        return;
    }
    // Hidden values, '__verify' included, are not listed and so survive; every child key, map keys
    // among them, is deleted with all below it. Any failure returns before the commit.
    std::vector<std::string> values;
    if (!getValueNames(values))
        return;
    for (const std::string& value : values)
        if (!deleteValue(value))
            return;
    RegistryStore::faultPoint("clear");
    std::vector<std::string> children;
    if (!getChildNames(children))
        return;
    for (const std::string& child : children)
        if (!deleteChild(child, true))
            return;
    if (!transaction.commit())
        report("Failed to delete subkey %s.  %s\n", pathText_, store_->errorText());
}

// --- maps, sets and vectors ---------------------------------------------------

bool RegistryKey::openMapKey(const std::string& mapName, RegistryKey& child)
{
    // The map 'items' lives in the sub-key '^items' below this key; the child may stay missing
    // with handle 0.
    const std::string childName = kMapKeyPrefix + cutNameAtNul(mapName);
    return child.openBelow(store_, handle_, {childName}, childName, childName);
}

bool RegistryKey::listMapEntries(RegistryKey& child, std::vector<std::string>& names)
{
    // Every entry comes back, whatever its name; only the map key's own
    // digest is not an entry.
    std::vector<std::string> all;
    if (!store_->listValues(child.handle_, all))
        return false;
    for (std::string& name : all)
        if (registryLowerCase(name) != kVerifyValueName)
            names.push_back(std::move(name));
    return true;
}

bool RegistryKey::getStringMap(const std::string& name, std::map<std::string, std::string>& out)
{
    if (handle_ == 0)
        return false;
    StoreLock guard = lockStore();
    RegistryKey child;
    std::vector<std::string> entries;
    // A map whose key is missing gives false and leaves out as it was; otherwise entries are
    // merged into out, replacing only the same names.
    if (!openMapKey(name, child) || child.handle_ == 0 || !listMapEntries(child, entries))
        return false;
    for (const std::string& entry : entries)
        out[entry] = child.getString(entry, std::string());
    return true;
}

bool RegistryKey::getIntMap(const std::string& name, std::map<std::string, int>& out)
{
    if (handle_ == 0)
        return false;
    StoreLock guard = lockStore();
    RegistryKey child;
    std::vector<std::string> entries;
    if (!openMapKey(name, child) || child.handle_ == 0 || !listMapEntries(child, entries))
        return false;
    for (const std::string& entry : entries)
        out[entry] = static_cast<int>(child.getInt(entry, 0));
    return true;
}

template <class Map, class Write>
bool RegistryKey::replaceMap(const std::string& name, const Map& map, Write write)
{
    StoreLock guard = lockStore();
    if (!create())
        return false;
    const std::string childName = kMapKeyPrefix + cutNameAtNul(name);
    RegistryStore::Transaction transaction(*store_);
    if (!transaction.started()) {
        report("Failed to set registry value %s.  %s\n", childName, store_->errorText());
        return false;
    }
    // The old map sub-key goes first with everything below it, so entries absent from map do not
    // survive; an empty map leaves no sub-key, and getStringMap then answers false.
    if (!deleteChild(childName, true))
        return false;
    RegistryKey child;
    // After the delete the map key must be missing; a handle here means the old one is still
    // there.
    if (!openMapKey(name, child) || child.handle_ != 0)
        return false;
    RegistryStore::faultPoint("map-write");
    for (const auto& [entry, value] : map) {
        // The first write creates the map sub-key through the child's own create; any failure
        // returns before the commit.
        if (!write(child, entry, value))
            return false;
        RegistryStore::faultPoint("map-entry");
    }
    if (!transaction.commit()) {
        report("Failed to set registry value %s.  %s\n", childName, store_->errorText());
        return false;
    }
    return true;
}

bool RegistryKey::setStringMap(const std::string& name, const std::map<std::string, std::string>& map)
{
    return replaceMap(name, map, [](RegistryKey& child, const std::string& entry, const std::string& value) {
        return child.setString(entry, value);
    });
}

bool RegistryKey::setIntMap(const std::string& name, const std::map<std::string, int>& map)
{
    return replaceMap(name, map, [](RegistryKey& child, const std::string& entry, int value) {
        // The cast to uint32_t stores -1 as 0xFFFFFFFF; getIntMap casts it back to int.
        return child.setInt(entry, static_cast<uint32_t>(value));
    });
}

bool RegistryKey::getStringSet(const std::string& name, std::set<std::string>& out)
{
    const std::string text = getString(name, std::string());
    std::vector<std::string> items;
    // The items are merged into out; false means the stored text was empty or missing, which is
    // also what an empty set was saved as.
    splitCommaList(text, items);
    out.insert(items.begin(), items.end());
    return !text.empty();
}

bool RegistryKey::getStringVector(const std::string& name, std::vector<std::string>& out)
{
    const std::string text = getString(name, std::string());
    splitCommaList(text, out);
    return !text.empty();
}

namespace {

template <class Items>
std::string joinWithCommas(const Items& items)
{
    std::string text;
    bool first = true;
    // Items are joined in iteration order with no escaping: the set {'b','a'} gives 'a,b', and
    // nothing in the text marks an item's own comma apart from a separator.
    for (const std::string& item : items) {
        if (!first)
            text += ',';
        text += item;
        first = false;
    }
    return text;
}

} // namespace

bool RegistryKey::setStringSet(const std::string& name, const std::set<std::string>& items)
{
    return setString(name, joinWithCommas(items));
}

bool RegistryKey::setStringVector(const std::string& name, const std::vector<std::string>& items)
{
    return setString(name, joinWithCommas(items));
}

// --- the integrity digest -------------------------------------------------------

bool RegistryKey::readVerifyValue(unsigned char stored[16], uint32_t& size)
{
    // Zeroed first so a short value compares against zeros; getBinary gives 0 for a value over 16
    // bytes, and size feeds verifyAt's exact-size check. True only for the marker.
    std::memset(stored, 0, kRegistryDigestSize);
    size = getBinary(kVerifyValueName, stored, kRegistryDigestSize);
    return size >= kVerifyMarkerSize && std::memcmp(stored, kVerifyMarker, kVerifyMarkerSize) == 0;
}

bool RegistryKey::computeDigest(const std::vector<std::string>& names, Unreadable unreadable, unsigned char out[16])
{
    engine::Md5Context context;
    engine::md5Init(context, kRegistryDigestSeed);
    unsigned char count[4];
    // The name count goes in first as four little-endian bytes, then the bytes of each value in
    // the order names gives; names and types themselves are not digested.
    putLittleEndian32(count, static_cast<uint32_t>(names.size()));
    engine::md5Update(context, count, sizeof count);
    for (const std::string& name : names) {
        RegistryStore::Value value;
        const RegistryStore::Found found = store_->readValue(handle_, name, value, kRegistryDigestValueLimit);
        if (found != RegistryStore::Found::YES) {
            if (unreadable == Unreadable::FAIL)
                return false;
            // One damaged value must not cost the key its seal (and the
            // deferred strings written with it): it stays counted but unread,
            // and the next verify of the key fails on it.
            report("Registry value %s cannot be read and is left out of the digest.  %s\n",
                   pathText_ + "\\" + name,
                   found == RegistryStore::Found::NO ? systemErrorText(ENOENT) : store_->errorText());
            continue;
        }
        // Empty values and values over kRegistryDigestValueLimit add nothing but still count: for
        // names {a, b} with a empty, the digest covers the count 2 and b's bytes.
        if (value.size > kRegistryDigestValueLimit || value.size == 0)
            continue;
        engine::md5Update(context, value.data.data(), value.size);
    }
    engine::md5Final(context);
    std::memcpy(out, context.digest, kRegistryDigestSize);
    return true;
}

bool RegistryKey::sealAt(int depth)
{
    StoreLock guard = lockStore();
    if (!create())
        return false;
    RegistryStore::Transaction transaction(*store_);
    if (!transaction.started()) {
        report("Failed to set registry value %s.  %s\n", kVerifyValueName, store_->errorText());
        return false;
    }
    // Deferred strings are written first, inside the transaction, so they are among the digested
    // values.
    if (!writePending())
        return false;
    unsigned char stored[kRegistryDigestSize];
    uint32_t storedSize = 0;
    // In release builds the digest is always recomputed, a marked key included; in debug builds a
    // marked key keeps its marker and its map sub-keys are not sealed.
    if (!readVerifyValue(stored, storedSize) || !kAcceptVerifyMarker) {
        std::vector<std::string> names;
        unsigned char digest[kRegistryDigestSize];
        // A key with no visible values gets no digest written, and verify skips the comparison for
        // such a key.
        if (!getValueNames(names) || (!names.empty() && !computeDigest(names, Unreadable::LEAVE_OUT, digest)) ||
            (!names.empty() && !store_->writeValue(handle_, kVerifyValueName, REGISTRY_BINARY, digest, sizeof digest))) {
            report("Failed to set registry value %s.  %s\n", kVerifyValueName, store_->errorText());
            return false;
        }
        RegistryStore::faultPoint("seal");
        std::vector<std::string> children;
        if (!getChildNames(children)) {
            report("Failed to set registry value %s.  %s\n", kVerifyValueName, store_->errorText());
            return false;
        }
        for (const std::string& childName : children) {
            // Only children isMapKeyName accepts are sealed, each in its own nested call; at depth
            // 32 the recursion stops, and verify refuses anything deeper.
            if (!isMapKeyName(childName) || depth >= kMaxMapDepth)
                continue;
            RegistryKey child;
            if (!child.openBelow(store_, handle_, {childName}, childName, childName) || !child.sealAt(depth + 1))
                return false;
        }
    }
    if (!transaction.commit()) {
        report("Failed to set registry value %s.  %s\n", kVerifyValueName, store_->errorText());
        return false;
    }
    pending_.clear();
    return true;
}

void RegistryKey::seal()
{
    sealAt(0);
}

bool RegistryKey::verifyAt(int depth)
{
    // A missing key, unwritten deferred strings or a chain deeper than kMaxMapDepth fail at once,
    // so verify after setStringDeferred fails until seal or setString writes them.
    if (handle_ == 0 || !pending_.empty() || depth > kMaxMapDepth)
        return false;
    StoreLock guard = lockStore();
    unsigned char stored[kRegistryDigestSize];
    uint32_t storedSize = 0;
    // A marked key passes only in debug builds, without checking its map sub-keys.
    if (readVerifyValue(stored, storedSize))
        return kAcceptVerifyMarker;
    std::vector<std::string> names;
    if (!getValueNames(names))
        return false;
    if (!names.empty()) {
        unsigned char digest[kRegistryDigestSize];
        // The stored digest must be exactly 16 bytes, and here any unreadable value fails rather
        // than being left out.
        if (storedSize != kRegistryDigestSize || !computeDigest(names, Unreadable::FAIL, digest) ||
            std::memcmp(digest, stored, kRegistryDigestSize) != 0)
            return false;
    }
    std::vector<std::string> children;
    if (!getChildNames(children))
        return false;
    for (const std::string& childName : children) {
        if (!isMapKeyName(childName))
            continue;
        RegistryKey child;
        if (!child.openBelow(store_, handle_, {childName}, childName, childName) || !child.verifyAt(depth + 1))
            return false;
    }
    return true;
}

bool RegistryKey::verify()
{
    return verifyAt(0);
}

// --- copies and transactions ---------------------------------------------------

bool RegistryKey::copyTree(int64_t from, int64_t to, int depth)
{
    if (depth > kMaxMapDepth * 4)
        return false;
    std::vector<std::string> values;
    if (!store_->listValues(from, values))
        return false;
    for (const std::string& name : values) {
        RegistryStore::Value value;
        // Every value is copied, hidden ones such as '__verify' included, since listValues is not
        // filtered here.
        if (store_->readValue(from, name, value) != RegistryStore::Found::YES ||
            !store_->writeValue(to, name, value.type, value.data.data(), value.size))
            return false;
    }
    std::vector<std::string> children;
    if (!store_->listChildren(from, children))
        return false;
    for (const std::string& name : children) {
        int64_t source = 0;
        int64_t copy = 0;
        if (store_->findChild(from, name, source) != RegistryStore::Found::YES)
            return false;
        // When the target lies inside the source, as when copying a key into its own child, the
        // target appears among the children; skipping it keeps the copy from descending into
        // itself.
        if (source == to)
            continue;
        if (!store_->createChild(to, name, copy) || !copyTree(source, copy, depth + 1))
            return false;
    }
    return true;
}

bool RegistryKey::copyTo(engine::PersistKey* target)
{
    auto* copy = dynamic_cast<RegistryKey*>(target);
    // Source and target must be different key objects on the same store and the source must exist;
    // the target is created, and its own values and children are not removed first.
    if (!copy || copy == this || handle_ == 0 || copy->store_ != store_)
        return false;
    StoreLock guard = lockStore();
    RegistryStore::Transaction transaction(*store_);
    bool ok = transaction.started() && copy->create() && copyTree(handle_, copy->handle_, 0);
    RegistryStore::faultPoint("copy");
    ok = ok && transaction.commit();
    if (!ok) {
        transaction.rollback();
        report("Failed to copy registry key %s.  %s\n", pathText_, store_->errorText());
    }
    return ok;
}

bool RegistryKey::beginTransaction()
{
    StoreLock guard = lockStore();
    if (!create())
        return false;
    // Transactions stack: commitTransaction and rollbackTransaction act on the newest one. The
    // lock guard ends with this call while the transaction lives on in transactions_.
    auto transaction = std::make_unique<RegistryStore::Transaction>(*store_);
    if (!transaction->started()) {
        report("Failed to begin a transaction on registry key %s.  %s\n", pathText_, store_->errorText());
        return false;
    }
    transactions_.push_back(std::move(transaction));
    return true;
}

bool RegistryKey::commitTransaction()
{
    if (transactions_.empty())
        return false;
    std::unique_ptr<RegistryStore::Transaction> transaction = std::move(transactions_.back());
    transactions_.pop_back();
    if (transaction->commit())
        return true;
    report("Failed to commit registry key %s.  %s\n", pathText_, store_->errorText());
    transaction->rollback();
    return false;
}

void RegistryKey::rollbackTransaction()
{
    if (transactions_.empty())
        return;
    std::unique_ptr<RegistryStore::Transaction> transaction = std::move(transactions_.back());
    transactions_.pop_back();
    transaction->rollback();
}

// --- the engine's entry points ----------------------------------------------------

engine::PersistKey* openRegistryRootKey(int root, const std::string& path)
{
    // The caller owns the returned key; nullptr means the open failed, while a path that does not
    // exist yet still gives a key, missing until its first write.
    auto* key = new RegistryKey;
    if (!key->openRoot(root, path)) {
        delete key;
        return nullptr;
    }
    return key;
}

engine::PersistKey* openRegistryChildKey(engine::PersistKey* parent, const std::string& name)
{
    auto* key = new RegistryKey;
    if (!key->openChild(parent, name)) {
        delete key;
        return nullptr;
    }
    return key;
}

} // namespace dxdriver
