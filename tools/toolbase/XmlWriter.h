// Builds a small XML document (elements with attributes, no text) in the plain
// form the engine's XML reader accepts, and saves it to a file.
#pragma once

#include <string>
#include <vector>

namespace tools {

class XmlWriter {
public:
    // Opens an element; attributes follow until the next open or close.
    void open(const std::string& name);
    void attribute(const std::string& name, const std::string& value);
    void attribute(const std::string& name, int value);
    // Shortest decimal form that reads back as the same float.
    void attribute(const std::string& name, float value);
    // Closes the innermost open element ("<x/>" when it has no children).
    void close();

    // The document so far; every element must be closed.
    std::string text() const;
    // Writes text() to path; throws std::runtime_error on failure.
    void save(const std::string& path) const;

    // Escapes the five XML special characters and the bytes the reader
    // drops inside attribute values (tab, line feed, carriage return).
    static std::string escape(const std::string& value);

private:
    void finishStartTag(bool hasChildren);

    std::string out_;
    std::vector<std::string> stack_;
    bool startTagOpen_ = false;
};

} // namespace tools
