/*
 * Accumulates an XML document in a string, keeping a stack of open element names and a flag for a
 * start tag that can still take attributes. open, attribute and close must be called in nesting
 * order; attributes are legal only straight after open. Each start tag is finished lazily: by the
 * next open as ">", or by close as "/>", which is how childless elements come out self-closed.
 * Each tag sits on its own line, indented two spaces per enclosing element.
 */
#include "tools/toolbase/XmlWriter.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace tools {

void XmlWriter::open(const std::string& name)
{
    // The parent is gaining a child, so its start tag ends with ">".
    if (startTagOpen_)
        finishStartTag(true);
    // The indent is computed before the push, so an element's depth counts only its ancestors.
    out_.append(2 * stack_.size(), ' ');
    out_ += '<';
    out_ += name;
    stack_.push_back(name);
    startTagOpen_ = true;
}

void XmlWriter::attribute(const std::string& name, const std::string& value)
{
    if (!startTagOpen_)
        throw std::logic_error("XmlWriter: attribute outside a start tag");
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += escape(value);
    out_ += '"';
}

void XmlWriter::attribute(const std::string& name, int value)
{
    attribute(name, std::to_string(value));
}

void XmlWriter::attribute(const std::string& name, float value)
{
    char buffer[64];
    // to_chars with no precision gives the shortest round-trip form, so 0.1f is written as "0.1".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    attribute(name, std::string(buffer, result.ptr));
}

void XmlWriter::close()
{
    if (stack_.empty())
        throw std::logic_error("XmlWriter: close without an open element");
    // No child was opened, so "/>" ends the element and no end tag follows.
    if (startTagOpen_) {
        finishStartTag(false);
        stack_.pop_back();
        return;
    }
    std::string name = stack_.back();
    stack_.pop_back();
    // The indent is taken after the pop, so the end tag lines up with its start tag.
    out_.append(2 * stack_.size(), ' ');
    out_ += "</" + name + ">\n";
}

void XmlWriter::finishStartTag(bool hasChildren)
{
    out_ += hasChildren ? ">\n" : "/>\n";
    startTagOpen_ = false;
}

std::string XmlWriter::text() const
{
    if (!stack_.empty())
        throw std::logic_error("XmlWriter: element <" + stack_.back() + "> is not closed");
    return out_;
}

void XmlWriter::save(const std::string& path) const
{
    // text() throws while elements are open, so nothing is written in that case.
    std::string document = text();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("cannot create " + path);
    file.write(document.data(), static_cast<std::streamsize>(document.size()));
    // Closing before the state check catches errors that surface only when the stream is flushed.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::string XmlWriter::escape(const std::string& value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // Writing these as character references keeps them from being dropped inside attribute
        // values.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace tools
