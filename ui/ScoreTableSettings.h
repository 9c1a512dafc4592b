// What a high-score table screen is made from: its layout, how many rows it
// keeps, the entries it starts with and the layout components it hides. The
// screen reads these for its whole life from whoever owns them (the data
// class of the table is built on them).
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>

struct ScoreTableSettings {
    // Score (ascending) -> the names holding it, the one written last first.
    using EntryMap = std::map<int, std::deque<std::string>>;

    EntryMap defaultEntries;
    std::set<std::string> hideComponents;
    std::string layout;
    int maxEntries = 12;
};
