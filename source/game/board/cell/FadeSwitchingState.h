// The cell fading in over the contents it replaces in a pot: its three layers
// come in one after the other over the old cell's matching layers, which fade
// out beneath them. A level-done switch travels on from here to the
// neighbouring pots, one ring per delay.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/board/cell/GameCellState.h"

#include <array>
#include <vector>

namespace engine {
class Component;
class Container;
}

class CBaseCell::FadeSwitchingState : public CBaseCell::GameCellState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    bool isBusy() override { return true; }
    std::string getDebugName() override { return "FadeSwitching"; }
    bool canPreview() override { return false; }
    bool canInterrupt() override { return false; }
    bool isFadeSwitching() override { return true; }

    float getProgress(int layer) const { return progress_[layer]; }

private:
    // The cell's layer container, or null.
    engine::Container* layerOf(int layer) const;
    // The fade partner's scene item of the layer, or null.
    engine::Component* partnerLayerOf(int layer) const;
    // Tells the neighbours to switch on level done, once the delay is over.
    void spreadLevelDone();

    bool started_ = false;
    float fadeTime_ = 0.0f;
    float layerDelay_ = 0.0f;
    float elapsed_ = 0.0f;
    std::array<float, CBaseCell::kLayerCount> progress_{};
    std::array<std::vector<RefPtr<engine::Component>>, CBaseCell::kLayerCount> savedChildren_;
};
