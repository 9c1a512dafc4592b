// Feeds arbitrary bytes, taken as a dataset file, through the dataset-file
// handler with its include rules, the registered class loaders and their tag
// dispatchers, into a dataset. A fuzz-only "box" class adds a grouping
// element and a nested class element handed to a loader of its own. Any
// outcome but a read file or an engine::Exception is a fault.
//
// Without an engine no include file opens (each is skipped); the include
// element's own rules still run. Errors write their banner to stderr: run
// with -close_fd_mask=2 to keep the output short.

#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "engine/InputStreamReader.h"
#include "engine/MemoryInputStream.h"
#include "engine/RefPtr.h"
#include "engine/XmlReader.h"
#include "source/data/DataClassLoader.h"
#include "source/data/DataSetFileHandler.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/GameStringClass.h"
#include "source/data/LoaderRegistry.h"
#include "source/data/VornhelmMasterDocHandler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class FuzzBoxClass : public engine::Object, public IBaseDataItem {
public:
    RefPtr<DataSet> privateSet;
    std::vector<std::string> items;
};

class FuzzBoxClassLoader : public DataClassLoader<FuzzBoxClassLoader, FuzzBoxClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers()
    {
        DataClassLoader::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "group", nullptr);
        Dispatcher::addOpenTagHandler("group", "item", &FuzzBoxClassLoader::onItem);
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "gamestring", &FuzzBoxClassLoader::onGameString);
    }

    void startItem(const engine::Params& attributes) override
    {
        DataClassLoader::startItem(attributes);
        inheritBaseClass(attributes, "BOX CLASS %s CANNOT FIND BASE CLASS %s");
    }

    bool finishItem() override
    {
        if (typedItem->privateSet)
            typedItem->privateSet->setParent(nullptr);
        return DataClassLoader::finishItem();
    }

    bool onItem(const engine::Params& attributes)
    {
        typedItem->items.push_back(attributes.getString("name", ""));
        return true;
    }
    bool onGameString(const engine::Params& attributes)
    {
        return handOffNestedElement<GameStringClass>("gamestring", attributes, typedItem->privateSet, "__box/");
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    getLoaderRegistry().registerLoader<FuzzBoxClassLoader>("box");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DataSetLoaderBase loader;
    DataSetLoaderClass list;
    list.name = "fuzz";
    loader.makeDataSet(list);
    RefPtr<DataSetFileHandler> handler = new DataSetFileHandler(&loader);
    RefPtr<VornhelmMasterDocHandler> master = new VornhelmMasterDocHandler;
    master->pushHandler("vornhelmdata", handler.get());
    RefPtr<engine::InputStreamReader> reader =
        new engine::InputStreamReader(new engine::MemoryInputStream(data, size, engine::MemoryInputStream::VIEW));
    // As inside a file read: a fatal error only throws.
    engine::enterXmlParse();
    try {
        engine::parseXml(master.get(), reader.get());
    } catch (const engine::Exception&) {
    }
    engine::leaveXmlParse();
    return 0;
}
