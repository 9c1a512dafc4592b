// The engine's mouse over the window's events: in relative mode (captured) the
// pointer is hidden, confined to the window and put back in its middle after
// every movement, which arrives as a delta; button presses while captured come
// as button indexes instead of the engine's click signals. Positions are game
// pixels.
#pragma once

#include "engine/Mouse.h"
#include "engine/sigslot.h"

#include <cstdint>

namespace plat {
class Cursors;
}

namespace dxdriver {

class MessageMouse : public engine::Mouse, public sigslot::HasSlots {
public:
    // Without cursors the pointer cannot be moved or hidden; the capture and
    // the deltas still work on the positions the window reports.
    explicit MessageMouse(plat::Cursors* cursors);
    ~MessageMouse() override;

    void setCentre(const engine::Vector2<int>& centre) { centre_ = centre; }
    const engine::Vector2<int>& getCentre() const { return centre_; }
    bool isCaptured() const { return captured_; }
    const engine::Vector2<int>& getPosition() const { return position_; }
    // Where the pointer went while captured (the window's mouse movement).
    void setPosition(const engine::Vector2<int>& position) { position_ = position; }

    // --- engine::Mouse ------------------------------------------------------------
    bool capture() override;
    void releaseCapture() override;
    bool isButtonDown(int index) override;

    // Reports the movement since the last call as motionSignal and puts the
    // pointer back in the middle. Called each frame while captured and before
    // each captured button event.
    void processMotion();
    // A button event while captured, at the given window position.
    void buttonDown(int index, const engine::Vector2<int>& position);
    void buttonUp(int index, const engine::Vector2<int>& position);

private:
    void warpToCentre();

    plat::Cursors* cursors_;
    bool captured_ = false;
    engine::Vector2<int> position_;
    engine::Vector2<int> centre_;
    engine::Vector2<int> savedScreenPosition_;
    std::uint8_t buttons_[2] = {0, 0};
};

} // namespace dxdriver
