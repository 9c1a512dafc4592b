/*
 * Drives the minotaur's charge. takeTurn arms a one-second countdown. When update sees it cross
 * zero while idle, chooseChargeDirection weighs each side by the cells the minotaur could crush in
 * a row, and the state machine enters CrushingState. That state moves the minotaur in fixed steps
 * at rising speed. Each time it passes a pot's centre, moveToNextPot crushes the next cell, moves
 * the minotaur into that pot and leaves rubble in the old one. The charge lands once no move has
 * succeeded for the grace time.
 */
#include "source/game/cells/kinds/CMinotaurCell.h"

#include "engine/Random.h"
#include "engine/StringUtil.h"
#include "resources/WeightedList.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/PathID.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ILayeredSceneObject.h"
#include "source/tools/VornhelmDebugManager.h"

#include <set>

namespace {

// No board row is longer: a walk that goes on is a broken link.
constexpr int kMaxWalk = 1000;

// Returns the game cell of some pot contents, or null.
IGameCell* cellIn(IPotContents* contents)
{
    return contents ? contents->asGameCell() : nullptr;
}

// The rubble keeps a path that joins two sides or more; any other gets the
// level's default path.
std::string rubblePathOf(IGameCell* crushed)
{
    IPathHost* host = crushed ? crushed->asPathHost() : nullptr;
    ICellPathSegment* segment = host ? host->getActiveSegment() : nullptr;
    if (!segment)
        return "default";
    // A path ID whose text has at least two distinct characters is kept. A single repeated
    // character, an invalid ID or no active segment gives "default".
    const PathID id = segment->getPathID();
    const std::set<char> sides(id.text().begin(), id.text().end());
    return isValidPathID(id) && sides.size() > 1 ? id.text() : "default";
}

} // namespace

// The crushing state is owned here and reached by name through getStateByName. The speed and
// acceleration ranges default to 200 to 300.
CMinotaurCell::CMinotaurCell(CellClass* cellClass)
    : CNormalCell(cellClass),
      rubbleCellClass_(cellClass->attributes.getString("rubblecellclass", "crumblecell")),
      chargeSpeedRange_(cellClass->attributes.getRange("chargespeed", {200.0f, 300.0f})),
      chargeAccelRange_(cellClass->attributes.getRange("chargeaccel", {200.0f, 300.0f})),
      crushingState_(std::make_unique<CrushingState>(this))
{
    // Crush sounds are a set of names, so duplicates collapse.
    splitCommaList(cellClass->attributes.getString("crushsounds", ""), crushSounds_, true);
}

CMinotaurCell::~CMinotaurCell()
{
    // The machine must not exit a state that is gone.
    if (getCurrentState() == crushingState_.get())
        enterState(nullptr);
}

CBaseCell::GameCellState* CMinotaurCell::getStateByName(const std::string& name)
{
    // The state machine reaches the charge through this name, and any other name goes to the base
    // cell.
    if (name == "crushz0rz")
        return crushingState_.get();
    return CNormalCell::getStateByName(name);
}

void CMinotaurCell::takeTurn()
{
    if (!passSpawnSickness())
        return;
    INormalGameLevel* level = getLevel();
    if (level && level->isClickFrenzy())
        return;
    // The charge waits one second, and update starts it when this countdown crosses zero.
    chargeCountdown_ = 1.0f;
    setImageCondition("abouttocrush", true);
    playSounds("minotaurabouttocrush");
}

void CMinotaurCell::click(bool rightButton)
{
    // A debug click sets the countdown just above zero, so the next idle update starts a charge.
    if (isCreatureDebugClick(rightButton))
        chargeCountdown_ = 0.01f;
    else
        CNormalCell::click(rightButton);
}

void CMinotaurCell::update(float seconds)
{
    // The charge moves the minotaur from pot to pot, and a pot that lets go
    // may hold the last reference.
    const RefPtr<CBaseCell> keep = selfReference();
    GameCellState* state = getCurrentState();
    // The countdown runs only while the minotaur is idle and the countdown is below kStopped.
    if (chargeCountdown_ < kStopped && state && state->isIdle()) {
        const float old = chargeCountdown_;
        chargeCountdown_ -= seconds;
        INormalGameLevel* level = getLevel();
        // Only the frame that takes the countdown from positive to zero or below can start a
        // charge. Later frames see old at or below zero, so a countdown that found no direction,
        // or lapsed during a frenzy, does not retry.
        if (chargeCountdown_ <= 0.0f && old > 0.0f && !(level && level->isClickFrenzy())) {
            const Direction direction = chooseChargeDirection();
            if (direction.isValid()) {
                chargeDirection_ = direction;
                changeState("crushz0rz");
                setImageCondition("abouttocrush", false);
            }
        }
    }
    CNormalCell::update(seconds);
}

int CMinotaurCell::countCrushable(const Direction& direction)
{
    int count = 0;
    IPot* pot = pot_;
    // Walks outward from the minotaur's pot, one nearest host pot at a time. Empty or non-host
    // pots are stepped over, the first cell that cannot be crushed ends the walk, and kMaxWalk
    // bounds it. For example, crushable, empty, crushable, then an uncrushable cell gives 2.
    for (int steps = 0; pot && steps < kMaxWalk; ++steps) {
        pot = pot->getNearestHostPot(direction);
        IPotContents* contents = pot ? pot->getContents() : nullptr;
        if (!contents || !pot->asHostPot())
            continue;
        IGameCell* cell = cellIn(contents);
        if (!cell || !cell->canBeCrushedByMinotaur())
            break;
        ++count;
    }
    return count;
}

Direction CMinotaurCell::chooseChargeDirection()
{
    debugPrint("Minotaur Evaluating directions\n");
    WeightedList<int> directions;
    // The way back along the last charge gets the fixed kReverseWeight, whatever lies there. Every
    // other side is weighted by countCrushable, and a side of weight zero is left out of the pick.
    const Direction reverse = lastDirection_.opposite();
    for (int side = 0; side < Direction::kCount; ++side) {
        const Direction direction = Direction::fromSide(side);
        float weight;
        if (lastDirection_.isValid() && direction == reverse) {
            weight = kReverseWeight;
            debugPrint("Found Last Direction %d, relative weight =%f\n", side, static_cast<double>(weight));
        } else {
            weight = static_cast<float>(countCrushable(direction));
            debugPrint("Direction %d, relative weight =%f\n", side, static_cast<double>(weight));
        }
        if (weight > 0.0f)
            directions.add(side, weight);
    }
    // A pick out of range clears lastDirection_. The caller checks that the returned direction is
    // valid before charging.
    const int pick = directions.pick();
    lastDirection_ = pick >= 0 && pick < Direction::kCount ? Direction::fromSide(pick) : Direction::none;
    debugPrint("Chose Direction %d\n", pick);
    return Direction::fromSide(pick);
}

bool CMinotaurCell::moveToNextPot(const Direction& direction)
{
    IPot* from = pot_;
    IHostPot* fromHost = from ? from->asHostPot() : nullptr;
    IPot* next = from ? from->getNearestHostPot(direction) : nullptr;
    // No move happens without a host pot to leave and a pot to enter.
    if (!fromHost || !next)
        return false;
    IPotContents* contents = next->getContents();
    IGameCell* victim = cellIn(contents);
    // Contents that are no cell cannot be crushed either.
    if (contents && (!victim || !victim->canBeCrushedByMinotaur()))
        return false;

    // Keeps the minotaur referenced while its old pot releases it.
    const RefPtr<CBaseCell> keep = selfReference();
    INormalGameLevel* level = getLevel();
    // The world position is kept, so the minotaur stays where it was on screen after entering the
    // next pot. Its local position is then short of that pot's centre, and the charge carries on
    // toward it.
    const engine::Vector2<float> world = getWorldPosition();
    // The rubble's path is read before the victim is popped. Entering an empty pot gives
    // "default".
    const std::string rubblePath = rubblePathOf(victim);
    if (victim) {
        victim->markCrushedByMinotaur();
        next->popContents();
    }
    fromHost->releaseContents();
    if (IHostPot* nextHost = next->asHostPot()) {
        nextHost->setContents(this);
        ILayeredSceneObject* scene = next->asLayeredSceneObject();
        setPosition(scene ? world - scene->getWorldPosition() : world);
    }
    // Rubble goes into the pot just left on every move, crush or not. Without a level, or when no
    // cell is spawned, no rubble is placed.
    IGameCell* rubble = level ? level->spawnLimitedCell(rubbleCellClass_, "normal", rubblePath, false) : nullptr;
    const RefPtr<IGameCell> keepRubble = rubble;
    if (rubble)
        fromHost->switchContentsNow(rubble->asPotContents());
    return true;
}

// --- the charge ---------------------------------------------------------------------------------

void CMinotaurCell::CrushingState::enter()
{
    // The level holds the minotaur as pending for the whole charge, and its paths are switched
    // off. Speed and acceleration are drawn once per charge from their ranges.
    CMinotaurCell* m = minotaur;
    INormalGameLevel* level = m->getLevel();
    if (level)
        level->setCellPending(m, true);
    m->setPathsEnabled(false);
    direction = m->chargeDirection_;
    // graceTimer starts at zero, so a first move that fails ends the charge on that step.
    graceTimer = 0.0f;
    accumulator = 0.0f;
    speed = engine::randomFloat(m->chargeSpeedRange_.first, m->chargeSpeedRange_.second);
    accel = engine::randomFloat(m->chargeAccelRange_.first, m->chargeAccelRange_.second);
    m->setImageCondition("crushing", true);
    if (level) {
        level->setCellPending(m, true);
        level->markBoardChanged(m->getDebugName() + " begin crush");
    }
    ::playSounds(m->crushSounds_);
    m->onChargeStart();
}

void CMinotaurCell::CrushingState::exit()
{
    minotaur->setImageCondition("crushing", false);
    minotaur->onChargeEnd();
}

void CMinotaurCell::CrushingState::update(float seconds)
{
    const RefPtr<CBaseCell> keep = minotaur->selfReference();
    // Time builds up in the accumulator and each kStep runs one step, so the motion does not
    // depend on the frame rate. A failed step lands the minotaur, returns it to idle and drops any
    // time left over.
    accumulator += seconds;
    while (accumulator >= kStep) {
        accumulator -= kStep;
        if (!step()) {
            minotaur->playSounds("land");
            minotaur->changeState("idle");
            return;
        }
    }
}

bool CMinotaurCell::CrushingState::step()
{
    // Each step adds accel/30 to the speed and moves speed/30 along the direction. At speed 200
    // and accel 300, the first step reaches 210 and moves 7 px.
    speed += accel / 30.0f;
    const engine::Vector2<float> unit = direction.toUnitVector();
    const engine::Vector2<float> position = minotaur->getPosition() + unit * (speed / 30.0f);
    minotaur->setPosition(position);
    // Still short of the pot's centre.
    if (unit.x * position.x + unit.y * position.y < 0.0f)
        return true;
    // Past the centre, the minotaur moves on to the next pot, which restarts the grace time.
    if (minotaur->moveToNextPot(direction)) {
        graceTimer = kGrace;
        return true;
    }
    // When blocked, the minotaur snaps to its pot's centre and the grace time runs down by one
    // step. Each later step moves it past the centre again and retries, so a pot that frees up
    // within kGrace lets the charge go on.
    minotaur->setPosition(engine::Vector2<float>(0.0f, 0.0f));
    graceTimer -= kStep;
    return graceTimer >= 0.0f;
}
