// A counted document handler that ignores every event; handlers derive from
// it and override what they need.
#pragma once

#include "engine/DocHandler.h"
#include "engine/Object.h"

namespace engine {

class AbstractDocHandler : public Object, public DocHandler {
public:
    ~AbstractDocHandler() override = default;

    void startElement(const std::string&, const Params&) override {}
    void endElement(const std::string&) override {}
    void startDocument() override {}
    void endDocument() override {}
    void characters(const std::string&) override {}
};

} // namespace engine
