/*
 * Fills a dataset list from its element. startItem sets the list's name and report flag, and each
 * load child appends one path-checked file entry.
 */
#include "source/data/DataSetLoaderClassLoader.h"

#include "source/data/DataPathRule.h"

void DataSetLoaderClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "load", &DataSetLoaderClassLoader::onLoad);
}

void DataSetLoaderClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    // Reset before inheriting, so that a base class's flag and then the element's own attribute
    // override it, in that order.
    typedItem->reportUnusedOnShutdown = false;
    inheritBaseClass(attributes, "DATASETLOADER CLASS %s CANNOT FIND BASE CLASS %s");
    typedItem->name = itemName;
    typedItem->reportUnusedOnShutdown =
        attributes.getBool("reportunusedonshutdown", typedItem->reportUnusedOnShutdown);
}

bool DataSetLoaderClassLoader::onLoad(const engine::Params& attributes)
{
    DataSetFileEntry entry;
    entry.theme = attributes.getBool("theme", false);
    entry.description = attributes.getString("description", "Data");
    entry.file = attributes.getString("file", "");
    if (attributes.getBool("noupdate", false))
        entry.flags |= DataSetFileEntry::kNoUpdate;
    if (attributes.getBool("wait", false))
        entry.flags |= DataSetFileEntry::kWait;
    // A load element without a file is dropped without notice; any other file is path-checked
    // before it is stored.
    if (!entry.file.empty()) {
        requireDataPath(entry.file);
        typedItem->files.push_back(entry);
    }
    return true;
}
