// Writes elements as XML text that the engine's XML reader reads back: one
// element per line, indented by depth, empty elements closed with "/>".
// Numbers are written in the shortest form that reads back to the same float.
#pragma once

#include "resources/ElementWriter.h"

#include <string>
#include <vector>

namespace engine {
class Writer;
}

class XmlElementWriter : public ElementWriter {
public:
    XmlElementWriter() = default;

    void startElement(const std::string& name) override;
    void endElement() override;
    void pointAttribute(const std::string& name, const engine::Vector2<float>& value) override;
    void floatAttribute(const std::string& name, float value) override;
    void stringAttribute(const std::string& name, const std::string& value);

    // The text so far; complete once every element has ended.
    const std::string& getText() const { return text_; }
    // Writes the text; false when not every byte was taken.
    bool writeTo(engine::Writer* output) const;

    static std::string formatFloat(float value);

private:
    void closeStartTag();

    std::string text_;
    std::vector<std::string> open_;
    // The start tag of the innermost element is still open for attributes.
    bool tagOpen_ = false;
    // The innermost open element has children.
    std::vector<bool> hasChildren_;
};
