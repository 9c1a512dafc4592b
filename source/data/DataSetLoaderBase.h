// What a dataset loader is to the files it reads: the target set their items
// go into and one class loader per top-level tag for the whole load, made on
// first use from the loader registry. DataSetFileHandler asks it for loaders;
// the threaded dataset loader builds on it. loadNow reads a dataset list's
// files in order on the calling thread.
#pragma once

#include "engine/RefPtr.h"
#include "resources/IVornhelmXMLResource.h"
#include "source/data/AbstractDataItemLoader.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetFileEntry.h"

#include <map>
#include <string>

class DataSetLoaderClass;

class DataSetLoaderBase {
public:
    DataSetLoaderBase() = default;
    // Releases the class loaders, then the target set.
    virtual ~DataSetLoaderBase();
    DataSetLoaderBase(const DataSetLoaderBase&) = delete;
    DataSetLoaderBase& operator=(const DataSetLoaderBase&) = delete;

    // The class loader of a top-level tag: the cached one, else a new one from
    // the registry's row of the tag reading into the target set; null when no
    // row has the tag. The thread that reads the files only.
    AbstractDataItemLoader* getLoaderForTag(const std::string& tag);
    // Makes the set the target (counted, replacing any earlier one) and puts
    // the loader into the cache under the tag (counted, replacing). Returns
    // the set.
    DataSet* setDataSetAndLoader(DataSet* set, const std::string& tag, AbstractDataItemLoader* loader);

    // The target set, or null before there is one.
    DataSet* getDataSet() const { return dataSet.get(); }
    // The target set, made first when there is none: named after the list,
    // verbose when the list asks for its unused entries.
    DataSet* makeDataSet(const DataSetLoaderClass& list);

    // The reader of one listed file once the target set exists: the set's
    // theme for a theme file, otherwise a new DataSetFileHandler that reads
    // into this loader.
    RefPtr<IVornhelmXMLResource> makeFileReader(const DataSetFileEntry& entry);
    // Reads every file of the list, in order, into the target set (made first
    // when there is none) on the calling thread, then releases the class
    // loaders. Returns the set. An error in a file is fatal.
    DataSet* loadNow(const DataSetLoaderClass& list);

    // Releases every class loader (the load is over; the items stay).
    void releaseLoaders();
    std::size_t getLoaderCount() const { return loaderCache.size(); }

protected:
    RefPtr<DataSet> dataSet;
    std::map<std::string, RefPtr<AbstractDataItemLoader>> loaderCache;
};
