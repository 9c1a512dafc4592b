/*
 * Maps the engine's file names onto the local file system. A relative name goes below the base
 * folder, and the result is then matched without regard to case before it is tested for existence
 * or opened.
 */
#include "dxdriver/PlatformFiles.h"

#include "engine/Engine.h"
#include "engine/PathLookup.h"

#include <cstdio>

namespace dxdriver {

std::string resolvePlatformPath(const std::string& baseDirectory, const std::string& name)
{
    const std::string path = engine::toForwardSlashes(name);
    // A leading '/' after the slash conversion marks an absolute name, and the base folder is
    // dropped. For example, base "data\" and name "img\a.png" give "data/img/a.png".
    if (!path.empty() && path[0] == '/')
        return path;
    std::string folder = engine::toForwardSlashes(baseDirectory);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + path;
}

bool platformFileExistsImpl(const std::string& baseDirectory, const std::string& name)
{
    // An empty lookup result means nothing matched.
    return !engine::findPathIgnoringCase(resolvePlatformPath(baseDirectory, name), true).empty();
}

engine::FileInputStream* platformOpenFileImpl(const std::string& baseDirectory, const std::string& name)
{
    const std::string path = resolvePlatformPath(baseDirectory, name);
    const std::string found = engine::findPathIgnoringCase(path);
    std::string error;
    // When the case-insensitive lookup finds nothing, the resolved path is opened as written, so
    // the error text comes from a real open attempt.
    engine::FileInputStream* stream = engine::FileInputStream::open(found.empty() ? path : found, &error);
    if (!stream) {
        // The failure is logged through the engine when one exists, and otherwise goes to stderr.
        if (engine::Engine* e = engine::getEngine())
            e->debugPrint("Failed to open file: \"%s\" (%s)\n", path.c_str(), error.c_str());
        else
            std::fprintf(stderr, "Failed to open file: \"%s\" (%s)\n", path.c_str(), error.c_str());
    }
    return stream;
}

} // namespace dxdriver
