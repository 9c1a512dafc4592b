// The log file of a program under test, read line by line while the program
// writes it: what is there, how often a line occurs, and waiting for a line.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class ProgramLog {
public:
    explicit ProgramLog(std::string path) : path_(std::move(path)) {}

    // Every line so far, without its line end ("\r\n" or "\n").
    std::vector<std::string> lines() const;
    int count(const std::string& line) const;
    // True once the line is there the number of times (within 20 seconds; 60 in the sanitizer build).
    bool waitFor(const std::string& line, int times = 1) const;
    // The whole text so far.
    std::string text() const;

private:
    std::string path_;
};

} // namespace testsupport
