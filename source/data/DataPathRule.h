// The data layer's reaction to a path that data names and the engine refuses
// (engine::isSafeDataPath: absolute, a drive, a ".." part, a NUL): loading
// stops with "DATA PATH "<path>" IS NOT INSIDE THE GAME DATA". Every file
// name read from data (dataset files, includes, motion paths) goes through
// it before it is opened.
#pragma once

#include <string>

// Returns only for a path inside the data; otherwise a fatal error (no box).
void requireDataPath(const std::string& path);
