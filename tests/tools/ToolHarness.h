// Runs a tool binary and inspects what it wrote: a temporary folder per test,
// the tool's exit code and output, files as bytes, and the elements of the
// simple XML the tools write.
#pragma once

#include <map>
#include <string>
#include <vector>

class ToolHarness {
public:
    struct Run {
        int exitCode = -1;
        std::string output; // stdout and stderr together
    };

    struct Element {
        std::string name;
        std::map<std::string, std::string> attributes;

        const std::string& at(const std::string& key) const;
        int number(const std::string& key) const;
    };

    ToolHarness();
    ~ToolHarness();
    ToolHarness(const ToolHarness&) = delete;
    ToolHarness& operator=(const ToolHarness&) = delete;

    // A fresh folder removed with the harness.
    const std::string& dir() const { return dir_; }

    static Run run(const std::string& tool, const std::vector<std::string>& args);
    static std::string readFile(const std::string& path);
    // The start tags of an XML text, in order, with attribute values unescaped.
    static std::vector<Element> parseElements(const std::string& xml);

private:
    std::string dir_;
};
