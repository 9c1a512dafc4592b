// The error a text score reports: what is wrong and on which line.
#pragma once

#include <stdexcept>
#include <string>

namespace tunegen {

class ScoreError : public std::runtime_error {
public:
    ScoreError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

} // namespace tunegen
