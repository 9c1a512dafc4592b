// One coin stack of the coin scale: the coins lying on it (the last is the
// top coin), the flights bringing coins or acid to it, and the acid eating
// its coins one by one.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/tools/SceneObjectMixin.h"

#include <list>
#include <string>
#include <vector>

namespace engine {
class Container;
class Image;
}
class CoinScale;
class CoinScaleStackClass;
class ScaleCoinFlip;

class CoinScaleStack : public engine::Object, public SceneObjectMixin {
public:
    struct Coin {
        std::string type;
        int variant = 0;
        float value = 0.0f;
        RefPtr<engine::Image> image;
    };

    // A stack of the description (neither is counted; both outlive it).
    CoinScaleStack(CoinScale* scale, const CoinScaleStackClass* description);
    ~CoinScaleStack() override;
    CoinScaleStack(const CoinScaleStack&) = delete;
    CoinScaleStack& operator=(const CoinScaleStack&) = delete;

    // Lays a coin of the type's frame on top; nothing without animation data.
    void addCoin(const std::string& type, int variant, float value);
    // Takes the top coin off: its type, its image's absolute position and its
    // value; false when the stack is empty.
    bool takeTopCoin(std::string& type, engine::Vector2<float>& position, int& value);
    // A flight towards this stack (an acid flight for the acid value).
    void addFlight(ScaleCoinFlip* flip, bool acid);
    // Advances the coin flights, then the acid flights; finished ones leave.
    void updateFlights(float seconds);
    // Acid lands on the stack and will eat more coins.
    void landAcid();
    // One frame of eating.
    void updateAcid(float seconds);
    // Acid stops: nothing more to eat, the glob leaves, pending acid is dropped.
    void endAcid();
    // Acid may land only while set; clearing ends the acid at once.
    void setAcidActive(bool active);

    const CoinScaleStackClass* getDescription() const { return description_; }
    // The coin scale that holds the stack (not the stack's scale factor on the
    // scene: that is ISceneVisible's getScale).
    CoinScale* getCoinScale() const { return scale_; }
    int getCoinCount() const { return static_cast<int>(coins_.size()); }
    const std::vector<Coin>& getCoins() const { return coins_; }
    int getCoinFlightCount() const { return static_cast<int>(flights_.size()); }
    int getAcidFlightCount() const { return static_cast<int>(acidFlights_.size()); }
    // Coins lying plus coins in flight.
    int getFill() const { return getCoinCount() + getCoinFlightCount(); }
    // "itemheight" times the coins lying.
    float getHeight() const;
    int getCoinsToEat() const { return coinsToEat_; }
    float getAcidTimer() const { return acidTimer_; }
    bool isAcidActive() const { return acidActive_; }
    engine::Container* getCoinContainer() const { return coinContainer_.get(); }
    engine::Container* getAcidGlob() const { return acidGlob_.get(); }

private:
    void removeTopCoin();
    void placeGlob();

    CoinScale* scale_;                        // not counted
    const CoinScaleStackClass* description_;  // not counted
    RefPtr<engine::Container> coinContainer_;
    std::vector<Coin> coins_;
    float acidTimer_ = 0.0f;
    int coinsToEat_ = 0;
    RefPtr<engine::Container> acidGlob_;
    bool acidActive_ = false;
    bool changed_ = false;
    std::list<RefPtr<ScaleCoinFlip>> flights_;
    std::list<RefPtr<ScaleCoinFlip>> acidFlights_;
};
