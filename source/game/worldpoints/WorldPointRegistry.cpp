/*
 * Keeps earned world points as category-to-entry maps and mirrors them to a two-level store tree.
 * load walks the category keys under "wps", decodes each name and copies the positive values. save
 * deletes that tree and rebuilds it inside nested transactions, one per key, and seals the
 * registry key only after every inner commit. Sums are made in 64 bits before clamping, so many
 * large entries cannot wrap.
 */
#include "source/game/worldpoints/WorldPointRegistry.h"

#include "engine/Engine.h"
#include "engine/PersistTransaction.h"
#include "engine/PersistKeyName.h"
#include "source/data/RestorePersisted.h"

#include <limits>
#include <vector>

namespace {

// A null parent gives a null reference, so callers can chain their checks.
RefPtr<engine::PersistKey> openChild(engine::PersistKey* parent, const std::string& name)
{
    if (!parent)
        return RefPtr<engine::PersistKey>();
    return RefPtr<engine::PersistKey>(engine::getEngine()->openChildKey(parent, name));
}

// Example: two entries of 2,000,000,000 sum to 4,000,000,000 and clamp to 2,147,483,647.
int32_t clampToInt32(int64_t sum)
{
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

int64_t sumOf(const WorldPointRegistry::Entries& entries)
{
    int64_t sum = 0;
    for (const auto& entry : entries)
        sum += entry.second;
    return sum;
}

// Writes one category's entries into its key, making the key even when there
// are none; false at the first failure.
bool writeCategory(engine::PersistKey* key, const WorldPointRegistry::Entries& entries)
{
    // Beginning the transaction makes the key.
    engine::PersistTransaction transaction(key);
    if (!transaction.started())
        return false;
    // Entry names are stored as they are, as value names; only category names are encoded.
    for (const auto& [name, points] : entries)
        if (!key->setInt(name, static_cast<uint32_t>(points)))
            return false;
    return transaction.commit();
}

} // namespace

WorldPointRegistry::WorldPointRegistry(engine::PersistKey* key, WorldPointRegistryFactory* factory)
    : VornhelmPersistedClassInstance<WorldPointRegistryFactory>(key, factory)
{
}

WorldPointRegistry::~WorldPointRegistry()
{
    categories.clear();
}

RefPtr<WorldPointRegistry> WorldPointRegistry::restore()
{
    return restorePersistedRefAs<WorldPointRegistry>(kInstanceId, WorldPointRegistryFactory::kDefaultName);
}

void WorldPointRegistry::load()
{
    // Nothing is cleared first, so a second load adds into the current maps and overwrites
    // repeated entries.
    RefPtr<engine::PersistKey> points = openChild(getPersistKey(), kChildKey);
    std::vector<std::string> keyNames;
    if (!points || !points->getChildNames(keyNames))
        return;
    for (const std::string& keyName : keyNames) {
        std::string category;
        if (!PersistKeyName::decode(keyName, category)) {
            engine::getEngine()->debugPrint("WORLD POINTS: SKIPPED THE KEY \"%s\", WHICH NAMES NO CATEGORY\n",
                                            PersistKeyName::encode(keyName).c_str());
            continue;
        }
        RefPtr<engine::PersistKey> categoryKey = openChild(points.get(), keyName);
        std::vector<std::string> entryNames;
        if (!categoryKey || !categoryKey->getValueNames(entryNames))
            continue;
        for (const std::string& entry : entryNames) {
            const auto value = static_cast<int32_t>(categoryKey->getInt(entry, 0));
            if (value > 0)
                categories[category][entry] = value;
        }
    }
}

bool WorldPointRegistry::save()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return false;
    engine::PersistTransaction transaction(key);
    // The old tree is deleted first, so a category taken out of the map leaves nothing behind; the
    // outer transaction keeps that delete from landing unless the rebuild commits.
    bool ok = transaction.started() && key->deleteChild(kChildKey, true);
    RefPtr<engine::PersistKey> points = ok ? openChild(key, kChildKey) : RefPtr<engine::PersistKey>();
    ok = ok && points;
    if (ok) {
        // The "wps" key stays even without categories.
        engine::PersistTransaction pointWrites(points.get());
        // The loop stops at the first failed category, since ok guards it.
        ok = pointWrites.started();
        for (auto it = categories.begin(); ok && it != categories.end(); ++it) {
            RefPtr<engine::PersistKey> categoryKey = openChild(points.get(), PersistKeyName::encode(it->first));
            ok = categoryKey && writeCategory(categoryKey.get(), it->second);
        }
        ok = ok && pointWrites.commit();
    }
    if (ok) {
        // Sealed after the inner commits, so the seal covers the rebuilt tree, and before the
        // outer commit, so both land together.
        key->seal();
        ok = transaction.commit();
    }
    if (!ok)
        engine::getEngine()->debugPrint("WORLD POINTS: THE SAVE FAILED; THE STORED POINTS STAY AS THEY WERE\n");
    return ok;
}

int32_t WorldPointRegistry::getTotalPoints() const
{
    // Category sums stay unclamped until the total, so only the final figure is clamped.
    int64_t sum = 0;
    for (const auto& category : categories)
        sum += sumOf(category.second);
    return clampToInt32(sum);
}

int32_t WorldPointRegistry::getCategoryPoints(const std::string& category) const
{
    const auto it = categories.find(category);
    return it == categories.end() ? 0 : clampToInt32(sumOf(it->second));
}
