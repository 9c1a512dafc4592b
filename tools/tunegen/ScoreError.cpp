/*
 * Builds the message, prefixing "line N: " only when the line is positive.
 */
#include "tools/tunegen/ScoreError.h"

namespace tunegen {

ScoreError::ScoreError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      line_(line) {}

} // namespace tunegen
