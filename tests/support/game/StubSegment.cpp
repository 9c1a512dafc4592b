/*
 * Backs a test segment: each gets a fresh identity tag, links are stored per side as (segment,
 * mutual) pairs on both segments, and image-class pushes and pops are logged with + and -
 * prefixes.
 */
#include "tests/support/game/StubSegment.h"

#include "source/game/board/IdentityTag.h"

namespace testsupport {

StubSegment::StubSegment(const std::string& n) : name(n), identityTag(nextIdentityTag()) {}

void StubSegment::link(const Direction& side, StubSegment* other, bool mutual)
{
    links[side.value] = {other, mutual};
    other->links[side.opposite().value] = {this, mutual};
}

ICellPathSegment* StubSegment::getConnectedNeighbour(const Direction& side, bool mutual)
{
    const auto it = links.find(side.value);
    // Mutual queries skip one-way links; invalid or unlinked sides give null.
    if (!side.isValid() || it == links.end() || (mutual && !it->second.second))
        return nullptr;
    return it->second.first;
}

void StubSegment::pushImageClass(const std::string& imageClass, ICellPathSegment*, ICellPathSegment*)
{
    imageClasses.push_back("+" + imageClass);
}

void StubSegment::popImageClass(const std::string& imageClass, ICellPathSegment*)
{
    imageClasses.push_back("-" + imageClass);
}

} // namespace testsupport
