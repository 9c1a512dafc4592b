// What a screen layout file names, read without building it: each named
// element's name with what the layout would make of it (any item, a group, a
// text item, an animation), its includes followed. The start-up validation
// reads every layout it checks through one of these, once.
#pragma once

#include "source/game/RequiredLayoutItems.h"

#include <map>
#include <string>

class LayoutItemScan {
public:
    // Parses the file and what it includes; false when it cannot be opened.
    // A malformed file is the XML reader's fatal error, as when it is shown.
    bool read(const std::string& file);

    // Whether the layout names the item (any case) as that kind of thing.
    bool has(const std::string& name, RequiredLayoutItems::Kind kind) const;

private:
    class Handler;
    friend class Handler;

    void record(const std::string& element, const std::string& name);

    // Lower-cased name -> bits of RequiredLayoutItems::Kind.
    std::map<std::string, unsigned> kinds_;
};
