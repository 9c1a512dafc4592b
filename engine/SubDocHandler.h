// A handler responsible for one element and everything inside it, pushed on a
// MasterDocHandler's stack. It gets begin for its root element, the events of
// the element's content, and endElement for its root element, after which the
// master pops it.
#pragma once

#include "engine/BaseDocHandler.h"

#include <string>

namespace engine {

class MasterDocHandler;

class SubDocHandler : public BaseDocHandler {
public:
    ~SubDocHandler() override = default;

    // Called instead of startElement when the handler's root element opens.
    virtual void begin(const Params& attributes) = 0;

    MasterDocHandler* getMaster() const { return master_; }
    const std::string& getRootTag() const { return rootTag_; }

private:
    friend class MasterDocHandler;

    MasterDocHandler* master_ = nullptr;
    std::string rootTag_;
};

} // namespace engine
