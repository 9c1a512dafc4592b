// A path inside a cell, written as the digits of the sides it joins ("03"
// joins side 0 and side 3; at most six digits). "invalid" stands for no path.
// A plain value: cells, path segments and pools hand it around and rotate it
// when a cell turns. The side mask (bit d for every digit d) is kept lazily:
// callers that read it call updateSideMask first while dirty is set.
#pragma once

#include "source/game/board/Direction.h"

#include <cstdint>
#include <string>
#include <utility>

class PathID {
public:
    // The text of no path.
    static constexpr const char* kInvalidText = "invalid";

    // No path ("invalid"), mask stale.
    PathID() : digits(kInvalidText) {}
    // The given text, mask stale.
    explicit PathID(std::string text) : digits(std::move(text)) {}

    // Recomputes the mask from the text and clears dirty.
    void updateSideMask();
    // Removes every occurrence of the direction's digit (marks the mask
    // stale); an out-of-range direction removes nothing.
    static void removeSide(PathID& id, const Direction& direction);

    const std::string& text() const { return digits; }
    bool operator==(const PathID& other) const { return digits == other.digits; }

    uint8_t dirty = 1;
    std::string digits;
    uint32_t sideMask = 0;  // meaningful only while dirty is clear
};

// True when every character is a decimal digit, the text is not "invalid"
// and it has at most six characters. The empty text (a path with no sides)
// is valid.
bool isValidPathID(const std::string& text);
inline bool isValidPathID(const PathID& id)
{
    return isValidPathID(id.digits);
}

// Turns every side of the ID by the rotation (its value wrapped into 0..5
// whether raw or not; none turns by 0) and sorts the digits ascending: "05"
// by 1 is "01". Returns the ID.
PathID& rotatePathID(PathID& id, const Direction& rotation);
