// The receiver of a structured document as data objects write themselves:
// nested elements with typed attributes. Attributes belong to the element
// started last and come before its first child.
#pragma once

#include "engine/Vector2.h"

#include <string>

class ElementWriter {
public:
    virtual ~ElementWriter() = default;

    virtual void startElement(const std::string& name) = 0;
    virtual void endElement() = 0;
    // A point as "x,y".
    virtual void pointAttribute(const std::string& name, const engine::Vector2<float>& value) = 0;
    virtual void floatAttribute(const std::string& name, float value) = 0;
};
