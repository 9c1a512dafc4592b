/*
 * Gives each test a temporary folder that lasts as long as the harness object, runs a tool through
 * the shell and captures its combined output and exit status, reads files whole as bytes, and
 * pulls start tags and their attributes out of XML text with regular expressions. The constructor
 * creates the folder and the destructor deletes it. The static helpers share no state and can be
 * called in any order.
 */
#include "tools/ToolHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace {

// Wraps the argument in single quotes so the shell passes it as one word with no expansion. An
// embedded quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
// 'it'\''s'.
std::string quoted(const std::string& arg)
{
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string unescape(const std::string& value)
{
    // The &amp; entity is replaced last, so a double-escaped "&amp;lt;" becomes "&lt;" and not
    // "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string out = value;
    for (const auto& [entity, text] : entities)
        for (size_t at = 0; (at = out.find(entity, at)) != std::string::npos; at += 1)
            out.replace(at, std::strlen(entity), text);
    return out;
}

} // namespace

const std::string& ToolHarness::Element::at(const std::string& key) const
{
    auto it = attributes.find(key);
    if (it == attributes.end())
        throw std::out_of_range("element <" + name + "> has no attribute " + key);
    return it->second;
}

int ToolHarness::Element::number(const std::string& key) const
{
    // std::stoi throws on a value with no leading digits and reads only the leading digits of a
    // value such as "12px".
    return std::stoi(at(key));
}

ToolHarness::ToolHarness()
{
    // mkdtemp replaces the trailing XXXXXX in place, which is why the buffer is writable rather
    // than a literal.
    std::string base = (std::filesystem::temp_directory_path() / "vh-tooltest-XXXXXX").string();
    if (!mkdtemp(base.data()))
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = base;
}

ToolHarness::~ToolHarness()
{
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

ToolHarness::Run ToolHarness::run(const std::string& tool, const std::vector<std::string>& args)
{
    std::string command = quoted(tool);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    // stderr is redirected into the pipe, so output holds both streams interleaved in the order
    // the tool wrote them.
    command += " 2>&1";
    Run result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    // A tool killed by a signal reports -1, the same as a failed start.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ToolHarness::readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<ToolHarness::Element> ToolHarness::parseElements(const std::string& xml)
{
    // Matches opening and self-closing tags whose names are letters only and whose attribute
    // values are in double quotes. End tags never match, because their '/' is not a letter.
    static const std::regex tag(R"(<([A-Za-z]+)((?:\s+[A-Za-z]+="[^"]*")*)\s*/?>)");
    static const std::regex attribute(R"(([A-Za-z]+)="([^"]*)\")");
    std::vector<Element> elements;
    for (std::sregex_iterator it(xml.begin(), xml.end(), tag), end; it != end; ++it) {
        Element element{(*it)[1], {}};
        std::string attrs = (*it)[2];
        for (std::sregex_iterator a(attrs.begin(), attrs.end(), attribute); a != end; ++a)
            element.attributes[(*a)[1]] = unescape((*a)[2]);
        elements.push_back(std::move(element));
    }
    return elements;
}
