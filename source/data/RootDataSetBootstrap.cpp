/*
 * Builds the root set by hand and waits on the calling thread until it is loaded. It makes a
 * one-entry list class naming the root file, creates a loader from that list and points it at an
 * empty "__root" set, then polls until the loader finishes.
 */
#include "source/data/RootDataSetBootstrap.h"

#include "engine/FatalError.h"
#include "resources/Theme.h"
#include "source/data/DataSetLoader.h"
#include "source/data/LoaderRegistry.h"

#include <chrono>
#include <thread>

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(50);

} // namespace

RefPtr<DataSet> RootDataSetBootstrap::load(RefPtr<DataSetLoaderClass>& list)
{
    list = new DataSetLoaderClass;
    DataSetFileEntry entry;
    entry.file = kRootFile;
    entry.description = "Base Datasets";
    entry.flags = DataSetFileEntry::kNoUpdate;
    list->files.push_back(entry);

    RefPtr<DataSet> root(new DataSet(kRootSetName, true));
    RefPtr<DataSetLoader> loader(dynamic_cast<DataSetLoader*>(list->createInstance(nullptr)));
    loader->setDataSetAndLoader(root.get(), "datasetloader",
                                createLoaderForClass<DataSetLoaderClass>(getLoaderRegistry(), root.get()));
    loader->start(VornhelmLoader::kPriorityNormal);
    // Polls every 50 ms; a non-empty error text after any sleep is reported as fatal with every
    // error action.
    while (!loader->isDone()) {
        std::this_thread::sleep_for(kPollStep);
        const std::string error = loader->errorText();
        if (!error.empty())
            engine::reportFatalError(engine::kUnspecifiedLocation, 0, engine::ERROR_ACTION_ALL, error);
    }
    // Once loading is done, the loader's helpers are released and the loader is dropped before the
    // theme's pending caches are purged.
    loader->releaseLoaders();
    loader.reset();
    Theme::purgePendingCaches();
    return root;
}
