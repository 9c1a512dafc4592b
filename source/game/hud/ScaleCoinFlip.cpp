/*
 * Flies one coin, or the acid marker, from a start point to the top of a coin scale stack. The
 * constructor works out the landing point relative to the container and creates a CoinFlip. update
 * advances the flight and, once it lands, adds the coin to the stack or lands the acid, then drops
 * the flight. After landing, update keeps returning true.
 */
#include "source/game/hud/ScaleCoinFlip.h"

#include "engine/Container.h"
#include "engine/Random.h"
#include "resources/AnimationData.h"
#include "resources/CoinFlip.h"
#include "resources/Theme.h"
#include "source/data/CoinScaleStackClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/CoinScaleStack.h"

#include <cmath>

namespace {

// Whether the theme can make the flying animation of the name (a missing
// one would stop the game).
bool themeAnimates(const std::string& name)
{
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;
    if (!theme || name.empty())
        return false;
    std::string dataName;
    std::string sequence;
    // A name that findAnimation does not resolve counts only if it names animation data directly.
    // A resolved one needs its data and, when a sequence is named, that sequence.
    if (!theme->findAnimation(name, dataName, sequence))
        return theme->getAnimationData(name) != nullptr;
    AnimationData* data = theme->getAnimationData(dataName);
    return data && (sequence.empty() || data->findSequence(sequence) >= 0);
}

} // namespace

ScaleCoinFlip::ScaleCoinFlip(CoinScaleStack* target, engine::Container* container, const std::string& type,
                             int value, const engine::Vector2<float>& start, float flightTime,
                             const std::string& animation)
    : target_(target), type_(type), value_(value)
{
    const CoinScaleStackClass& description = *target->getDescription();
    const engine::Vector2<float> containerAt = worldOffsetOf(container);
    // The target x is the stack's offset relative to the container. The y rises by fill times item
    // height, so 5 items 12 high give -60.
    const engine::Vector2<float> to(worldOffsetOf(target->getSceneItem()).x - containerAt.x,
                                    -static_cast<float>(target->getFill() * description.itemHeight));
    // Each flip gets its own height: 400 minus 125 times engine::rand() / 32767.
    height_ = 400.0f - 125.0f * static_cast<float>(engine::rand()) / 32767.0f;
    // The flight lasts the flight time: its horizontal speed covers the way in it.
    const float dx = std::fabs(to.x - (start.x - containerAt.x));
    // For example, 300 units over 1.5 seconds gives a speed of 200; a zero or negative flight time
    // gives a speed of 0.
    const float speed = flightTime > 0.0f ? dx / flightTime : 0.0f;
    // The acid marker is no coin value: the flight itself carries none.
    const int flightValue = isAcid() ? 0 : value;
    // A type the theme cannot animate is passed as an empty name, so the flight never asks for the
    // missing animation.
    flight_ = new CoinFlip(themeAnimates(type) ? type : std::string(), animation, flightValue, container, speed, start,
                           to, 1.0f);
}

ScaleCoinFlip::~ScaleCoinFlip() = default;

bool ScaleCoinFlip::isAcid() const
{
    return value_ == CoinScale::kAcidValue;
}

bool ScaleCoinFlip::update(float seconds)
{
    if (!flight_)
        return true;
    if (!flight_->update(seconds))
        return false;
    if (isAcid()) {
        // Acid lands only while the stack's acid is active; otherwise it is dropped.
        if (target_->isAcidActive())
            target_->landAcid();
    } else {
        // Variant 9 is chosen when engine::rand() % 4 is 1, 2 or 3, and variant 3 when it is 0.
        const int variant = engine::rand() % 4 != 0 ? 9 : 3;
        target_->addCoin(type_, variant, static_cast<float>(value_));
    }
    // Clearing flight_ makes later calls return true at once, so the coin is added only once.
    flight_ = nullptr;
    return true;
}
