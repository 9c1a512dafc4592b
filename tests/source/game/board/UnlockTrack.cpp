/*
 * Builds the cells and the unlock processor that the sparkle tests drive. Each TrackCell pairs a
 * stub cell with a positioned scene object of its own, hooks that object into the cell's path
 * segment, gives the cell its own stub pot, and writes each notice into the fixture's journal as
 * "<notice> <name>". The fixture's constructor fixes the processor class and its single sparkle.
 * Tests make cells with cell or line, which the fixture keeps alive in cells, turn them into
 * segments with path, then call unlock, which creates the processor on first use, hands it the
 * segments and runs one update just past the grace time.
 */
#include "tests/source/game/board/UnlockTrack.h"

#include "engine/Container.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/tools/SceneObjectMixin.h"

#include <algorithm>

// An empty object with a scene item, so the segment and the sparkle layer both have something
// placed at the cell's position.
class UnlockTrack::TrackCell::Place : public engine::Object, public SceneObjectMixin {};

// The Kind is built in an immediately called lambda so the stub base receives the name during
// initialisation; the reference capture is used only while the lambda runs.
UnlockTrack::TrackCell::TrackCell(CellClass* cellClass, const std::string& name, engine::Vector2<float> position,
                                  std::vector<std::string>* journal)
    : StubCell(cellClass,
               [&] {
                   Kind k;
                   k.name = name;
                   return k;
               }()),
      place_(new Place),
      pot_(new testsupport::StubPot),
      journal_(journal)
{
    place_->setPosition(position);
    setPosition(position);
    // The segment holds a raw pointer to the Place that place_ owns; the destructor clears it
    // before place_ lets the Place go.
    segment->sceneObject = place_.get();
    pot = pot_.get();
}

UnlockTrack::TrackCell::~TrackCell()
{
    segment->sceneObject = nullptr;
}

engine::Component* UnlockTrack::TrackCell::getSparkleImageLayer()
{
    return place_->getSceneItem();
}

void UnlockTrack::TrackCell::armRewardFinish()
{
    // The arm is counted first; the cell is then handed straight back to whichever processor last
    // sent "entered", and nothing is handed back before any entry.
    ++arms;
    if (rewardedBy)
        rewardedBy->takeRewardedCell(this);
}

void UnlockTrack::TrackCell::popWithoutEffect()
{
    ++pops;
    record("pop");
}

void UnlockTrack::TrackCell::leaveBoard()
{
    // Only the pot pointer is cleared; pot_ still keeps the StubPot alive.
    pot = nullptr;
}

void UnlockTrack::TrackCell::record(const std::string& notice)
{
    // journal_ points at the fixture's journal, which must outlive the cell.
    journal_->push_back(notice + " " + kind.name);
}

UnlockTrack::UnlockTrack()
{
    manager.hud = &hud;
    // With a grace time of 0.5, the 0.51 s update in unlock is the first tick that passes it.
    processorClass->loopCompleteGraceTime = 0.5f;
    processorClass->preRewardDelay = 0.0f;
    sparkle->delay = {0.0f, 0.0f};
    sparkle->speed = {100.0f, 100.0f};
    sparkle->maxSpeed = {100.0f, 100.0f};
    // With speed and maxSpeed both 100 and no acceleration, the sparkle keeps 100 units a second
    // from its first tick, since its delay is zero.
    processorClass->sparkles.add(sparkle, 1.0f);
}

UnlockTrack::~UnlockTrack() = default;

UnlockTrack::TrackCell* UnlockTrack::cell(const std::string& name, float x, float y, CellClass* ofClass)
{
    // Ownership stays in cells; a null class falls back to the fixture's own cellClass.
    cells.push_back(new TrackCell(ofClass ? ofClass : cellClass.get(), name, {x, y}, &journal));
    return cells.back().get();
}

CellClass* UnlockTrack::taggedClass(std::initializer_list<const char*> tags)
{
    classes.push_back(new CellClass);
    for (const char* tag : tags)
        classes.back()->pathTags.insert(tag);
    return classes.back().get();
}

std::vector<UnlockTrack::TrackCell*> UnlockTrack::line(int count, float spacing)
{
    std::vector<TrackCell*> made;
    for (int i = 0; i < count; ++i)
        made.push_back(cell(std::string(1, static_cast<char>('a' + i)), spacing * static_cast<float>(i)));
    return made;
}

PathSegmentList UnlockTrack::path(std::initializer_list<TrackCell*> list)
{
    return path(std::vector<TrackCell*>(list));
}

PathSegmentList UnlockTrack::path(const std::vector<TrackCell*>& list)
{
    PathSegmentList segments;
    for (TrackCell* each : list)
        segments.push_back(each->getSegment());
    return segments;
}

UnlockProcessor* UnlockTrack::makeProcessor()
{
    processor = new UnlockProcessor(processorClass.get());
    // Connected so that every finished signal increments finishes.
    processor->getFinishedSignal().connect(this, &UnlockTrack::onFinished);
    return processor.get();
}

void UnlockTrack::unlock(const PathSegmentList& segments)
{
    if (!processor)
        makeProcessor();
    processor->addNetwork(segments);
    // The extra 0.01 s makes this single tick end past the grace time.
    processor->update(processorClass->loopCompleteGraceTime + 0.01f);
}

std::vector<std::string> UnlockTrack::entries(const std::string& word) const
{
    std::vector<std::string> found;
    for (const std::string& entry : journal)
        if (entry.rfind(word + " ", 0) == 0)
            found.push_back(entry);
    return found;
}
