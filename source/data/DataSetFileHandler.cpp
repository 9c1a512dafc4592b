/*
 * Reads one dataset file. run parses it with this handler under the root tag, and begin seeds the
 * namespace prefix. Each top-level element then either opens a namespace or goes, with the current
 * prefix, to the class loader its tag names. Namespace opens and closes are matched through a
 * stack of prefix lengths.
 */
#include "source/data/DataSetFileHandler.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/RefPtr.h"
#include "engine/XmlParse.h"
#include "source/data/AbstractDataItemLoader.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/VornhelmMasterDocHandler.h"

DataSetFileHandler::DataSetFileHandler(DataSetLoaderBase* owner) : owner(owner) {}

DataSetFileHandler::~DataSetFileHandler() = default;

void DataSetFileHandler::run(const std::string& path)
{
    // The master holds this handler while it reads; the caller's reference
    // (the loading job's) is not needed for the handler to see the run end.
    RefPtr<DataSetFileHandler> self(this);
    if (!owner || !owner->getDataSet())
        engine::fatalErrorNoBox("NO DATASET TO READ \"%s\" INTO", path.c_str());
    RefPtr<VornhelmMasterDocHandler> master = new VornhelmMasterDocHandler;
    master->pushHandler("vornhelmdata", this);
    if (!engine::parseXmlWithReport(path, master.get()))
        if (engine::Engine* engine = engine::getEngine())
            engine->log("Dataset file not found: %s\n", path.c_str());
}

void DataSetFileHandler::begin(const engine::Params& attributes)
{
    namePrefix += attributes.getString("namespace", "");
}

void DataSetFileHandler::openTag(const std::string& tag, const engine::Params& attributes)
{
    if (tag == "namespace") {
        // The length is pushed even for an empty name, so each close pops the entry its own open
        // pushed; with prefix "core" and name "units", 4 is pushed and the prefix becomes
        // "core.units".
        namespaceStarts_.push_back(namePrefix.size());
        const std::string name = attributes.getString("name", "");
        if (!name.empty()) {
            if (!namePrefix.empty())
                namePrefix += '.';
            namePrefix += name;
        }
        return;
    }
    AbstractDataItemLoader* loader = owner ? owner->getLoaderForTag(tag) : nullptr;
    if (!loader)
        engine::fatalErrorNoBox("\"%s\" is not a recognized top level tag!", tag.c_str());
    loader->setNamePrefix(namePrefix);
    getMaster()->pushAndStart(tag, loader, attributes);
}

void DataSetFileHandler::closeTag(const std::string& tag)
{
    // A close with no open namespace leaves the prefix as it is.
    if (tag != "namespace" || namespaceStarts_.empty())
        return;
    namePrefix.resize(namespaceStarts_.back());
    namespaceStarts_.pop_back();
}
