// The base of the clickable widgets of screen layouts: a container with a
// four-state mouse machine (up, over, pressed outside, active), a hover scale
// tween, an optional opacity pulse, an over sound and a press sound, and a
// click signal. Each kind of button shows the states its own way (refreshLook).
#pragma once

#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"

#include <string>

namespace engine {
class Image;
class Surface;
}
namespace simplesound {
class SoundHandle;
}
class Selector;

class ButtonBase : public engine::Container {
public:
    enum State : int {
        STATE_UP = 0,               // pointer elsewhere
        STATE_OVER = 1,             // pointer on the button, not pressed
        STATE_PRESSED_OUTSIDE = 2,  // pressed, pointer moved off
        STATE_ACTIVE = 3,           // pressed, pointer on it
    };
    enum TweenPhase : int {
        TWEEN_AT_OVER = 0,
        TWEEN_GROWING = 1,
        TWEEN_SHRINKING = 2,
        TWEEN_AT_UP = 3,
    };

    // Interactive (and visible and updated: every kind is shown and tweened).
    ButtonBase();
    // Disconnects the click signal's slots and releases the sound handles.
    ~ButtonBase() override;

    // Emitted with the button when a press is released on it.
    sigslot::signal1<ButtonBase*> clicked;

    // --- engine::Container ----------------------------------------------------
    // Off ends a hover or a press first (the up look, the hover-end notice).
    void setInteractive(bool on) override;
    // The children, then (debug drawing on) the box in magenta.
    void drawContent(engine::DrawContext* context) override;
    // Scale tween, pulse, then the container's update.
    void update(engine::UpdateContext* context) override;
    void onMouseDown(engine::MouseEvent* event) override;
    void onMouseUp(engine::MouseEvent* event) override;
    void onMouseEnter(engine::MouseEvent* event) override;
    void onMouseLeave(engine::MouseEvent* event) override;
    void onMouseCancel(engine::MouseEvent* event) override;

    // --- own --------------------------------------------------------------------
    // Stores the base scale and sets the component's scale to it at once.
    virtual void setBaseScale(float x, float y);
    // The hover tween runs only while the up and over scales differ.
    virtual void setUpScale(float x, float y);
    virtual void setOverScale(float x, float y);
    // Seconds for one grow or shrink; 0 or less jumps to the end.
    virtual void setScaleTime(float seconds);
    // Takes over the handles (released when replaced or at destruction).
    virtual void setSoundHandles(simplesound::SoundHandle* over, simplesound::SoundHandle* active);
    // Theme sounds by name; drops any handles.
    virtual void setSounds(const std::string& over, float overVolume, const std::string& active, float activeVolume);
    // Half-period of the opacity pulse (1 -> 0 -> 1); 0 turns it off where it is.
    virtual void setPulseTime(float seconds);
    // The pivot kind every image surface the button shows gets (0 or 1).
    virtual void setImagePivot(int pivot);
    virtual bool hideAndLock();
    virtual void showAndUnlock();
    // Shows the look of the current state.
    virtual void refreshLook() = 0;
    // The engine's hover signals, with the button.
    virtual void onHoverBegin();
    virtual void onHoverEnd();
    virtual void onPress();
    virtual void onRelease();
    virtual void fireClick();
    // The pulse's level 0..1 as opacity.
    virtual void setPulseLook(float level);
    virtual void endPulseLook();

    int getState() const { return state_; }
    int getTweenPhase() const { return tweenPhase_; }
    bool isTweenEnabled() const { return tweenEnabled_; }
    bool isLocked() const { return locked_; }
    bool isPulseOn() const { return pulseOn_; }
    int getImagePivot() const { return imagePivot_; }
    float getScaleTime() const { return scaleTime_; }
    const engine::Vector2<float>& getUpScale() const { return upScale_; }
    const engine::Vector2<float>& getOverScale() const { return overScale_; }
    const engine::Vector2<float>& getBaseScale() const { return baseScale_; }
    const std::string& getOverSound() const { return overSound_; }
    const std::string& getActiveSound() const { return activeSound_; }
    float getOverVolume() const { return overVolume_; }
    float getActiveVolume() const { return activeVolume_; }

protected:
    // Locked, or input taken away by the mask.
    bool ignoresMouse() const;
    void restartPulse();
    void startTween(int phase);
    void releaseCapture(engine::MouseEvent* event);
    void playButtonSound(simplesound::SoundHandle* handle, const std::string& name, float volume);
    void updateTween(float dt);
    void updatePulse(float dt);
    // Fills the selector with images of the up, over and active looks, each
    // surface given the image pivot: without an over surface the over look is
    // the up image brightened by 0.3; without an active one the pressed look
    // is the over image, or the up image brightened by 0.4. Returns the up image.
    engine::Image* addStateImages(Selector* selector, engine::Surface* up, engine::Surface* over,
                                  engine::Surface* active);
    // An image child of the selector showing the surface (given the image pivot).
    engine::Image* addLookImage(Selector* selector, engine::Surface* surface);
    // The look of a state: 0 up (also pressed outside), 1 over, 2 active.
    static int lookOf(int state);

    RefPtr<simplesound::SoundHandle> overHandle_;
    RefPtr<simplesound::SoundHandle> activeHandle_;
    std::string overSound_;
    std::string activeSound_;
    float overVolume_ = 1.0f;
    float activeVolume_ = 1.0f;
    int state_ = STATE_UP;
    bool tweenEnabled_ = false;
    engine::Vector2<float> upScale_{1.0f, 1.0f};
    engine::Vector2<float> overScale_{1.0f, 1.0f};
    engine::Vector2<float> baseScale_{1.0f, 1.0f};
    float tweenRemaining_ = 0.0f;
    float scaleTime_ = 0.5f;
    int tweenPhase_ = TWEEN_AT_UP;
    float pulseRemaining_ = 0.0f;
    float pulseTime_ = 0.0f;
    bool pulseFalling_ = true;
    bool pulseOn_ = false;
    bool locked_ = false;
    int imagePivot_ = 0;
};
