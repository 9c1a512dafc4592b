// The base of every class loader: the reader of one data-class element, which
// it turns into one data item stored in its target set. The steps are fixed:
// begin (the element opens), create (the item with its class's defaults),
// start (the attributes), finish (the item goes into the set under its key
// when the element closes). DataItemLoader<T> creates the items of one class;
// DataClassLoader<TLoader, T> adds the grammar of nested elements.
//
// A key is the class type name, " / ", the namespace prefix and the item's
// lower-cased name: a "cellclass" named RedGem in the namespace gems is
// "cellclass / gems.redgem".
#pragma once

#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"
#include "source/data/IBaseDataItem.h"

#include <string>

class AbstractDataItemLoader;
class DataSet;

// Makes a new loader of one class (count 0) reading into the set.
using LoaderFactory = AbstractDataItemLoader* (*)(DataSet* dataSet);

class AbstractDataItemLoader : public engine::SubDocHandler {
public:
    // The set receives the finished items; it must outlive the loader.
    explicit AbstractDataItemLoader(DataSet* dataSet);
    ~AbstractDataItemLoader() override;

    // The element opens (the loader is on top of the master): begins the
    // grammar and runs startItem.
    virtual void beginItem(const engine::Params& attributes) = 0;
    // A new item with the class's defaults (count 0).
    virtual IBaseDataItem* createItem(const engine::Params& attributes) = 0;
    // Reads "name" (lower-cased) and creates the item. A class's attribute
    // parser overrides it and runs this first.
    virtual void startItem(const engine::Params& attributes);
    // Stores the item in the set under itemKey (replacing an item of the same
    // key) and lets go of it. The close handler of "__root".
    virtual bool finishItem();
    // The class type name of the items.
    virtual std::string className() const = 0;
    // The namespace prefix of the next element; a non-empty one gets a
    // closing "." when it has none.
    virtual void setNamePrefix(const std::string& prefix);
    // class name + " / " + prefix + item name.
    virtual std::string itemKey() const;
    // class name + " / " + item name, without the prefix: how error messages
    // name the element being read.
    virtual std::string shortItemKey() const;

    // The master's begin of the root element is beginItem.
    void begin(const engine::Params& attributes) final { beginItem(attributes); }

    DataSet* getDataSet() const { return dataSet; }
    IBaseDataItem* getCurrentItem() const { return currentItem.get(); }
    const std::string& getItemName() const { return itemName; }
    const std::string& getNamePrefix() const { return namePrefix; }

protected:
    // "baseclass" was written but names no item of the class: stops loading
    // with the class's message, whose two %s take the item and base names in
    // that order, or the other way round when baseNameFirst is set.
    [[noreturn]] void reportMissingBase(const char* format, const std::string& baseName, bool baseNameFirst) const;

    // Hands a nested class element to a fresh loader made by the factory
    // (null: no class of that kind is registered, which stops loading): the
    // loader reads into the outer item's private set, made on first use as
    // setPrefix + this item's name with this loader's set as its parent.
    // Returns false, the open handler's answer for an element handed on.
    bool handOffNested(LoaderFactory factory, const std::string& nestedClass,
                       const std::string& tag, const engine::Params& attributes, RefPtr<DataSet>& privateSet,
                       const std::string& setPrefix);

    // A derived item shares its base's private set (copied with the base):
    // replaces it with a set of the item's own, named setPrefix + this item's
    // name, that starts with the base set's items and has this loader's set
    // as its parent, so the item's nested elements never change its base.
    void ownInheritedPrivateSet(RefPtr<DataSet>& privateSet, const std::string& setPrefix) const;

    RefPtr<IBaseDataItem> currentItem;  // the item being built; null between elements
    std::string itemName;               // its lower-cased name; empty between elements
    DataSet* const dataSet;             // not counted
    std::string namePrefix;             // empty, or ending with "."
};
