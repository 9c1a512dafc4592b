/*
 * Resolves a path by trying it as written first, then splitting it at slashes and walking the
 * folders depth first. At each component it tries the exact name, then the folder's entries that
 * match ignoring ASCII case or, with wildcards, as fnmatch patterns, in sorted order. When a
 * deeper component finds nothing, the walk backs up to the next candidate, and the first full
 * match is returned.
 */
#include "engine/PathLookup.h"

#include "engine/StringUtil.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <vector>

namespace engine {

namespace {

bool pathExists(const std::string& path)
{
    struct stat info;
    // An empty path never counts as existing.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool hasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    // Avoids a doubled slash after the root: "/" and "usr" give "/usr".
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The entries of a folder ("" is the current folder) that match the component.
std::vector<std::string> matchingEntries(const std::string& folder, const std::string& component,
                                         bool pattern)
{
    std::vector<std::string> out;
    // The empty folder is the current one, so relative paths resolve from there.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return out;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // FNM_PERIOD makes a leading dot match only a literal dot, so "*" does not pick ".cache".
        const bool match = pattern
            ? ::fnmatch(component.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0
            : sameIgnoringCase(component, name);
        if (match)
            out.push_back(name);
    }
    ::closedir(dir);
    // Sorting makes the choice among several matches independent of readdir order: "Data" comes
    // before "data".
    std::sort(out.begin(), out.end());
    return out;
}

std::string search(const std::string& folder, const std::vector<std::string>& parts,
                   std::size_t index, bool wildcards)
{
    if (index == parts.size())
        return folder.empty() ? std::string() : folder;
    const std::string& part = parts[index];
    const bool pattern = wildcards && hasWildcard(part);
    if (!pattern) {
        const std::string exact = join(folder, part);
        if (pathExists(exact)) {
            const std::string found = search(exact, parts, index + 1, wildcards);
            if (!found.empty())
                return found;
        }
        // The listing skips "." and "..", so when the exact try fails there is nothing else to
        // scan.
        if (part == "." || part == "..")
            return std::string();
    }
    for (const std::string& name : matchingEntries(folder, part, pattern)) {
        // An entry spelled exactly as part was already searched through the exact path.
        if (!pattern && name == part)
            continue; // already tried above
        const std::string found = search(join(folder, name), parts, index + 1, wildcards);
        if (!found.empty())
            return found;
    }
    return std::string();
}

} // namespace

std::string toForwardSlashes(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string findPathIgnoringCase(const std::string& path, bool wildcards)
{
    const std::string normal = toForwardSlashes(path);
    if (normal.empty())
        return std::string();
    // A path with wildcards is never taken literally, even if a file with '*' in its name exists.
    if (!(wildcards && hasWildcard(normal)) && pathExists(normal))
        return normal;

    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty pieces from doubled or trailing slashes are dropped: "/Data//Img/" gives "Data" and
    // "Img".
    while (start <= normal.size()) {
        const std::size_t slash = normal.find('/', start);
        const std::size_t end = slash == std::string::npos ? normal.size() : slash;
        if (end > start)
            parts.push_back(normal.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (parts.empty())
        return normal[0] == '/' && pathExists("/") ? std::string("/") : std::string();
    // A leading slash starts the search at the root, otherwise at the current folder.
    return search(normal[0] == '/' ? std::string("/") : std::string(), parts, 0, wildcards);
}

} // namespace engine
