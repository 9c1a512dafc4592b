/*
 * Moves a falling cell pot by pot in fixed 1/30 s steps. Each step speeds the cell up and moves it
 * toward its pot's centre. At the centre the cell either passes into the next host pot or waits
 * there and then lands. The level counts the cell as pending from enter on.
 */
#include "source/game/board/cell/FallingState.h"

#include "engine/Random.h"
#include "source/data/CellClass.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ILayeredSceneObject.h"

void CBaseCell::FallingState::enter()
{
    CBaseCell* c = cell();
    if (c->mouseOver_)
        c->onMouseOut();
    // Zero, so a cell that cannot fall further when it first reaches a centre lands on that same
    // step.
    landTimer_ = 0.0f;
    // Reset here; the caller sets the real direction through setFallDirection after changeState
    // has entered this state.
    direction_ = Direction::none;
    accumulator_ = 0.0f;
    const CellClass* cls = c->dataClass;
    speed_ = engine::randomFloat(cls->fallStartSpeed.first, cls->fallStartSpeed.second);
    accel_ = engine::randomFloat(cls->fallAccel.first, cls->fallAccel.second);
    c->onFallStart();
    c->setImageCondition("falling", true);
    if (INormalGameLevel* level = c->getLevel()) {
        level->setCellPending(c, true);
        level->markBoardChanged(c->getDebugName() + " begin fall");
    }
}

void CBaseCell::FallingState::exit()
{
    CBaseCell* c = cell();
    c->onFallEnd();
    c->setImageCondition("falling", false);
}

void CBaseCell::FallingState::update(float seconds)
{
    accumulator_ += seconds;
    // A 0.1 s frame runs three whole steps; the remainder carries over into the next update.
    while (accumulator_ >= kStep) {
        accumulator_ -= kStep;
        if (step()) {
            CBaseCell* c = cell();
            c->playSounds("land");
            c->changeState("idle");
            return;
        }
    }
}

bool CBaseCell::FallingState::step()
{
    CBaseCell* c = cell();
    speed_ += accel_ * kStep;
    const engine::Vector2<float> unit = direction_.toUnitVector();
    const engine::Vector2<float> position = c->getPosition() + unit * (speed_ * kStep);
    c->setPosition(position);
    // The position is relative to the pot's centre: a negative projection on the fall direction
    // means the centre is still ahead.
    if (unit.x * position.x + unit.y * position.y < 0.0f)
        return false;
    if (c->canFallToward(direction_)) {
        moveToNextPot();
        landTimer_ = kLandWait;
        return false;
    }
    c->setPosition({0.0f, 0.0f});
    landTimer_ -= kStep;
    return landTimer_ < 0.0f;
}

void CBaseCell::FallingState::moveToNextPot()
{
    CBaseCell* c = cell();
    IPot* from = c->pot_;
    IPot* to = from ? from->getNearestHostPot(direction_) : nullptr;
    IHostPot* fromHost = from ? from->asHostPot() : nullptr;
    IHostPot* toHost = to ? to->asHostPot() : nullptr;
    if (!fromHost || !toHost)
        return;
    const engine::Vector2<float> world = c->getWorldPosition();
    // Between the two pots nobody else holds the cell.
    const RefPtr<CBaseCell> keep = c->selfReference();
    fromHost->releaseContents();
    toHost->setContents(c);
    ILayeredSceneObject* toScene = to->asLayeredSceneObject();
    // Keeps the cell's world position, so it does not jump on screen when it changes pot.
    c->setPosition(world - (toScene ? toScene->getWorldPosition() : engine::Vector2<float>()));
}

void CBaseCell::FallingState::interrupt(const std::string&)
{
    cell()->changeState("idle");
}
