/*
 * Side mask, removal, validity and rotation of path IDs; removal and rotation edit the digits and
 * set dirty, which updateSideMask clears.
 */
#include "source/game/board/PathID.h"

#include <algorithm>

void PathID::updateSideMask()
{
    uint32_t mask = 0;
    for (char c : digits)
        mask |= 1u << ((c - '0') & 31);
    sideMask = mask;
    dirty = 0;
}

void PathID::removeSide(PathID& id, const Direction& direction)
{
    id.dirty = 1;
    const char sought = direction.isValid() ? direction.digit() : 'x';
    std::erase(id.digits, sought);
}

bool isValidPathID(const std::string& text)
{
    if (text == PathID::kInvalidText || text.size() > static_cast<std::size_t>(Direction::kCount))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PathID& rotatePathID(PathID& id, const Direction& rotation)
{
    id.dirty = 1;
    // Each digit plus the turn is wrapped again by fromSide, so '5' turned by 1 becomes '0'.
    const int turn = Direction::fromSide(rotation.value).value;
    for (char& c : id.digits)
        c = Direction::fromSide(c - '0' + turn).digit();
    std::sort(id.digits.begin(), id.digits.end());
    return id;
}
