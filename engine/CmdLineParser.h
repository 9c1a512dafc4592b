// Splits a command line into named options ("-name" or "/name", optionally
// ":value" or ':"quoted value"'). Names are case-insensitive, values keep case.
#pragma once

#include <map>
#include <string>

namespace engine {

class CmdLineParser {
public:
    using OptionMap = std::map<std::string, std::string>;

    virtual ~CmdLineParser() = default;

    // A null text leaves the previous options in place.
    void parse(const char* text);

    OptionMap::const_iterator find(const char* name) const;
    OptionMap::const_iterator end() const { return options_.end(); }
    bool has(const char* name) const { return find(name) != options_.end(); }
    bool hasValue(const char* name) const;
    const char* getValue(const char* name) const;

    const std::string& getText() const { return text_; }
    const OptionMap& getOptions() const { return options_; }

    // Joins program arguments (without the program name) into one command-line
    // text that parses like the same start on a system with one command string:
    // an argument with blanks is quoted (after its ":" when it has one).
    static std::string joinArguments(int argc, const char* const* argv);

private:
    void addOption(const std::string& name, const std::string& value);

    std::string text_;
    OptionMap options_;
};

} // namespace engine
