// Loose files: relative names are taken below the engine's base directory
// (none is set, so the current directory), backslashes count as slashes, and
// the case of names on disk does not matter.
#include "dxdriver/EngineImpl.h"

#include "engine/FileInputStream.h"
#include "engine/PathLookup.h"

namespace dxdriver {

namespace {

// The engine's base directory: nothing sets it.
const std::string kBaseDirectory;

std::string resolve(const std::string& name)
{
    const std::string path = engine::toForwardSlashes(name);
    if (kBaseDirectory.empty() || (!path.empty() && path[0] == '/'))
        return path;
    return kBaseDirectory + path;
}

} // namespace

bool EngineImpl::platformFileExists(const std::string& path)
{
    const std::string full = resolve(path);
    return !full.empty() && !engine::findPathIgnoringCase(full, true).empty();
}

engine::RandomAccessInputStream* EngineImpl::platformOpenFile(const std::string& path)
{
    const std::string full = resolve(path);
    const std::string found = full.empty() ? std::string() : engine::findPathIgnoringCase(full);
    std::string error;
    engine::FileInputStream* stream = engine::FileInputStream::open(found.empty() ? full : found, &error);
    if (!stream)
        debugPrint("Failed to open file: \"%s\" (%s)\n", full.c_str(), error.c_str());
    return stream;
}

} // namespace dxdriver
