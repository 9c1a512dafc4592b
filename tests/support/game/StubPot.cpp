/*
 * Records what the board does to a test pot: links and position land in plain fields, updates are
 * counted and over/out calls go to events, each also written to an optional journal with the
 * kind's name.
 */
#include "tests/support/game/StubPot.h"

namespace testsupport {

StubPot::StubPot(Kind k) : kind(std::move(k))
{
    setLayerCount(5);
}

StubPot::~StubPot()
{
    // Clears the contents' back pointer so it does not point at a destroyed pot.
    if (contents)
        contents->setPot(nullptr);
}

IPot* StubPot::linkAt(const std::map<int, IPot*>& links, const Direction& side)
{
    const auto it = links.find(side.value);
    // An invalid side gives null even with a stored link.
    return side.isValid() && it != links.end() ? it->second : nullptr;
}

void StubPot::note(const std::string& event)
{
    events.push_back(event);
    if (journal)
        journal->push_back(event + " " + kind.name);
}

void StubPot::update(float seconds)
{
    ++updates;
    lastStep = seconds;
    if (journal)
        journal->push_back("update " + kind.name);
}

void StubPot::setBoardPosition(int c, int r)
{
    column = c;
    row = r;
    positioned = true;
}

void StubPot::getBoardPosition(int& c, int& r)
{
    c = column;
    r = row;
}

void StubPot::popContents()
{
    if (contents)
        contents->pop();
}

INormalGameLevel* StubPot::getLevel()
{
    return nullptr;
}

bool StubPot::switchContents(IPotContents* newContents, float)
{
    return switchContentsNow(newContents);
}

bool StubPot::switchContentsNow(IPotContents* newContents)
{
    setContents(newContents);
    return true;
}

void StubPot::setContents(IPotContents* newContents)
{
    // Keeps the new contents alive in case releasing the old drops their last count, as when the
    // same contents are set again.
    RefPtr<IPotContents> keep = newContents;
    releaseContents();
    contents = newContents;
    if (contents) {
        contents->setPot(this);
        contents->attachToPot();
    }
}

void StubPot::releaseContents()
{
    RefPtr<IPotContents> old = std::move(contents);
    if (old) {
        old->detachFromPot();
        old->setPot(nullptr);
    }
}

engine::Vector2<float>& StubPot::getTooltipPosition(engine::Vector2<float>& out)
{
    out = getCenter();
    return out;
}

} // namespace testsupport
