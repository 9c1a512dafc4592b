/*
 * Runs a bonus level's timetable and its live thingies. The constructor points nextTime_ at the
 * class's first time and hooks the mouse signals. update advances the clock, fires each passed
 * time's events through fireEvent and spawn, then updates every live thingy and drops the finished
 * ones. onMouseButton only marks thingies through hitTest and ranks the hits; a clicked thingy
 * acts in its own next update, calling back into spawn. Landings report back through
 * onCollectableLanded and refreshClickedText.
 */
#include "source/game/bonuslevel/BonusLevelThingySequence.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "resources/CoinFlip.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/bonuslevel/BonusLevelThingy.h"
#include "source/game/IBonusGameLevel.h"
#include "source/game/IGameLevel.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <algorithm>

namespace {

// The timetable of a sequence made without a class: nothing is ever due.
const std::set<float>& noTimes()
{
    // A shared empty set, so without a class nextTime_ starts at its end and nothing ever fires.
    static const std::set<float> none;
    return none;
}

const std::set<float>& timesOf(const BonusLevelThingySequenceClass* sequenceClass)
{
    return sequenceClass ? sequenceClass->times : noTimes();
}

} // namespace

BonusLevelThingySequence::BonusLevelThingySequence(BonusLevelThingySequenceClass* sequenceClass)
    : VornhelmClassInstance<BonusLevelThingySequenceClass>(sequenceClass),
      nextTime_(timesOf(sequenceClass).begin())
{
    if (!sequenceClass)
        valid = false;
    getSceneItem()->setName("BonusLevelThingySequence");
    if (engine::Engine* e = engine::getEngine()) {
        // Presses and releases of both buttons all reach onMouseButton, so one click hit-tests
        // twice.
        e->leftDownSignal.connect(this, &BonusLevelThingySequence::onMouseButton);
        e->leftUpSignal.connect(this, &BonusLevelThingySequence::onMouseButton);
        e->rightDownSignal.connect(this, &BonusLevelThingySequence::onMouseButton);
        e->rightUpSignal.connect(this, &BonusLevelThingySequence::onMouseButton);
    }
}

BonusLevelThingySequence::~BonusLevelThingySequence()
{
    if (engine::Engine* e = engine::getEngine()) {
        e->leftDownSignal.disconnect(this);
        e->leftUpSignal.disconnect(this);
        e->rightDownSignal.disconnect(this);
        e->rightUpSignal.disconnect(this);
    }
    live_.clear();
}

bool BonusLevelThingySequence::update(float dt)
{
    // The multiplier speeds only the timetable; thingies age by the raw dt.
    clock_ += timeMultiplier_ * dt;
    const std::set<float>& times = timesOf(dataClass);
    // Every passed time fires in this one call: times {0.5, 1.0}, multiplier 2 and dt 0.6 move the
    // clock from 0 to 1.2 and fire both now.
    while (nextTime_ != times.end() && *nextTime_ <= clock_) {
        const auto due = dataClass->events.find(*nextTime_);
        if (due != dataClass->events.end()) {
            // A copy: the list belongs to the class and stays as it is, but
            // the events are held while they fire.
            const std::vector<RefPtr<BonusLevelThingyEvent>> events = due->second;
            for (const RefPtr<BonusLevelThingyEvent>& event : events)
                if (event)
                    fireEvent(*event);
        }
        ++nextTime_;
    }

    // Thingies spawned by the updates below (a clicked thingy's change) join
    // the list and get their first update next frame.
    const std::vector<RefPtr<BonusLevelThingy>> updating = live_;
    for (const RefPtr<BonusLevelThingy>& thingy : updating) {
        if (!thingy->update(dt))
            continue;
        // Flagged for deletion and erased from live_, while the copy still holds it until the loop
        // ends.
        thingy->getSceneItem()->setFlags(engine::Component::FLAG_DELETE_PENDING);
        live_.erase(std::find(live_.begin(), live_.end(), thingy));
    }
    // An empty timetable ends as soon as the last live thingy does.
    return nextTime_ == times.end() && live_.empty();
}

int BonusLevelThingySequence::getRemainingCount() const
{
    if (!dataClass)
        return 0;
    int remaining = 0;
    // Counts every entry at times not yet reached, null ones too, which fireEvent skips.
    for (auto time = nextTime_; time != dataClass->times.end(); ++time) {
        const auto due = dataClass->events.find(*time);
        if (due != dataClass->events.end())
            remaining += static_cast<int>(due->second.size());
    }
    return remaining;
}

void BonusLevelThingySequence::refreshClickedText()
{
    if (!level_)
        return;
    IGameLevel* gameLevel = level_->asGameLevel();
    GenericScreen* screen = gameLevel ? gameLevel->getLevelScreen() : nullptr;
    if (!screen)
        return;
    // Nothing changes when the level, its screen or the named text is missing.
    if (TextItem* text = screen->findTextItem(level_->getClickedTextAttachName()))
        text->setNumber(clickedCount_, std::string());
}

engine::Component* BonusLevelThingySequence::findScreenComponent(const std::string& name) const
{
    if (!level_ || name.empty())
        return nullptr;
    IGameLevel* gameLevel = level_->asGameLevel();
    GenericScreen* screen = gameLevel ? gameLevel->getLevelScreen() : nullptr;
    return screen ? screen->findComponent(name) : nullptr;
}

BonusLevelThingyClass* BonusLevelThingySequence::findDefinition(const std::string& name) const
{
    if (!dataClass)
        return nullptr;
    const auto found = dataClass->thingyDefs.find(name);
    return found == dataClass->thingyDefs.end() ? nullptr : found->second.get();
}

void BonusLevelThingySequence::fireEvent(const BonusLevelThingyEvent& event)
{
    BonusLevelThingyClass* definition = findDefinition(event.thingy);
    if (!definition)
        return;
    // An attach point that is named but missing still places the thingy (at
    // its offset alone); without a name the path is where the thingy goes.
    const bool named = !event.startAttach.empty();
    // placeAtStart is passed explicitly: the public spawn would skip placement for a named attach
    // point the screen lacks, leaving startPosition_ at (0, 0).
    spawn(definition, named ? findScreenComponent(event.startAttach) : nullptr, event.path.get(), false, 0, named);
}

BonusLevelThingy* BonusLevelThingySequence::spawn(BonusLevelThingyClass* definition, engine::Component* start,
                                                  Path* path, bool secondary, int otherHits)
{
    return spawn(definition, start, path, secondary, otherHits, start != nullptr);
}

BonusLevelThingy* BonusLevelThingySequence::spawn(BonusLevelThingyClass* definition, engine::Component* start,
                                                  Path* path, bool secondary, int otherHits, bool placeAtStart)
{
    if (!definition)
        return nullptr;
    RefPtr<BonusLevelThingy> thingy = new BonusLevelThingy(definition, this, path);
    thingy->setSecondary(secondary);
    thingy->setOtherHits(otherHits);
    if (placeAtStart)
        thingy->placeAtStart(start);

    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    engine::Component* scoringPosition = nullptr;
    // A star made at once is only an effect: the thingy never joins live_ or the item, and null is
    // returned.
    if (definition->makeStarInstantly) {
        if (IVornhelmHud* hud = manager ? manager->getHud() : nullptr)
            hud->addStar(1.0f, 0.0f, worldOffsetOf(start));
        scoringPosition = start;
    } else {
        // Parabolic thingies never add to the total, even when they count items.
        if (definition->parabolic) {
            thingy->startFlight(findScreenComponent(level_ ? level_->getPotAttachName() : std::string()));
        } else if (definition->incItemCount) {
            if (manager)
                manager->updateStats({"totalbonusitems"}, 1.0f);
            ++totalCount_;
        }
        live_.push_back(thingy);
        if (auto* own = dynamic_cast<engine::Container*>(getSceneItem()))
            own->addChild(thingy->getSceneItem());
        scoringPosition = thingy->getSceneItem();
    }

    // Secondary hits fire nothing. For example, scoreEvents "hit" stays "hit" with otherHits 0,
    // becomes "hit_2" with 1 and "hit_3" with 3.
    if (!secondary && scoringPosition && !definition->scoreEvents.empty() && manager) {
        std::string names = definition->scoreEvents;
        if (otherHits == 1)
            names += "_2";
        else if (otherHits >= 2)
            names += "_3";
        manager->fireEvents(names, worldOffsetOf(scoringPosition), 0, std::string());
    }
    return definition->makeStarInstantly ? nullptr : thingy.get();
}

void BonusLevelThingySequence::onCollectableLanded(bool nasty)
{
    // A nasty landing at 0 stays at 0, and a good one at 99 stays at 99.
    if (nasty)
        clickedCount_ = std::max(clickedCount_ - 1, 0);
    else
        clickedCount_ = std::min(clickedCount_ + 1, kMaxClickedCount);
}

void BonusLevelThingySequence::onMouseButton(const engine::Vector2<int>& point)
{
    const engine::Vector2<float> at(static_cast<float>(point.x), static_cast<float>(point.y));
    // Nothing is tested before a level is set or outside its play area.
    if (!level_ || !level_->isInPlayArea(at))
        return;
    BonusLevelThingy* main = nullptr;
    std::vector<BonusLevelThingy*> secondary;
    // Tested oldest first on a copy; hitTest marks every thingy under the point clicked, but only
    // those returning true are ranked.
    const std::vector<RefPtr<BonusLevelThingy>> testing = live_;
    for (const RefPtr<BonusLevelThingy>& thingy : testing) {
        if (!thingy->hitTest(at))
            continue;
        if (!main)
            main = thingy.get();
        else
            secondary.push_back(thingy.get());
    }
    if (!main)
        return;
    // The release repeats this and overwrites the main hit's count; secondary flags set here are
    // never cleared.
    main->setOtherHits(static_cast<int>(secondary.size()));
    for (BonusLevelThingy* thingy : secondary)
        thingy->setSecondary(true);
}
