/*
 * Runs the coin scale: coin and acid flights are aimed at stacks, the stacks report landings and
 * acid back, and a fixed-step spring moves the tray and coin layer by how many coins lie on it.
 * The constructor must find the tray group and the lower bound, or the game stops. Each stack
 * choice first calls classify, which sorts the stacks by fill key, by coins and by acid. update
 * runs the stack acid, then the flights, then the physics and the recount, which only happens
 * after markChanged.
 */
#include "source/game/hud/CoinScale.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Random.h"
#include "resources/AnimationData.h"
#include "resources/CoinFlip.h"
#include "resources/FreezableContainer.h"
#include "resources/Theme.h"
#include "engine/SoundHandle.h"
#include "source/data/CoinScaleClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmTooltip.h"
#include "source/game/hud/CoinScaleStack.h"
#include "source/game/hud/ScaleCoinFlip.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"
#include "source/game/RequiredLayoutItems.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kCoinScaleLocation = "source/game/hud/CoinScale";
// Exactly half of kPhysicsStep; the midpoint stages of the Runge-Kutta step in physicsStep use it.
constexpr float kHalfStep = 0.01666665f;

float randomPitch()
{
    // Starts at 0.9 and reaches 1.1 when rand() returns 32767, so repeated landing sounds vary
    // slightly.
    return 0.9f + 0.2f * static_cast<float>(engine::rand()) / 32767.0f;
}

} // namespace

CoinScale::CoinScale(CoinScaleClass* scaleClass)
    : VornhelmClassInstance<CoinScaleClass>(scaleClass)
{
    // Every throw picks a stack: a scale without stacks could never take a coin.
    if (scaleClass->stacks.empty())
        engine::fatalError("COIN SCALE %s HAS NO STACKS", scaleClass->name.c_str());
    // The tray's mass is the coins plus its own weight; without a weight an
    // empty tray would divide by zero.
    if (!(scaleClass->trayWeight > 0.0f))
        engine::fatalError("COIN SCALE %s NEEDS A POSITIVE \"trayweight\"", scaleClass->name.c_str());

    // The tray group's children move into this container; recount freezes it after every count.
    tray_ = new FreezableContainer;
    tray_->setName("Coin Scale Tray");
    IVornhelmApp* app = getVornhelmApp();
    // The layout hangs under the scale's scene item, so the tray and stacks found in it move with
    // the scale.
    layout_ = new GenericScreen(scaleClass->layout, app ? app->getTheme() : nullptr);
    auto* item = dynamic_cast<engine::Container*>(getSceneItem());
    if (item)
        item->addChild(layout_.get());

    // Runs before the tray group is looked up, because the stacks attach to layout groups by name.
    createStacks();

    engine::Container* trayGroup =
        scaleClass->trayGroup.empty() ? nullptr : layout_->findGroup(scaleClass->trayGroup);
    if (!trayGroup)
        missingItem(RequiredLayoutItems::kTrayGroupKey, scaleClass->trayGroup, 264);
    engine::Container* trayParent = trayGroup->getParent();
    if (!trayParent)
        engine::fatalError("TRAY CONTAINER HAS NO PARENT");
    // The tray takes over the group's position, and the coin layer below takes the same one, so
    // physicsStep can move both by setting one y.
    tray_->adoptChildren(trayGroup);
    tray_->setPosition(trayGroup->getPosition());
    trayParent->addChild(tray_.get());

    coins_ = new engine::Container("Coin Scale Coins");
    trayParent->addChild(coins_.get());
    coins_->setPosition(tray_->getPosition());
    coins_->setBlendMode(0);
    tray_->setBlendMode(0);

    engine::Component* lowerBound =
        scaleClass->trayLowerBound.empty() ? nullptr : layout_->findComponent(scaleClass->trayLowerBound);
    if (!lowerBound)
        missingItem(RequiredLayoutItems::kTrayLowerBoundKey, scaleClass->trayLowerBound, 282);
    // The lower bound's y is the tray's full travel: physicsStep clamps the tray between 0 and
    // this value.
    trayTravel_ = lowerBound->getPosition().y;
    // The spring is measured by the travel: a bound at or above the tray
    // would give it no room (and an infinite spring).
    if (!(trayTravel_ > 0.0f))
        engine::fatalErrorAt(kCoinScaleLocation, 282, "COIN SCALE %s NEEDS \"%s\" BELOW THE TRAY", scaleClass->name.c_str(),
                             scaleClass->trayLowerBound.c_str());

    // Must follow trayTravel_, which setGoal divides by.
    setGoal(100.0f);
    if (!scaleClass->coinsTextItem.empty())
        coinsText_ = layout_->findTextItem(scaleClass->coinsTextItem);
    // changed_ starts true, so this first update fills in the counts and the coin text.
    update(0.0f);
}

CoinScale::~CoinScale()
{
    // The tooltip is detached before the stacks go, so it cannot ask a half-destroyed scale for
    // its position.
    releaseTooltipFocus(this, tooltip_);
    tooltip_ = nullptr;
    if (acidEatSound_) {
        acidEatSound_->stop();
        acidEatSound_ = nullptr;
    }
    acidStacks_.clear();
    stacks_.clear();
    // Pulls the scale out of its parent and empties it, so the layout, tray and stack items leave
    // the scene with it.
    if (engine::Container* item = dynamic_cast<engine::Container*>(getSceneItem())) {
        if (engine::Container* parent = item->getParent())
            parent->removeChild(item);
        item->removeAllChildren();
    }
}

void CoinScale::missingItem(const std::string& key, const std::string& item, unsigned int line)
{
    if (engine::Engine* engine = engine::getEngine())
        engine->debugPrint("%s(%u): no item named \"%s\" in scale.xml\n", kCoinScaleLocation, line, item.c_str());
    engine::fatalErrorAt(kCoinScaleLocation, line, "COIN SCALE %s NEEDS \"%s\"", dataClass->name.c_str(), key.c_str());
}

void CoinScale::setGoal(float goal)
{
    // Negative goals become 0.
    coinGoal_ = std::max(0.0f, goal);
    // The rest position under n coins is kGravity*(n+trayWeight)/springConstant_, so when n equals
    // the goal the tray always rests at kGravity*travel/(mult*accel). For example, with goal 100,
    // trayWeight 20, travel 200, mult 1 and accel 500: k = 120/200*500 = 300, and 60 coins rest at
    // 500*80/300 ≈ 133.
    springConstant_ =
        (coinGoal_ + dataClass->trayWeight) / trayTravel_ * dataClass->springConstantMult * dataClass->accel;
}

float CoinScale::getTrayPosition() const
{
    return tray_->getPosition().y;
}

CoinScaleStack* CoinScale::getStack(uint32_t index) const
{
    // kNoStack is far past any stack count, so it also gives null.
    return index < stacks_.size() ? stacks_[index].get() : nullptr;
}

void CoinScale::createStacks()
{
    // The stacks being replaced take their acid with them, so that the eating
    // sound stops and starts again with the next acid.
    for (const RefPtr<CoinScaleStack>& old : stacks_)
        if (old) {
            old->endAcid();
            unregisterAcid(old.get());
        }
    const std::vector<CoinScaleStackClass>& descriptions = dataClass->stacks;
    // The tally starts again with the new, empty stacks.
    tally_ = CoinTally();
    stacks_.resize(descriptions.size());
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        RefPtr<CoinScaleStack> stack = new CoinScaleStack(this, &descriptions[i]);
        stacks_[i] = stack;
        // A stack whose attach group is not in the layout is still created and counted, but is not
        // shown.
        if (engine::Container* attach = layout_->findGroup(descriptions[i].layoutAttach))
            attach->addChild(stack->getSceneItem());
        // addCoin sizes the coin container from this offset, so the coins build upward from the
        // stack's own origin.
        stack->getCoinContainer()->setPosition(0.0f, -400.0f);
    }
    classify();
}

void CoinScale::classify()
{
    stacksByKey_.clear();
    usable_.clear();
    withCoins_.clear();
    empty_.clear();
    withCoinsAndAcid_.clear();
    withCoinsNoAcid_.clear();
    for (uint32_t i = 0; i < stacks_.size(); ++i) {
        const CoinScaleStack& stack = *stacks_[i];
        const CoinScaleStackClass& description = *stack.getDescription();
        if (static_cast<float>(description.minGoalCoinsToUse) <= coinGoal_)
            usable_.insert(i);
        const int fill = stack.getFill();
        const int size = description.compartmentSize;
        // The number of compartments started (fill divided by compartmentSize, rounded up) minus
        // extraCompartments. For example, fill 7 with size 3 gives 3 - 1 = 2 for one extra
        // compartment. An empty stack gives -extraCompartments.
        const int key = fill / size + (fill % size != 0 ? 1 : 0) - description.extraCompartments;
        stacksByKey_[key].push_back(i);
        if (stack.getCoinCount() > 0) {
            withCoins_.push_back(i);
            // A stack counts as having acid only while it still has at least one coin to eat.
            if (stack.getCoinsToEat() >= 1)
                withCoinsAndAcid_.push_back(i);
            else
                withCoinsNoAcid_.push_back(i);
        } else {
            empty_.push_back(i);
        }
    }
}

uint32_t CoinScale::randomOf(const std::vector<uint32_t>& candidates) const
{
    if (candidates.empty())
        return kNoStack;
    // Uniform over the candidates apart from the modulo bias of rand().
    return candidates[static_cast<std::size_t>(engine::rand()) % candidates.size()];
}

uint32_t CoinScale::pickStackForCoin()
{
    classify();
    // The map iterates keys upward, so the first key with a usable stack holds the emptiest usable
    // stacks. A key with none is skipped.
    for (const auto& [key, indices] : stacksByKey_) {
        std::vector<uint32_t> candidates;
        for (uint32_t i : indices)
            if (usable_.count(i))
                candidates.push_back(i);
        if (!candidates.empty())
            return randomOf(candidates);
    }
    return kNoStack;
}

uint32_t CoinScale::pickStackForAcid()
{
    classify();
    if (withCoins_.empty())
        return kNoStack;
    return randomOf(!withCoinsNoAcid_.empty() ? withCoinsNoAcid_ : withCoinsAndAcid_);
}

uint32_t CoinScale::pickStackToEmpty()
{
    classify();
    // Walks the keys downward, so coins are taken from the fullest stacks first.
    for (auto it = stacksByKey_.rbegin(); it != stacksByKey_.rend(); ++it) {
        std::vector<uint32_t> candidates;
        for (uint32_t i : it->second)
            if (stacks_[i]->getCoinCount() > 0)
                candidates.push_back(i);
        if (!candidates.empty())
            return randomOf(candidates);
    }
    return kNoStack;
}

CoinFlip* CoinScale::flipTopCoin(const engine::Vector2<float>& target, float speed)
{
    CoinScaleStack* stack = getStack(pickStackToEmpty());
    std::string type;
    engine::Vector2<float> from;
    int value = 0;
    // A stack that is null or has no coin gives no flight. Otherwise takeTopCoin has already
    // removed the coin and counted it as taken.
    if (!stack || !stack->takeTopCoin(type, from, value))
        return nullptr;
    return new CoinFlip(type, "", value, nullptr, speed, from, target, 1.0f);
}

void CoinScale::throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start,
                          float flightTime, const std::string& animation)
{
    uint32_t index = pickStackForCoin();
    // When no stack is usable for the current goal, any stack takes the coin. The constructor
    // ensures there is at least one, so the modulo cannot divide by zero.
    if (index == kNoStack)
        index = static_cast<uint32_t>(engine::rand()) % getStackCount();
    CoinScaleStack* stack = stacks_[index].get();
    // The stack's flight list holds this flight after addFlight, so it lives on past this
    // function.
    RefPtr<ScaleCoinFlip> flip = new ScaleCoinFlip(stack, coins_.get(), coinType, value, start, flightTime, animation);
    stack->addFlight(flip.get(), false);
    // Only coin throws are counted as thrown; acid flights never touch the tally.
    ++tally_.thrown;
    markChanged();
}

void CoinScale::throwAcid(const std::string& flight, const engine::Vector2<float>& start)
{
    uint32_t index = pickStackForAcid();
    // With no coins anywhere, the acid still flies to a random stack.
    if (index == kNoStack)
        index = static_cast<uint32_t>(engine::rand()) % getStackCount();
    CoinScaleStack* stack = stacks_[index].get();
    RefPtr<ScaleCoinFlip> flip =
        new ScaleCoinFlip(stack, coins_.get(), flight, kAcidValue, start, 1.0f, dataClass->acidThrowFx);
    stack->addFlight(flip.get(), true);
    markChanged();
}

void CoinScale::setStacksAcidActive(bool active)
{
    for (const RefPtr<CoinScaleStack>& stack : stacks_)
        stack->setAcidActive(active);
}

void CoinScale::clearAcid()
{
    for (const RefPtr<CoinScaleStack>& stack : stacks_)
        stack->endAcid();
    // The update with 0 seconds moves nothing, but recounts right away because endAcid has marked
    // changes.
    update(0.0f);
}

bool CoinScale::isBusy() const
{
    for (const RefPtr<CoinScaleStack>& stack : stacks_)
        if (stack->getCoinFlightCount() > 0 || stack->getAcidFlightCount() > 0)
            return true;
    return false;
}

void CoinScale::setDebug(bool on)
{
    debug_ = on;
    tray_->setBlendMode(on ? 1 : 0);
}

void CoinScale::update(float seconds)
{
    // The stacks are held while they run: a continue may replace them.
    const std::vector<RefPtr<CoinScaleStack>> stacks = stacks_;
    for (const RefPtr<CoinScaleStack>& stack : stacks)
        stack->updateAcid(seconds);
    for (const RefPtr<CoinScaleStack>& stack : stacks)
        stack->updateFlights(seconds);

    // While the tooltip is shown the tray freezes, and no time piles up for it.
    if (!tooltipUp_) {
        accumulator_ += seconds;
        // Each 1/30 s of accumulated time runs one step. For example, 0.07 s runs two steps and
        // keeps about 0.0033 s for the next update.
        while (accumulator_ >= kPhysicsStep) {
            physicsStep();
            accumulator_ -= kPhysicsStep;
        }
    }

    if (changed_)
        recount();

    // The tooltip is offered only after a landing, once no coin is still in flight (lying equals
    // expected) and the threshold is reached. landed_ clears, so it is offered once per landing.
    if (landed_ && coinsOnScale_ == coinsExpected_ &&
        coinsOnScale_ >= static_cast<float>(dataClass->tooltipOnNumCoins)) {
        landed_ = false;
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        if (manager && !dataClass->coinScaleTooltip.empty())
            manager->showTooltipsFor(dataClass->coinScaleTooltip, this);
    }
}

void CoinScale::physicsStep()
{
    // The coin count is truncated to a whole number before the tray weight is added to it.
    const float m = static_cast<float>(static_cast<int>(coinsOnScale_)) + dataClass->trayWeight;
    const float x = tray_->getPosition().y;
    const float v = trayVelocity_;
    const float k = springConstant_;
    const auto a = [m, k](float position, float velocity) {
        // Gravity pulls toward positive y (down toward the lower bound), while damping and the
        // spring pull back toward 0.
        return (kGravity * m - kDamping * velocity - k * position) / m;
    };
    // A classic fourth-order Runge-Kutta step over kPhysicsStep, with x and v stepped together.
    const float acc1 = a(x, v);
    const float vel2 = v + acc1 * kHalfStep;
    const float acc2 = a(x + v * kHalfStep, vel2);
    const float vel3 = v + acc2 * kHalfStep;
    const float acc3 = a(x + vel2 * kHalfStep, vel3);
    const float vel4 = v + acc3 * kPhysicsStep;
    const float acc4 = a(x + vel3 * kPhysicsStep, vel4);
    float nextX = x + (v + 2.0f * (vel2 + vel3) + vel4) / 6.0f * kPhysicsStep;
    float nextV = v + (acc1 + 2.0f * (acc2 + acc3) + acc4) / 6.0f * kPhysicsStep;
    // At either end of its travel the tray stops dead instead of bouncing.
    if (nextX > trayTravel_) {
        nextX = trayTravel_;
        nextV = 0.0f;
    } else if (nextX < 0.0f) {
        nextX = 0.0f;
        nextV = 0.0f;
    }
    tray_->setPosition(0.0f, nextX);
    coins_->setPosition(0.0f, nextX);
    trayVelocity_ = nextV;
}

void CoinScale::recount()
{
    int lying = 0;
    int expected = 0;
    float value = 0.0f;
    for (const RefPtr<CoinScaleStack>& stack : stacks_) {
        lying += stack->getCoinCount();
        // A stack's fill includes the coins still flying to it, which is why this is the expected
        // count.
        expected += stack->getFill();
        for (const CoinScaleStack::Coin& coin : stack->getCoins())
            value += coin.value;
    }
    coinsOnScale_ = static_cast<float>(lying);
    coinValueOnScale_ = value;
    coinsExpected_ = static_cast<float>(expected);
    if (coinsText_) {
        char text[16];
        // Sixteen chars hold any int in decimal.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(coinsOnScale_));
        coinsText_->setString(text);
    }
    tray_->freeze();
    changed_ = false;
}

void CoinScale::onCoinLanded(CoinScaleStack*)
{
    markChanged();
    // While a tooltip is attached, landings neither play a sound nor offer the tooltip again.
    if (tooltip_)
        return;
    landed_ = true;
    if (IVornhelmApp* app = getVornhelmApp(); app && !dataClass->coinLandSound.empty())
        app->playSound(dataClass->coinLandSound, 1.0f, randomPitch());
}

void CoinScale::registerAcid(CoinScaleStack* stack)
{
    IVornhelmApp* app = getVornhelmApp();
    const float pitch = randomPitch();
    if (app && !dataClass->acidLandSound.empty())
        app->playSound(dataClass->acidLandSound, 1.0f, pitch);
    markChanged();
    acidStacks_.insert(stack);
    // The loop starts only when the set grows from empty to one. Registering a stack that is
    // already in the set leaves the size unchanged and starts nothing.
    if (acidStacks_.size() == 1 && app && !dataClass->acidEatSound.empty()) {
        acidEatSound_ = app->playSound(dataClass->acidEatSound, 1.0f, 1.0f);
        if (acidEatSound_) {
            // A fade time of 0 while playing; unregisterAcid sets 0.25 just before stopping, so
            // the loop fades out.
            acidEatSound_->setFadeOutTime(0.0f);
            acidEatSound_->setLooping(true);
        }
    }
}

void CoinScale::unregisterAcid(CoinScaleStack* stack)
{
    // A stack that never registered changes nothing.
    if (!acidStacks_.erase(stack))
        return;
    markChanged();
    if (acidStacks_.empty() && acidEatSound_) {
        acidEatSound_->setFadeOutTime(0.25f);
        acidEatSound_->stop();
        acidEatSound_ = nullptr;
    }
}

engine::Surface* CoinScale::coinFrame(const std::string& coinType, int frame)
{
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;
    AnimationData* data = theme ? theme->getAnimationData(coinType) : nullptr;
    // A negative frame or missing data gives null, and addCoin then counts the coin as lost.
    if (!data || data->getFrameCount() == 0 || frame < 0)
        return nullptr;
    const uint32_t count = data->getFrameCount();
    uint32_t index = static_cast<uint32_t>(frame);
    if (index >= count) {
        index = count - 1;
        engine::Engine* engine = engine::getEngine();
        // insert returns true only for a coin type not seen before, so each short type warns once.
        if (shortCoinTypes_.insert(coinType).second && engine)
            engine->debugPrint("WARNING: COIN TYPE \"%s\" HAS %u FRAMES; ITS COINS SHOW FRAME %u\n", coinType.c_str(),
                               count, index);
    }
    return data->getFrame(index);
}

void CoinScale::setTooltip(IVornhelmTooltip* tooltip)
{
    tooltip_ = tooltip;
}

void CoinScale::onTooltipShown(IVornhelmTooltip*)
{
    tooltipUp_ = true;
}

void CoinScale::clearTooltip(IVornhelmTooltip*)
{
    tooltipUp_ = false;
    tooltip_ = nullptr;
}

engine::Vector2<float>& CoinScale::getTooltipPosition(engine::Vector2<float>& out)
{
    // The tray's position from getPositionIn(nullptr), moved 10 to the right and 10 down.
    out = tray_->getPositionIn(nullptr) + engine::Vector2<float>(10.0f, 10.0f);
    return out;
}

bool CoinScale::acceptsTooltip(IVornhelmTooltip*)
{
    return true;
}
