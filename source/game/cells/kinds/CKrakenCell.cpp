/*
 * Steals coins for the kraken cell. The level asks wantsCoin about each passing coin, and after a
 * yes, suckCoin takes the coin from its parent, wraps it in a container in the "underfx" layer and
 * records a SuckCoin flight. Each update advances every flight under a pull toward the kraken and
 * shrinks its container, until swallow ends the flight at chomp distance or after
 * kMaxFlightSeconds. onRewardStart takes the kraken out of play and drops its flights, and
 * isSettled stays false while flights exist and for a second after the last.
 */
#include "source/game/cells/kinds/CKrakenCell.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"

#include <algorithm>
#include <cmath>

namespace {

// A quarter turn: a coin starts across the line to the kraken and spirals in.
constexpr float kQuarterTurn = 1.570795f;
// Minimum seconds between two eaten coins. suckCoin sets it and update counts it down, so
// wantsCoin refuses a second coin in the same instant even when the count is due.
constexpr float kEatCooldown = 0.05f;

float length(const engine::Vector2<float>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Null is ignored, so a SuckCoin whose container or coin was never set can still be destroyed.
void markDeletePending(engine::Component* component)
{
    if (component)
        component->setFlags(engine::Component::FLAG_DELETE_PENDING);
}

} // namespace

// Both components are flagged for deletion when the flight object goes, whether it was swallowed
// or dropped by onRewardStart.
CKrakenCell::SuckCoin::~SuckCoin()
{
    markDeletePending(container.get());
    markDeletePending(coin.get());
}

// All tuning comes from the cell class attributes, with the defaults shown. coinsUntilEat_ starts
// full, so the first coinsPerEat_ coins pass untouched.
CKrakenCell::CKrakenCell(CellClass* cellClass)
    : CNormalCell(cellClass),
      coinsPerEat_(cellClass->attributes.getInt("coinspereat", 2)),
      coinsUntilEat_(coinsPerEat_),
      coinAccel_(cellClass->attributes.getFloat("coinaccel", 100.0f)),
      chompFx_(cellClass->attributes.getString("chompfx", "bonusFx")),
      startSpeed_(cellClass->attributes.getFloat("startspeed", 500.0f)),
      velocityDampMult_(cellClass->attributes.getFloat("velocitydampmult", 0.0f)),
      coinFx_(cellClass->attributes.getString("coinfx", ""))
{
    createDefaultPath(PathID());
}

CKrakenCell::~CKrakenCell() = default;

// True only when there is a level, it has a game level and that game is finished. A kraken without
// a level never sees the level as over.
bool CKrakenCell::isLevelOver()
{
    INormalGameLevel* level = getLevel();
    IGameLevel* game = level ? level->asGameLevel() : nullptr;
    return game && game->isFinished();
}

void CKrakenCell::showSwirly(bool on)
{
    setImageCondition("swirly", on);
    swirlyShown_ = on;
}

bool CKrakenCell::wantsCoin()
{
    // Spawn sickness, a click frenzy, having left play, a finished level or a running eat cooldown
    // each refuse the coin without touching the count.
    if (spawnSicknessTurns_ >= 1)
        return false;
    INormalGameLevel* level = getLevel();
    if ((level && level->isClickFrenzy()) || leftPlay_)
        return false;
    if (isLevelOver() || eatCooldown_ > 0.0f)
        return false;
    // With coinspereat 2 the count goes from 2 to 1 (pass), then 1 to 0 (pass), then 0 to -1
    // (take), so the third coin is taken. Once the count is at or below zero every coin is wanted
    // until suckCoin resets it.
    const int passing = coinsUntilEat_;
    coinsUntilEat_ = passing - 1;
    if (passing >= 1)
        return false;
    // The swirl shows from the first wanted coin until update sees the last flight end.
    if (!swirlyShown_)
        showSwirly(true);
    return true;
}

void CKrakenCell::suckCoin(engine::Component* coin)
{
    // A coin offered during spawn sickness or after leaving play stays where it is, and neither
    // the count nor the cooldown is reset.
    if (!coin || spawnSicknessTurns_ > 0 || leftPlay_)
        return;
    eatCooldown_ = kEatCooldown;
    coinsUntilEat_ = coinsPerEat_;
    // Holds the coin while it is taken out of its parent.
    const RefPtr<engine::Component> keep = coin;
    const engine::Vector2<float> start = coin->getWorldPosition();
    if (engine::Container* parent = coin->getParent())
        parent->removeChild(coin);

    RefPtr<SuckCoin> flight = new SuckCoin;
    flight->container = new engine::Container("Suck Coin Container");
    flight->coin = coin;
    // The container takes the coin's scale and the coin is reset to 1, so the coin looks unchanged
    // while advance shrinks only the container.
    flight->container->setScale(coin->getScale().x, coin->getScale().y);
    coin->setScale(1.0f);
    if (IVornhelmApp* app = getVornhelmApp())
        if (!coinFx_.empty())
            app->spawnEffect(coinFx_, flight->container.get());
    flight->container->addChild(coin);

    // The flight starts at startSpeed_ along the line to the kraken turned a quarter turn, so it
    // starts across that line; the pull in advance bends it into a spiral. startDistance is kept
    // for the shrink ratio.
    engine::Vector2<float> toKraken = getWorldPosition() - start;
    flight->startDistance = length(toKraken);
    engine::normalize(toKraken);
    flight->velocity = toKraken * startSpeed_;
    engine::rotate(flight->velocity, kQuarterTurn);
    suckCoins_.push_back(flight);

    engine::Container* layer = sceneLayer("underfx");
    if (layer)
        layer->addChild(flight->container.get());
    // Positions are local to the layer. With no layer the container is never added anywhere and
    // takes the world start position. The coin sits at the container's origin.
    flight->container->setPosition(layer ? start - layer->getWorldPosition() : start);
    coin->setPosition(0.0f, 0.0f);
}

void CKrakenCell::onRewardStart()
{
    // Releases every flight. removeKraken and leftPlay_ then keep further coins from being offered
    // or taken.
    suckCoins_.clear();
    if (INormalGameLevel* level = getLevel())
        level->removeKraken(this);
    leftPlay_ = true;
    CNormalCell::onRewardStart();
}

void CKrakenCell::swallow(SuckCoin& flight)
{
    // The caller removes the flight from the list after this.
    spawnEffectAtObject(this, chompFx_);
    setImageCondition("coinchomp", true);
    markDeletePending(flight.container.get());
    markDeletePending(flight.coin.get());
}

bool CKrakenCell::advance(SuckCoin& flight, float seconds)
{
    // The coin is pinned to its container's origin each frame, so only the container moves.
    flight.coin->setPosition(0.0f, 0.0f);
    const engine::Vector2<float> at = flight.container->getWorldPosition();
    const engine::Vector2<float> toKraken = getWorldPosition() - at;
    const float distance = length(toKraken);
    // This is the unit pull toward the kraken. At distance zero the zero vector is used instead of
    // dividing by zero.
    const engine::Vector2<float> pull = distance > 0.0f ? toKraken / distance : toKraken;

    // Damping keeps the direction and scales the speed by 1 - velocityDampMult_ * seconds, which
    // leaves it unchanged at the default 0. Then coinAccel_ * seconds is added toward the kraken:
    // with 100 and a 0.02 s frame, that is 2 px/s.
    const float speed = length(flight.velocity);
    if (speed > 0.0f) {
        engine::normalize(flight.velocity);
        flight.velocity *= speed - speed * velocityDampMult_ * seconds;
    }
    flight.velocity += pull * (seconds * coinAccel_);

    flight.age += seconds;
    if (distance < kChompDistance) {
        swallow(flight);
        return true;
    }
    // The warning is logged once per kraken, and later lost flights are swallowed silently.
    if (flight.age > kMaxFlightSeconds) {
        if (!lostFlightLogged_) {
            if (engine::Engine* engine = engine::getEngine())
                engine->log("WARNING: kraken \"%s\": a coin flew %g s without arriving; swallowed where it was\n",
                            dataClass->name.c_str(), static_cast<double>(kMaxFlightSeconds));
            lostFlightLogged_ = true;
        }
        swallow(flight);
        return true;
    }
    // The scale follows 1.5 times the share of the start distance still left, but never grows.
    // From 300 px at scale 1 it holds at 1 until the coin is within 200 px, and it is 0.5 at 100
    // px.
    const float current = flight.container->getScale().x;
    if (flight.startDistance > 0.0f)
        flight.container->setScale(std::clamp(distance / flight.startDistance * 1.5f, 0.0f, current));
    // The new world position is converted into the parent's space, or used as is when there is no
    // parent.
    const engine::Vector2<float> next = at + flight.velocity * seconds;
    engine::Container* parent = flight.container->getParent();
    flight.container->setPosition(parent ? next - parent->getWorldPosition() : next);
    return false;
}

void CKrakenCell::update(float seconds)
{
    // Keeps a reference to the kraken for the whole update, so it outlives anything this frame
    // releases.
    const RefPtr<CBaseCell> keep = selfReference();
    // holdTimer_ stays at 1 while coins fly and counts down once none are left, which keeps
    // isSettled false for a second after the last swallow.
    holdTimer_ = suckCoins_.empty() ? holdTimer_ - seconds : 1.0f;
    // This runs below zero without a floor; wantsCoin only checks whether it is above zero.
    eatCooldown_ -= seconds;
    if (leftPlay_ || isLevelOver()) {
        showSwirly(false);
    } else {
        // The swirl is hidden here only when this update swallowed the last flight.
        const bool flying = !suckCoins_.empty();
        // Oldest first; a swallowed coin leaves the list.
        for (std::size_t i = 0; i < suckCoins_.size();) {
            // The local reference keeps the flight alive while it is erased from the list.
            const RefPtr<SuckCoin> flight = suckCoins_[i];
            if (advance(*flight, seconds))
                suckCoins_.erase(suckCoins_.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        if (flying && suckCoins_.empty() && swirlyShown_)
            showSwirly(false);
    }
    CNormalCell::update(seconds);
}

bool CKrakenCell::isSettled(int depth)
{
    // The kraken is settled only when the base cell is settled, no coin flies and the one-second
    // hold has run out.
    return CNormalCell::isSettled(depth) && suckCoins_.empty() && holdTimer_ <= 0.0f;
}
