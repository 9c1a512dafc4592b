// The HUD's coin scale: coins paid by the level fly onto coin stacks standing
// on a tray that hangs on a damped spring and sinks as coins pile up (its
// stiffness follows the level's coin goal). Acid thrown onto a stack eats its
// coins one by one. The level reads the coin counts to know when its goal is
// reached and takes coins back off when it counts the money; a tooltip is
// offered once enough coins lie on the scale.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/tools/SceneObjectMixin.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Container;
class Surface;
}
namespace simplesound {
class SoundHandle;
}
class CoinFlip;
class CoinScaleClass;
class CoinScaleStack;
class FreezableContainer;
class GenericScreen;
class IVornhelmTooltip;
class TextItem;

class CoinScale : public engine::Object,
                  public VornhelmClassInstance<CoinScaleClass>,
                  public SceneObjectMixin,
                  public ITooltipFocus {
public:
    // The answer of every stack choice that finds no stack.
    static constexpr uint32_t kNoStack = 0xfeedbeef;
    // The fixed physics step of the tray, and the gravity and damping of its spring.
    static constexpr float kPhysicsStep = 0.0333333f;
    static constexpr float kGravity = 500.0f;
    static constexpr float kDamping = 40.0f;
    // The value that marks an acid flight.
    static constexpr int kAcidValue = -1000;

    // What became of the coins since the stacks were last made: thrown at a
    // stack, landed on it, landed without a picture (the coin type has no
    // frame for it, so the coin is lost), eaten by acid, and taken off again
    // (the level's counting, the debug flips). The coins lying on the stacks
    // are always landed - eaten - taken, and the coins thrown are landed +
    // lost + the coin flights in the air.
    struct CoinTally {
        int thrown = 0;
        int landed = 0;
        int lost = 0;
        int eaten = 0;
        int taken = 0;
    };

    // Builds the layout, the stacks and the tray. A class without stacks, a
    // layout without the tray group or the lower bound, or a lower bound that
    // is not below the tray stops the game.
    explicit CoinScale(CoinScaleClass* scaleClass);
    // Dismisses an attached tooltip, stops the acid sound, and empties the
    // scene item.
    ~CoinScale() override;
    CoinScale(const CoinScale&) = delete;
    CoinScale& operator=(const CoinScale&) = delete;

    // The level's coin goal (at least 0); the spring stiffens so that the goal
    // gives the same travel.
    void setGoal(float goal);
    // Acid, flights, the tray's physics (fixed steps), the recount, the tooltip.
    void update(float seconds);
    // One coin from a screen position to the emptiest usable stack.
    void throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start, float flightTime,
                   const std::string& animation);
    // An acid glob from a screen position to a stack with coins.
    void throwAcid(const std::string& flight, const engine::Vector2<float>& start);
    // New, empty stacks (at construction and when the player takes a continue).
    void createStacks();
    // A random stack among the fullest that hold coins, or kNoStack.
    uint32_t pickStackToEmpty();
    // The top coin of such a stack leaves the scale as a new coin flight
    // (count 0) from its place towards a screen point at the speed, in the
    // scene's coin layer; null when no stack holds a coin.
    CoinFlip* flipTopCoin(const engine::Vector2<float>& target, float speed);
    // Every stack takes acid or not; a stack that stops taking it ends its acid.
    void setStacksAcidActive(bool active);
    // Ends the acid on every stack, then updates with 0.
    void clearAcid();
    // A coin or acid flight is in the air.
    bool isBusy() const;
    // The counts are recomputed at the next update.
    void markChanged() { changed_ = true; }
    // The debug look: the tray is drawn with blend mode 1 while on, 0 while off.
    void setDebug(bool on);

    float getCoinGoal() const { return coinGoal_; }
    float getCoinsOnScale() const { return coinsOnScale_; }
    float getCoinValueOnScale() const { return coinValueOnScale_; }
    // Coins lying plus coins in flight.
    float getCoinsExpected() const { return coinsExpected_; }
    const CoinTally& getCoinTally() const { return tally_; }
    // The stacks count what happens to their coins here.
    CoinTally& coinTally() { return tally_; }

    uint32_t getStackCount() const { return static_cast<uint32_t>(stacks_.size()); }
    // Null for an index out of range (kNoStack too).
    CoinScaleStack* getStack(uint32_t index) const;
    float getTrayTravel() const { return trayTravel_; }
    float getSpringConstant() const { return springConstant_; }
    float getTrayVelocity() const { return trayVelocity_; }
    float getTrayPosition() const;
    bool isTooltipUp() const { return tooltipUp_; }
    bool isDebug() const { return debug_; }
    FreezableContainer* getTray() const { return tray_.get(); }
    engine::Container* getCoinsContainer() const { return coins_.get(); }
    GenericScreen* getLayout() const { return layout_.get(); }
    TextItem* getCoinsText() const { return coinsText_.get(); }
    simplesound::SoundHandle* getAcidEatSound() const { return acidEatSound_.get(); }
    std::size_t getAcidStackCount() const { return acidStacks_.size(); }

    // --- the stack choices (each classifies first) -----------------------------------
    // A random stack among the usable ones of the smallest fill key, or kNoStack.
    uint32_t pickStackForCoin();
    // A random stack with coins and no acid, else a random one with acid;
    // kNoStack when no stack has coins.
    uint32_t pickStackForAcid();
    // Sorts the stacks by fill key and by coins and acid.
    void classify();

    // --- what the stacks tell their scale -----------------------------------------------
    // A coin was laid on a stack: counts change, and unless a tooltip is
    // attached the landing sound plays and the tooltip may be offered.
    void onCoinLanded(CoinScaleStack* stack);
    // Acid starts on a stack: the landing sound, and the eating loop when it
    // is the first stack with acid.
    void registerAcid(CoinScaleStack* stack);
    // Acid ends on a stack: the eating loop fades out after the last one.
    void unregisterAcid(CoinScaleStack* stack);
    // The image of a coin type's frame; the last frame when the animation is
    // shorter (warned once per coin type); null without animation data.
    engine::Surface* coinFrame(const std::string& coinType, int frame);

    // --- ITooltipFocus ----------------------------------------------------------------------
    void setTooltip(IVornhelmTooltip* tooltip) override;
    void onTooltipShown(IVornhelmTooltip* tooltip) override;
    void clearTooltip(IVornhelmTooltip* tooltip) override;
    engine::Vector2<float>& getTooltipPosition(engine::Vector2<float>& out) override;
    bool acceptsTooltip(IVornhelmTooltip* tooltip) override;

private:
    void physicsStep();
    void recount();
    [[noreturn]] void missingItem(const std::string& key, const std::string& item, unsigned int line);
    uint32_t randomOf(const std::vector<uint32_t>& candidates) const;

    float coinGoal_ = 100.0f;
    float trayTravel_ = 0.0f;
    float springConstant_ = 1.0f;
    float trayVelocity_ = 0.0f;
    RefPtr<FreezableContainer> tray_;
    RefPtr<engine::Container> coins_;
    RefPtr<GenericScreen> layout_;
    std::vector<RefPtr<CoinScaleStack>> stacks_;

    // Classification: stacks by fill key (ascending keys, ascending indices).
    std::map<int, std::vector<uint32_t>> stacksByKey_;
    std::set<uint32_t> usable_;
    std::vector<uint32_t> withCoins_;
    std::vector<uint32_t> empty_;
    std::vector<uint32_t> withCoinsAndAcid_;
    std::vector<uint32_t> withCoinsNoAcid_;

    RefPtr<TextItem> coinsText_;
    float accumulator_ = 0.0f;
    IVornhelmTooltip* tooltip_ = nullptr;  // not counted
    bool landed_ = false;
    bool tooltipUp_ = false;
    bool changed_ = true;
    bool debug_ = false;
    float coinsOnScale_ = 0.0f;
    float coinValueOnScale_ = 0.0f;
    float coinsExpected_ = 0.0f;
    RefPtr<simplesound::SoundHandle> acidEatSound_;
    std::set<CoinScaleStack*> acidStacks_;  // not counted
    std::set<std::string> shortCoinTypes_;  // coin types already warned about
    CoinTally tally_;
};
