/*
 * Keeps each set's items in a sorted map under normalised keys. A lookup searches the set itself,
 * then walks on through nextInLookup, which follows own parent links and, where a set has none,
 * jumps once to the dataset stack's top. Each search takes only the lock of the set it is reading,
 * so locks of two sets are never held together. A hit adds the key to the holding set's used
 * marks, which the verbose destructor's report checks against the table.
 */
#include "source/data/DataSet.h"

#include "engine/Engine.h"
#include "engine/StringUtil.h"
#include "source/data/DataSetStack.h"

#include <utility>

namespace {

using Lock = std::lock_guard<std::mutex>;

// An empty substring is found at position 0 of any key, so an empty first matches every key; with
// first "unit" and second empty, "unit.archer" matches.
bool matches(const std::string& key, const std::string& first, const std::string& second)
{
    return key.find(first) != std::string::npos && (second.empty() || key.find(second) != std::string::npos);
}

} // namespace

DataSet::DataSet(const std::string& name, bool verbose)
    : theme_(new VornhelmTheme), name_(name), verbose_(verbose)
{
}

DataSet::~DataSet()
{
    if (verbose_ && engine::getEngine())
        writeReport();
}

void DataSet::writeReport()
{
    engine::Engine& engine = *engine::getEngine();
    engine.debugPrint("\nFreeing DataSet: \"%s\" -----------------\n", name_.c_str());
    engine.debugPrint("Unused Entries:\n");
    for (const auto& entry : items_)
        if (!usedKeys_.count(entry.first))
            engine.debugPrint("%s\n", entry.first.c_str());
    theme_->reportUnused();
    engine.debugPrint("--- \n");
    parent_.reset();
    theme_.reset();
    items_.clear();
    usedKeys_.clear();
    engine.debugPrint("Freed %2.2fKbytes of memory (%2.2fMB => %2.2fMB)\n", 0.0, 0.0, 0.0);
    engine.debugPrint("Finished Freeing DataSet-----------------\n\n");
}

std::string DataSet::normaliseKey(const std::string& key)
{
    std::string normalised;
    trimCopy(key, normalised);
    toLowerInPlace(normalised);
    return normalised;
}

bool DataSet::addItem(const std::string& key, IBaseDataItem* item)
{
    const std::string normalised = normaliseKey(key);
    // Holds the replaced item until after the lock is dropped, so its release runs outside the
    // set's lock.
    RefPtr<IBaseDataItem> replaced;
    {
        Lock lock(lock_);
        RefPtr<IBaseDataItem>& slot = items_[normalised];
        replaced = slot;
        slot = item;
    }
    return true;
}

// Expects a key that is already normalised; the callers normalise once and then call this on each
// set of the walk.
bool DataSet::findOwnItem(const std::string& key, IBaseDataItem*& item)
{
    Lock lock(lock_);
    auto it = items_.find(key);
    if (it == items_.end())
        return false;
    usedKeys_.insert(key);
    item = it->second.get();
    return true;
}

IBaseDataItem* DataSet::findItem(const std::string& key)
{
    const std::string normalised = normaliseKey(key);
    IBaseDataItem* item = nullptr;
    if (findOwnItem(normalised, item))
        return item;
    // The walk holds each set it moves on to, so a set that another thread
    // takes off the stack meanwhile stays alive until the walk has left it.
    bool fellBack = false;
    for (RefPtr<DataSet> set = nextInLookup(this, fellBack); set; set = nextInLookup(set.get(), fellBack))
        if (set->findOwnItem(normalised, item))
            return item;
    return nullptr;
}

void DataSet::findOwnItems(std::set<IBaseDataItem*>& out, const std::string& first, const std::string& second)
{
    Lock lock(lock_);
    for (const auto& entry : items_) {
        if (!matches(entry.first, first, second))
            continue;
        usedKeys_.insert(entry.first);
        out.insert(entry.second.get());
    }
}

void DataSet::addItemsOf(const DataSet& other)
{
    if (&other == this)
        return;
    // The other set's table is copied under its own lock alone and then written in under this
    // set's lock, so the two locks are never held together.
    std::map<std::string, RefPtr<IBaseDataItem>> items;
    {
        Lock lock(other.lock_);
        items = other.items_;
    }
    Lock lock(lock_);
    for (auto& entry : items)
        items_[entry.first] = std::move(entry.second);
}

int DataSet::findItems(std::set<IBaseDataItem*>& out, const std::string& first, const std::string& second)
{
    const std::string normalisedFirst = normaliseKey(first);
    const std::string normalisedSecond = normaliseKey(second);
    // Counts how much out grows, so an item already in out, or reached again under a second key,
    // adds nothing to the result.
    const std::size_t before = out.size();
    findOwnItems(out, normalisedFirst, normalisedSecond);
    bool fellBack = false;
    for (RefPtr<DataSet> set = nextInLookup(this, fellBack); set; set = nextInLookup(set.get(), fellBack))
        set->findOwnItems(out, normalisedFirst, normalisedSecond);
    return static_cast<int>(out.size() - before);
}

void DataSet::visitItems(const std::string& prefix,
                         const std::function<void(const std::string& key, IBaseDataItem* item)>& visit)
{
    const std::string normalised = normaliseKey(prefix);
    // A key seen in a nearer set hides the same key further along the walk.
    std::set<std::string> seen;
    std::vector<std::pair<std::string, RefPtr<IBaseDataItem>>> hits;
    auto collect = [&](DataSet* set) {
        Lock lock(set->lock_);
        // In the sorted map, keys with the prefix form one run starting at lower_bound. For prefix
        // "unit." the scan stops at the first key that does not start with it, and an empty prefix
        // takes every key.
        for (auto it = set->items_.lower_bound(normalised);
             it != set->items_.end() && it->first.compare(0, normalised.size(), normalised) == 0; ++it)
            if (seen.insert(it->first).second)
                hits.emplace_back(it->first, it->second);
    };
    collect(this);
    bool fellBack = false;
    for (RefPtr<DataSet> set = nextInLookup(this, fellBack); set; set = nextInLookup(set.get(), fellBack))
        collect(set.get());
    // Outside the locks: a visitor may look items up.
    for (const auto& [key, item] : hits)
        visit(key, item.get());
}

RefPtr<DataSet> DataSet::exchangeParent(DataSet* parent)
{
    Lock lock(lock_);
    RefPtr<DataSet> old = std::move(parent_);
    parent_ = parent;
    theme_->setParent(parent ? parent->getTheme() : nullptr);
    return old;
}

void DataSet::setParent(DataSet* parent)
{
    exchangeParent(parent);
}

RefPtr<DataSet> DataSet::getOwnParent() const
{
    Lock lock(lock_);
    return parent_;
}

RefPtr<DataSet> DataSet::getParent()
{
    bool fellBack = false;
    return nextInLookup(this, fellBack);
}

RefPtr<DataSet> DataSet::nextInLookup(DataSet* set, bool& fellBack)
{
    // An own parent always wins; the stack is asked only by a set that has none.
    if (RefPtr<DataSet> own = set->getOwnParent())
        return own;
    DataSetStack* stack = findDataSetStack();
    if (!stack)
        return nullptr;
    // Once fellBack is set, the stack returns null for a set already on it, so a walk that has
    // jumped to the top once cannot jump again and loop.
    RefPtr<DataSet> top = stack->fallbackParentOf(set, fellBack);
    fellBack = true;
    return top;
}

VornhelmTheme* DataSet::getTheme()
{
    return theme_.get();
}

void DataSet::push()
{
    getDataSetStack().push(this, std::string());
}

void DataSet::remove()
{
    // Without a stack there is nothing to remove the set from, and no stack is made.
    if (DataSetStack* stack = findDataSetStack())
        stack->remove(this);
}

bool DataSet::isUsed(const std::string& key) const
{
    const std::string normalised = normaliseKey(key);
    Lock lock(lock_);
    return usedKeys_.count(normalised) != 0;
}
