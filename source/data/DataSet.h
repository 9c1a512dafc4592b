// A named, counted table of data items keyed by text, with a parent set where
// lookups continue on a miss and a theme of its own whose parent theme is the
// parent set's theme. Sets form the dataset stack (DataSetStack); a set that
// has no parent of its own falls back to the stack's top.
//
// Keys are trimmed and lower-cased (ASCII, cut at 2,047 characters) on the way
// in and on every lookup. A lookup that hits a key marks it used in the set
// that holds it; a verbose set lists its never-used keys when it goes.
//
// Threads: loader threads look items up (and mark them) while the main thread
// pushes and removes sets. One lock per set guards its items, used marks and
// parent link; it is never held while a lookup moves on to another set. See
// docs/data.md.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/VornhelmTheme.h"
#include "source/data/IBaseDataItem.h"
#include "source/data/IVornhelmDataSet.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

class DataSetStack;

class DataSet : public engine::Object, public IVornhelmDataSet {
public:
    DataSet(const std::string& name, bool verbose);
    // A verbose set writes its report to the log (when there is an engine).
    ~DataSet() override;
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // The form every key takes inside a set: blanks cut at both ends, then
    // lower-cased (the first 2,047 characters survive).
    static std::string normaliseKey(const std::string& key);

    // Stores the item (counted) under the key, releasing an item the key
    // held; the key's used mark stays. Always true.
    bool addItem(const std::string& key, IBaseDataItem* item);
    // The item under the key in this set, else in its parent chain, or null.
    // The set that holds the item marks the key used and keeps owning it.
    IBaseDataItem* findItem(const std::string& key);
    // Adds to out every item of this set and its parent chain whose key
    // contains both substrings (an empty one matches any key), marking each
    // hit; returns how many items out gained.
    int findItems(std::set<IBaseDataItem*>& out, const std::string& first, const std::string& second);
    // Calls visit with the key and item of every item of this set and its
    // parent chain whose key starts with the prefix, the nearest set's item
    // first; marks nothing used (checks read the data without claiming it).
    void visitItems(const std::string& prefix,
                    const std::function<void(const std::string& key, IBaseDataItem* item)>& visit);

    // Stores every item of the other set's own table (not its parents') under
    // its key, as addItem does; neither set marks anything used.
    void addItemsOf(const DataSet& other);

    // The parent (counted), and the theme's parent theme with it; null
    // clears both.
    virtual void setParent(DataSet* parent);
    // The own parent; without one, the stack's top unless this set is the
    // stack's bottom or there is no stack. The reference keeps the set alive
    // while the caller uses it, also when another thread removes it.
    virtual RefPtr<DataSet> getParent();

    // --- IVornhelmDataSet ---
    VornhelmTheme* getTheme() override;
    void push() override;
    void remove() override;
    DataSet* getDataSet() override { return this; }

    const std::string& getName() const { return name_; }
    bool isVerbose() const { return verbose_; }
    // True once a lookup has hit the key in this set.
    bool isUsed(const std::string& key) const;

private:
    friend class DataSetStack;

    // Swaps in the new parent and returns the old one, so that the caller
    // decides where the old one is released.
    RefPtr<DataSet> exchangeParent(DataSet* parent);
    // The parent link alone, without the fallback to the stack.
    RefPtr<DataSet> getOwnParent() const;
    // The next set of a lookup's walk, or null at its end; fellBack tells
    // whether the walk has gone to the stack's top before.
    static RefPtr<DataSet> nextInLookup(DataSet* set, bool& fellBack);
    // The item under a normalised key in this set alone, marking it used.
    bool findOwnItem(const std::string& key, IBaseDataItem*& item);
    // The matching items of this set alone, marking them used.
    void findOwnItems(std::set<IBaseDataItem*>& out, const std::string& first, const std::string& second);
    void writeReport();

    mutable std::mutex lock_;  // items_, usedKeys_, parent_
    RefPtr<DataSet> parent_;
    RefPtr<VornhelmTheme> theme_;
    std::map<std::string, RefPtr<IBaseDataItem>> items_;
    std::set<std::string> usedKeys_;
    const std::string name_;
    const bool verbose_;
};
