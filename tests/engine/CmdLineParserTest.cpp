/*
 * Checks that engine::CmdLineParser turns command strings into an option map and that lookups on
 * that map ignore case. The first test runs a table of strings, each through a fresh parser so no
 * options carry over between cases. Later tests cover a null parse and feeding joinArguments
 * output back into parse.
 */
#include "engine/CmdLineParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Options = std::map<std::string, std::string>;

struct Case {
    const char* text;
    Options expected;
};

TEST(CmdLineParser, ParsesOptionsAndValues)
{
    // Read together, the cases show several rules: keys come out lowercased, and only a colon
    // attaches a value, since a space ends the option. The first of duplicate keys wins, a lone
    // dash yields nothing, and a dash inside a word still starts an option.
    const Case cases[] = {
        {"-log", {{"log", ""}}},
        {"/LOG", {{"log", ""}}},
        {"/c:1234", {{"c", "1234"}}},
        {"/p 1234", {{"p", ""}}},
        {"-name:\"a b\" -x", {{"name", "a b"}, {"x", ""}}},
        {"-a:", {{"a", ""}}},
        {"-a:1 -a:2", {{"a", "1"}}},
        {"plain words only", {}},
        {"game.exe -Quorbelt /s", {{"quorbelt", ""}, {"s", ""}}},
        {"-v:Mixed -w", {{"v", "Mixed"}, {"w", ""}}},
        {"-q:\"unterminated value", {{"q", "unterminated value"}}},
        {"-", {}},
        {"- -x", {{"x", ""}}},
        {"word-inside", {{"inside", ""}}},
    };
    for (const Case& c : cases) {
        engine::CmdLineParser parser;
        parser.parse(c.text);
        // The options are copied into a std::map so the comparison does not depend on the order or
        // container type getOptions returns.
        EXPECT_EQ(Options(parser.getOptions().begin(), parser.getOptions().end()), c.expected)
            << c.text;
    }
}

TEST(CmdLineParser, LookupsAreCaseInsensitiveAndReportMissingOptions)
{
    engine::CmdLineParser parser;
    parser.parse("-c:123 -log");
    EXPECT_NE(parser.find("LOG"), parser.end());
    EXPECT_TRUE(parser.hasValue("C"));
    EXPECT_FALSE(parser.hasValue("log"));
    EXPECT_STREQ(parser.getValue("c"), "123");
    EXPECT_EQ(parser.getValue("missing"), nullptr);
    EXPECT_FALSE(parser.hasValue("missing"));
}

TEST(CmdLineParser, NullKeepsThePreviousOptions)
{
    engine::CmdLineParser parser;
    parser.parse("-log");
    // A null text leaves both the options and getText from the last parse.
    parser.parse(nullptr);
    EXPECT_NE(parser.find("log"), parser.end());
    EXPECT_EQ(parser.getText(), "-log");
}

TEST(CmdLineParser, JoinedArgumentsParseLikeOneCommandString)
{
    const char* argv[] = {"-name:a b", "-log", "free text"};
    const std::string joined = engine::CmdLineParser::joinArguments(3, argv);
    // The argument holding a space gets its value quoted and the free text is quoted whole;
    // parsing the joined string gives "a b" back.
    EXPECT_EQ(joined, "-name:\"a b\" -log \"free text\"");
    engine::CmdLineParser parser;
    parser.parse(joined.c_str());
    EXPECT_STREQ(parser.getValue("name"), "a b");
    EXPECT_NE(parser.find("log"), parser.end());
}

} // namespace
