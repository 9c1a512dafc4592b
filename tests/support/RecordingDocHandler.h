// A document handler that writes every event it receives as one line of text,
// so that tests compare whole event sequences:
//   "startDocument", "start a x=1 y=2", "chars t&u", "end a", "endDocument".
#pragma once

#include "engine/AbstractDocHandler.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingDocHandler : public engine::AbstractDocHandler {
public:
    void startElement(const std::string& name, const engine::Params& attributes) override
    {
        std::string line = "start " + name;
        for (const auto& [key, value] : attributes.entries())
            line += " " + key + "=" + value;
        events.push_back(line);
    }
    void endElement(const std::string& name) override { events.push_back("end " + name); }
    void startDocument() override { events.push_back("startDocument"); }
    void endDocument() override { events.push_back("endDocument"); }
    void characters(const std::string& text) override { events.push_back("chars " + text); }

    std::vector<std::string> events;
};

} // namespace testsupport
