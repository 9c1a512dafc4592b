// The engine's mouse object: a counted object with a relative mode. While
// captured, the pointer is hidden and held in the middle of the window, and
// its movement arrives as deltas through motionSignal; the two buttons arrive
// as indexes (0 left, 1 right). The platform layer implements it.
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"

namespace engine {

class Mouse : public Object {
public:
    // Movement in pixels since the last report, while captured.
    sigslot::signal1<const Vector2<int>&> motionSignal;
    sigslot::signal1<int> buttonDownSignal;
    sigslot::signal1<int> buttonUpSignal;

    ~Mouse() override = default;

    // Hides the pointer and holds it in the window; true when captured.
    virtual bool capture() = 0;
    // Gives the pointer back where it was before the capture. (Named apart
    // from Object::release, which drops a reference.)
    virtual void releaseCapture() = 0;
    // Whether button 0 (left) or 1 (right) is held now.
    virtual bool isButtonDown(int index) = 0;
};

} // namespace engine
