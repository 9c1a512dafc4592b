/*
 * Builds the XML text in one string. startElement leaves the start tag open for attributes, and
 * the next startElement or endElement closes it. open_ and hasChildren_ form the element stack,
 * from which endElement picks the closing form and the indentation. writeTo then hands the
 * finished text to an engine writer in chunks.
 */
#include "resources/XmlElementWriter.h"

#include "engine/Writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// Escapes the characters that would start markup or end a double-quoted attribute value;
// apostrophes pass through unchanged.
void appendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
}

} // namespace

std::string XmlElementWriter::formatFloat(float value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void XmlElementWriter::closeStartTag()
{
    if (tagOpen_) {
        text_ += ">\n";
        tagOpen_ = false;
    }
}

void XmlElementWriter::startElement(const std::string& name)
{
    closeStartTag();
    // The parent now has a child, so it will close with an end tag rather than with "/>".
    if (!hasChildren_.empty())
        hasChildren_.back() = true;
    text_.append(2 * open_.size(), ' ');
    text_ += '<';
    text_ += name;
    open_.push_back(name);
    hasChildren_.push_back(false);
    tagOpen_ = true;
}

void XmlElementWriter::endElement()
{
    if (open_.empty())
        return;
    // An element whose start tag is still open has had no child, so it closes as an empty element.
    if (tagOpen_ && !hasChildren_.back()) {
        text_ += "/>\n";
        tagOpen_ = false;
    } else {
        closeStartTag();
        text_.append(2 * (open_.size() - 1), ' ');
        text_ += "</" + open_.back() + ">\n";
    }
    open_.pop_back();
    hasChildren_.pop_back();
}

void XmlElementWriter::stringAttribute(const std::string& name, const std::string& value)
{
    // Once a child element or the end of the element has closed the start tag, attributes are
    // dropped.
    if (!tagOpen_)
        return;
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    appendEscaped(text_, value);
    text_ += '"';
}

void XmlElementWriter::pointAttribute(const std::string& name, const engine::Vector2<float>& value)
{
    stringAttribute(name, formatFloat(value.x) + "," + formatFloat(value.y));
}

void XmlElementWriter::floatAttribute(const std::string& name, float value)
{
    stringAttribute(name, formatFloat(value));
}

bool XmlElementWriter::writeTo(engine::Writer* output) const
{
    std::size_t done = 0;
    while (done < text_.size()) {
        // Each chunk fits the int32_t length that the writer takes.
        const std::size_t chunk = std::min<std::size_t>(text_.size() - done, INT32_MAX);
        const int32_t written = output->write(text_.data() + done, static_cast<int32_t>(chunk));
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}
