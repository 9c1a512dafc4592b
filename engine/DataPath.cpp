/*
 * Checks that a data path stays relative and never climbs out of its root, testing the whole
 * string first and then each part between separators.
 */
#include "engine/DataPath.h"

namespace engine {

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool isSafeDataPath(std::string_view path)
{
    if (path.empty() || isSeparator(path.front()))
        return false;
    if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':')
        return false;
    if (path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Runs until start passes the end, so a trailing separator yields one empty last part;
    // "a/../b" splits into "a", "..", "b" and is refused at the second part.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace engine
