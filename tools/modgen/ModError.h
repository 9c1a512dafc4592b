// The error a module score reports: what is wrong and on which line.
#pragma once

#include <stdexcept>
#include <string>

namespace modgen {

class ModError : public std::runtime_error {
public:
    ModError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

} // namespace modgen
