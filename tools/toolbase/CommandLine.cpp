/*
 * Parses an argument vector against the caller's sets of value options and flags into a map from
 * option name to every value given, in order; a flag is recorded as an empty string. All checking
 * happens in the constructor, which throws std::invalid_argument, so has, value and values never
 * fail afterwards. The static converters need no instance: each accepts only text that is wholly a
 * number, pair or colour within bounds, and builds its error message from the caller's label.
 */
#include "tools/toolbase/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace tools {

namespace {

std::string shortForm(float value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

CommandLine::CommandLine(int argc, const char* const* argv, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flags)
{
    // argv[0] is the program name and is skipped.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Positional arguments are not supported: anything not starting with "--", and a bare
        // "--", is rejected.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2)
            throw std::invalid_argument("unexpected argument '" + arg + "'");
        std::string name = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--out=a=b" gives name "out" and value "a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        // Flags are tested first, so a name placed in both sets behaves as a flag.
        if (flags.count(name)) {
            if (inlineValue)
                throw std::invalid_argument("option --" + name + " takes no value");
            // The empty entry lets has() see the flag, and repeated flags are all kept.
            given_[name].push_back("");
        } else if (valueOptions.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= argc)
                    throw std::invalid_argument("option --" + name + " needs a value");
                // The next argument is taken as the value even if it starts with "--", so "--name
                // --other" stores "--other".
                value = argv[++i];
            }
            given_[name].push_back(value);
        } else {
            throw std::invalid_argument("unknown option --" + name);
        }
    }
}

bool CommandLine::has(const std::string& name) const
{
    return given_.count(name) != 0;
}

std::string CommandLine::value(const std::string& name, const std::string& fallback) const
{
    auto it = given_.find(name);
    // back() has an element to return, because every map entry is created by a push_back.
    return it == given_.end() ? fallback : it->second.back();
}

std::vector<std::string> CommandLine::values(const std::string& name) const
{
    auto it = given_.find(name);
    return it == given_.end() ? std::vector<std::string>{} : it->second;
}

int CommandLine::toInt(const std::string& text, int min, int max, const std::string& what)
{
    errno = 0;
    char* end = nullptr;
    // The end pointer and errno checks reject trailing text and long overflow; the range check
    // runs on the long, before the cast narrows it to int.
    long value = std::strtol(text.c_str(), &end, 10);
    // The empty test matters because strtol leaves end at the start, which is '\0' for "", so ""
    // would otherwise parse as 0.
    if (text.empty() || *end != '\0' || errno != 0 || value < min || value > max)
        throw std::invalid_argument(what + " must be a whole number from " + std::to_string(min) +
                                    " to " + std::to_string(max) + ", not '" + text + "'");
    return static_cast<int>(value);
}

float CommandLine::toFloat(const std::string& text, float min, float max, const std::string& what)
{
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // isfinite rejects "inf" and "nan", which strtof accepts.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(value) || value < min ||
        value > max)
        throw std::invalid_argument(what + " must be a number from " + shortForm(min) + " to " +
                                    shortForm(max) + ", not '" + text + "'");
    return value;
}

unsigned CommandLine::toColour(const std::string& text, const std::string& what)
{
    // Only one leading '#' is stripped, so "##ff0000" fails the length check.
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    bool ok = hex.size() == 6;
    for (char c : hex)
        ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (!ok)
        throw std::invalid_argument(what + " must be a colour RRGGBB, not '" + text + "'");
    // Six hex digits fit in 24 bits: "#ff8000" becomes 0xFF8000.
    return static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
}

void CommandLine::toPair(const std::string& text, int min, int max, const std::string& what,
                         int& first, int& second)
{
    // The first ',' or 'x' splits the text, so "64x32" and "64,32" both give 64 and 32; "4,2,1"
    // fails because toInt rejects the trailing text in "2,1".
    auto sep = text.find_first_of(",x");
    if (sep == std::string::npos)
        throw std::invalid_argument(what + " must be two numbers like 4,2, not '" + text + "'");
    first = toInt(text.substr(0, sep), min, max, what);
    second = toInt(text.substr(sep + 1), min, max, what);
}

} // namespace tools
