/*
 * Holds the target set and one cached class loader per tag for a single load. Files reach their
 * loaders through getLoaderForTag, and releaseLoaders ends the load by dropping the cache while
 * the set and its items stay.
 */
#include "source/data/DataSetLoaderBase.h"

#include "source/data/DataSetFileHandler.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/LoaderRegistry.h"

DataSetLoaderBase::~DataSetLoaderBase()
{
    // The loaders point at the set without counting it.
    releaseLoaders();
    dataSet.reset();
}

AbstractDataItemLoader* DataSetLoaderBase::getLoaderForTag(const std::string& tag)
{
    auto cached = loaderCache.find(tag);
    if (cached != loaderCache.end())
        return cached->second.get();
    LoaderFactory factory = getLoaderRegistry().findByTag(tag);
    // Nothing is cached on failure, so a later call for the same tag asks the registry again.
    if (!factory || !dataSet)
        return nullptr;
    RefPtr<AbstractDataItemLoader>& slot = loaderCache[tag];
    slot = factory(dataSet.get());
    return slot.get();
}

DataSet* DataSetLoaderBase::setDataSetAndLoader(DataSet* set, const std::string& tag, AbstractDataItemLoader* loader)
{
    dataSet = set;
    loaderCache[tag] = loader;
    return set;
}

DataSet* DataSetLoaderBase::makeDataSet(const DataSetLoaderClass& list)
{
    if (!dataSet)
        dataSet = new DataSet(list.name, list.reportUnusedOnShutdown);
    return dataSet.get();
}

RefPtr<IVornhelmXMLResource> DataSetLoaderBase::makeFileReader(const DataSetFileEntry& entry)
{
    // Needs the target set to exist already, which start and loadNow make sure of through
    // makeDataSet.
    if (entry.theme)
        return RefPtr<IVornhelmXMLResource>(dataSet->getTheme());
    return RefPtr<IVornhelmXMLResource>(new DataSetFileHandler(this));
}

DataSet* DataSetLoaderBase::loadNow(const DataSetLoaderClass& list)
{
    // Counted here so the set stays alive through the reads.
    RefPtr<DataSet> set = makeDataSet(list);
    for (const DataSetFileEntry& entry : list.files)
        makeFileReader(entry)->run(entry.file);
    releaseLoaders();
    return set.get();
}

void DataSetLoaderBase::releaseLoaders()
{
    // Moved out first: a loader's destruction never sees a half-emptied map.
    std::map<std::string, RefPtr<AbstractDataItemLoader>> released;
    released.swap(loaderCache);
}
