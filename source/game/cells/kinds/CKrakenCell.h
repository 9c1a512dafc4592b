// The kraken: a creature cell that steals coins. The level offers it every
// coin on its way to the coin scale; after letting "coinspereat" coins pass it
// takes the next, pulls it in along a curved, accelerating flight and
// swallows it. It carries a path and can be unlocked, which ends its meal;
// while coins fly (and for a second after) it keeps the board unsettled.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/game/board/IKrakenCell.h"
#include "source/game/cells/kinds/CNormalCell.h"

#include <string>
#include <vector>

namespace engine {
class Component;
class Container;
}

class CKrakenCell : public CNormalCell, public IKrakenCell {
public:
    // A coin that has flown this long without arriving is swallowed where it
    // is: a flight that never ends would keep the board unsettled for ever.
    static constexpr float kMaxFlightSeconds = 5.0f;
    // A coin this close (pixels) is swallowed.
    static constexpr float kChompDistance = 40.0f;

    // One coin on its way to the kraken: the container that flies and
    // shrinks, the coin image in it, its velocity and the distance it
    // started from. Both components leave the scene with it.
    class SuckCoin : public engine::Object {
    public:
        ~SuckCoin() override;
        RefPtr<engine::Container> container;
        RefPtr<engine::Component> coin;
        engine::Vector2<float> velocity;
        float startDistance = 0.0f;
        float age = 0.0f;
    };

    explicit CKrakenCell(CellClass* cellClass);
    ~CKrakenCell() override;

    // --- IKrakenCell ---------------------------------------------------------------------------
    IGameCell* asGameCell() override { return this; }
    bool wantsCoin() override;
    void suckCoin(engine::Component* coin) override;

    // --- the cell ------------------------------------------------------------------------------
    IKrakenCell* asKrakenCell() override { return this; }
    void takeTurn() override { passSpawnSickness(); }
    void endSpawnSickness() override { clearSpawnSickness(); }
    bool canSwitch() override { return false; }
    IDynamicPathHost* asDynamicPathHost() override { return nullptr; }
    void onRewardStart() override;
    void update(float seconds) override;
    bool isSettled(int depth) override;

    const std::vector<RefPtr<SuckCoin>>& getSuckCoins() const { return suckCoins_; }
    int getCoinsUntilEat() const { return coinsUntilEat_; }
    bool hasLeftPlay() const { return leftPlay_; }

private:
    bool isLevelOver();
    // Moves the flight on; true when the coin was swallowed.
    bool advance(SuckCoin& flight, float seconds);
    void swallow(SuckCoin& flight);
    void showSwirly(bool on);

    int coinsPerEat_;
    int coinsUntilEat_;
    std::vector<RefPtr<SuckCoin>> suckCoins_;
    float coinAccel_;
    std::string chompFx_;
    bool swirlyShown_ = false;
    float startSpeed_;
    float velocityDampMult_;
    std::string coinFx_;
    bool leftPlay_ = false;
    float holdTimer_ = 0.0f;
    float eatCooldown_ = 0.0f;
    bool lostFlightLogged_ = false;
};
