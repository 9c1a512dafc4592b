// The engine's loose-file entry points (platformOpenFile, platformFileExists)
// over engine::FileInputStream: relative names are taken below the engine's
// base folder, backslashes become forward slashes, and a name that does not
// exist as written is looked up without regard to case.
#pragma once

#include "engine/FileInputStream.h"

#include <string>

namespace dxdriver {

// The path a name stands for: an absolute name unchanged, a relative one
// after the base folder (a '/' put between them when the folder lacks one).
std::string resolvePlatformPath(const std::string& baseDirectory, const std::string& name);

// True when at least one file or folder matches ('*' and '?' match as the
// shell's patterns do).
bool platformFileExistsImpl(const std::string& baseDirectory, const std::string& name);

// A new stream (reference count 0) read with the C runtime, or null after
// logging "Failed to open file: \"%s\" (%s)\n" with the path and the
// system's text for the error.
engine::FileInputStream* platformOpenFileImpl(const std::string& baseDirectory, const std::string& name);

} // namespace dxdriver
