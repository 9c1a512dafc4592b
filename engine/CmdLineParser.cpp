/*
 * Turns one command-line string into a case-insensitive map of option names to values, and builds
 * such a string back from program arguments. parse clears the map and rescans the stored copy of
 * the text. It finds each "-" or "/", reads a name up to a blank or ":", and after ":" reads a
 * bare value up to the next blank or a quoted value up to the closing quote. find, has, hasValue
 * and getValue all lower-case the name they are given before looking it up, so lookups match the
 * lower-cased keys that addOption stores.
 */
#include "engine/CmdLineParser.h"

#include <cctype>

namespace engine {

namespace {

std::string lowerName(const char* name)
{
    // A null name gives an empty key, which matches nothing because addOption drops empty names.
    std::string key = name ? name : "";
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

void CmdLineParser::addOption(const std::string& name, const std::string& value)
{
    if (name.empty())
        return;
    // emplace does not overwrite, so with "-a:1 -A:2" the option "a" keeps "1".
    options_.emplace(lowerName(name.c_str()), value); // the first value stays
}

void CmdLineParser::parse(const char* text)
{
    if (!text)
        return;
    text_ = text;
    options_.clear();

    const std::string& s = text_;
    std::size_t p = 0;
    while (p < s.size()) {
        const std::size_t dash = s.find_first_of("-/", p);
        if (dash == std::string::npos)
            return;
        // A trailing "-" or "/" ends the scan without adding an option.
        const std::size_t start = dash + 1;
        if (start >= s.size())
            return;
        const std::size_t stop = s.find_first_of(" :", start);
        if (stop == std::string::npos) {
            addOption(s.substr(start), "");
            return;
        }
        const std::string name = s.substr(start, stop - start);
        // A ":" as the last character gives the option an empty value, as a blank after the name
        // does.
        if (s[stop] == ' ' || stop + 1 >= s.size()) {
            addOption(name, "");
            p = stop + 1;
            continue;
        }
        // A ":" with a value after it.
        std::size_t valueStart = stop + 1;
        std::size_t valueEnd;
        // Example: for /c:"d e" the value starts after the quote and ends before the next quote,
        // giving "d e".
        if (s[valueStart] == '"') {
            ++valueStart;
            valueEnd = s.find('"', valueStart);
        } else {
            valueEnd = s.find(' ', valueStart);
        }
        if (valueEnd == std::string::npos) {
            addOption(name, s.substr(valueStart));
            return;
        }
        addOption(name, s.substr(valueStart, valueEnd - valueStart));
        p = valueEnd + 1;
    }
}

CmdLineParser::OptionMap::const_iterator CmdLineParser::find(const char* name) const
{
    return options_.find(lowerName(name));
}

bool CmdLineParser::hasValue(const char* name) const
{
    auto it = find(name);
    return it != options_.end() && !it->second.empty();
}

const char* CmdLineParser::getValue(const char* name) const
{
    auto it = find(name);
    // The pointer stays valid only until the map changes, for example through the next parse.
    return it == options_.end() ? nullptr : it->second.c_str();
}

std::string CmdLineParser::joinArguments(int argc, const char* const* argv)
{
    std::string out;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (!out.empty())
            out += ' ';
        if (arg.find(' ') == std::string::npos) {
            out += arg;
            continue;
        }
        const std::size_t colon = arg.find(':');
        // Example: "-path:a b" becomes -path:"a b", so parse still splits the name at the ":"; "a
        // b" without a leading dash becomes "a b" in quotes.
        if (!arg.empty() && (arg[0] == '-' || arg[0] == '/') && colon != std::string::npos)
            out += arg.substr(0, colon + 1) + '"' + arg.substr(colon + 1) + '"';
        else
            out += '"' + arg + '"';
    }
    return out;
}

} // namespace engine
