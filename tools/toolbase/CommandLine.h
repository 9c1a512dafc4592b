// The "--name value" / "--flag" command lines of the content tools: parses
// them against the options a tool knows and converts values with range checks.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tools {

class CommandLine {
public:
    // Throws std::invalid_argument for an unknown option, a missing value or
    // a stray argument. "--name=value" is accepted as well as "--name value".
    CommandLine(int argc, const char* const* argv, const std::set<std::string>& valueOptions,
                const std::set<std::string>& flags);

    bool has(const std::string& name) const;
    // The last value given for name, or fallback.
    std::string value(const std::string& name, const std::string& fallback = "") const;
    // Every value given for name, in order.
    std::vector<std::string> values(const std::string& name) const;

    // Whole-text conversions; throw std::invalid_argument naming what on a bad
    // or out-of-range value.
    static int toInt(const std::string& text, int min, int max, const std::string& what);
    static float toFloat(const std::string& text, float min, float max, const std::string& what);
    // "RRGGBB" or "#RRGGBB" as 0xRRGGBB.
    static unsigned toColour(const std::string& text, const std::string& what);
    // "W,H" or "WxH" into two integers in [min, max].
    static void toPair(const std::string& text, int min, int max, const std::string& what, int& first,
                       int& second);

private:
    std::map<std::string, std::vector<std::string>> given_;
};

} // namespace tools
