/*
 * Backs a test path host: all instances share one CellClass, it carries a counted segment made to
 * point back at it, answers neighbour lookups from a side-keyed map, and on destruction tells a
 * carried segment to detach its host.
 */
#include "tests/support/game/StubPathHost.h"

#include "source/data/CellClass.h"

namespace testsupport {

namespace {

CellClass* hostClass()
{
    // Built on the first call and kept for the program's life, so every host gets the same class
    // object.
    static RefPtr<CellClass> shared = [] {
        RefPtr<CellClass> made = new CellClass;
        made->name = "pathhost";
        return made;
    }();
    return shared.get();
}

StubCell::Kind named(const std::string& name)
{
    StubCell::Kind kind;
    kind.name = name;
    return kind;
}

} // namespace

StubPathHost::StubPathHost(const std::string& name) : StubCell(hostClass(), named(name)) {}

StubPathHost::~StubPathHost()
{
    if (carried)
        carried->detachHost();
}

void StubPathHost::carry(ICellPathSegment* segment)
{
    carried = segment;
    if (segment)
        segment->setHost(this);
}

void StubPathHost::join(StubPathHost* a, const Direction& side, StubPathHost* b)
{
    a->setNeighbour(side, b);
    b->setNeighbour(side.opposite(), a);
}

ICellPathSegment* StubPathHost::getActiveSegment()
{
    // An absent or inactive segment gives null.
    return carried && carried->isActive() ? carried.get() : nullptr;
}

IPathHost* StubPathHost::getNeighbourPathHost(const Direction& side)
{
    const auto it = neighbours.find(side.side());
    return it != neighbours.end() ? it->second : nullptr;
}

void StubPathHost::onNetworkChange(IPathHost*, const PathSegmentList&)
{
    ++networkNotices;
}

void StubPathHost::refreshEndpointImages()
{
    if (carried)
        carried->popUnusedEndpoints();
}

} // namespace testsupport
