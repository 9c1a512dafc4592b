// Reading the motion path a data class names by file ("spline" attributes):
// the file name must stay inside the game data, and a named file that is
// missing or defines no path stops loading with
// CANNOT READ MOTION PATH "<file>" FOR <item>. No file name, no path.
#pragma once

#include "engine/RefPtr.h"
#include "resources/Path.h"

#include <string>

// The path the file defines (a spline path before a linear one when it has
// both), or null for an empty file name. item names the element being read.
RefPtr<Path> readMotionPathFile(const std::string& file, const std::string& item);
