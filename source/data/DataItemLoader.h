// The loader of the items of one data class T: creates each item with T's
// constructor (its defaults), names the class by its type name, and offers
// the two routines that class parsers share: "baseclass" inheritance and the
// hand-off of a nested class element to a loader of its own.
#pragma once

#include "engine/Params.h"
#include "source/data/AbstractDataItemLoader.h"
#include "source/data/DataAccess.h"
#include "source/data/LoaderRegistry.h"

#include <string>

template <class T>
class DataItemLoader : public AbstractDataItemLoader {
public:
    using DataClass = T;

    explicit DataItemLoader(DataSet* dataSet) : AbstractDataItemLoader(dataSet) {}
    ~DataItemLoader() override = default;

    IBaseDataItem* createItem(const engine::Params&) override
    {
        typedItem = new T;
        return typedItem;
    }
    std::string className() const override { return dataClassTypeName<T>(); }

    // The item most recently created; still valid after it was stored.
    T* getTypedItem() const { return typedItem; }

protected:
    // "baseclass": when written, the base is the T of that name (as written:
    // no namespace prefix is added) in this loader's set and its parents, so
    // it must have been stored earlier in the load or come from a set below.
    // Its data fields are copied into the new item (copy assignment: lists
    // copied, descriptors shared); the element's own attributes then apply on
    // top. When no such T exists, after the lookup's own report, the class's
    // message stops loading (see reportMissingBase); a class without a message
    // (null) keeps its defaults. Returns the base, or null.
    T* inheritBaseClass(const engine::Params& attributes, const char* missingBaseFormat, bool baseNameFirst = false)
    {
        const std::string baseName = attributes.getString("baseclass", "");
        if (baseName.empty())
            return nullptr;
        T* base = findDataItemAs<T>(baseName, dataSet);
        if (!base) {
            if (missingBaseFormat)
                reportMissingBase(missingBaseFormat, baseName, baseNameFirst);
            return nullptr;
        }
        *typedItem = *base;
        return base;
    }

    // The open handler of a nested TNested element (tag) inside this class's
    // element: a fresh TNested loader reads it into privateSet, the outer
    // item's private set, made on first use (see handOffNested). The outer
    // loader's finishItem cuts the private set's parent link (setParent(null))
    // before the base finishItem runs.
    template <class TNested>
    bool handOffNestedElement(const std::string& tag, const engine::Params& attributes, RefPtr<DataSet>& privateSet,
                              const std::string& setPrefix)
    {
        const std::string nestedClass = dataClassTypeName<TNested>();
        return handOffNested(getLoaderRegistry().findByClassName(nestedClass), nestedClass, tag, attributes,
                             privateSet, setPrefix);
    }

    T* typedItem = nullptr;  // not counted: currentItem holds the item
};
