// Finds loose files whatever the case of their names on disk. Data names are
// lower-case with forward slashes; the file system compares names exactly, so
// a name that does not exist as written is looked up component by component,
// comparing names without regard to ASCII case.
#pragma once

#include <string>

namespace engine {

// Backslashes become forward slashes.
std::string toForwardSlashes(const std::string& path);

// The path of an existing file or folder that matches path (the path itself
// when it exists as written), or an empty text when nothing matches. With
// wildcards set, '*' and '?' in a component match as the shell's patterns do
// (without regard to case). When several entries of one folder match, the one
// that sorts first byte-wise is taken.
std::string findPathIgnoringCase(const std::string& path, bool wildcards = false);

} // namespace engine
