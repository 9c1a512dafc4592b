// The one test for paths that data names (dataset files, includes, layouts and
// their images, fonts, clips, motion paths): such a path must stay inside the
// data root or the archive. It answers yes or no; each caller decides how to
// react to a refused path.
#pragma once

#include <string_view>

namespace engine {

// True for a relative path whose parts are separated by '/' or '\': not empty,
// no leading separator, no drive ("c:..."), no ".." part, no NUL character.
// "." parts and repeated separators are accepted.
bool isSafeDataPath(std::string_view path);

} // namespace engine
