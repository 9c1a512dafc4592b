// The reader of one dataset file (root "vornhelmdata"): it keeps the
// namespace prefix and hands every other top-level element to the class
// loader of its tag, which its dataset loader supplies (one per tag for the
// whole load) and which stores the finished item in the load's set.
//
// Namespaces: the root's "namespace" starts the prefix; each "namespace"
// element with a non-empty "name" adds "." and that name for the elements
// inside it, and its close restores the prefix it found. A new handler is
// made for every file, so every file starts without a prefix.
#pragma once

#include "engine/SubDocHandler.h"
#include "resources/IVornhelmXMLResource.h"

#include <cstddef>
#include <string>
#include <vector>

class DataSetLoaderBase;

class DataSetFileHandler : public IVornhelmXMLResource, public engine::SubDocHandler {
public:
    // The owner (not counted) outlives the handler's run.
    explicit DataSetFileHandler(DataSetLoaderBase* owner);
    ~DataSetFileHandler() override;

    // Reads the file through a new VornhelmMasterDocHandler. A file that
    // cannot be opened adds nothing (one log line); errors in it are fatal,
    // with the file named.
    void run(const std::string& path) override;

    // The root opens: its "namespace" (default empty) is appended.
    void begin(const engine::Params& attributes) override;
    void startElement(const std::string& name, const engine::Params& attributes) override { openTag(name, attributes); }
    void endElement(const std::string& name) override { closeTag(name); }

    // "namespace", or a class element handed to its loader; a tag without
    // a loader is fatal ("\"%s\" is not a recognized top level tag!").
    void openTag(const std::string& tag, const engine::Params& attributes);
    // Acts only on "namespace".
    void closeTag(const std::string& tag);

    // The current prefix: dotted names without a trailing dot.
    const std::string& getNamePrefix() const { return namePrefix; }

private:
    DataSetLoaderBase* owner;  // not counted
    std::string namePrefix;
    // The prefix's length when each open "namespace" element opened.
    std::vector<std::size_t> namespaceStarts_;
};
