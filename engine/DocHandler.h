// The receiver of the XML reader's events. Names and attributes are the
// reader's own objects, valid only during the call: keep copies.
#pragma once

#include "engine/Interface.h"
#include "engine/Params.h"

#include <string>

namespace engine {

class DocHandler : public virtual Interface {
public:
    // Attribute names are lower-cased keys.
    virtual void startElement(const std::string& name, const Params& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    virtual void startDocument() = 0;
    virtual void endDocument() = 0;
    // Text with its entities decoded.
    virtual void characters(const std::string& text) = 0;

protected:
    ~DocHandler() = default;
};

} // namespace engine
