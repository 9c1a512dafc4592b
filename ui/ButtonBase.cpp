/*
 * Implements the behaviour all buttons share: mouse events move state_ between up, over, active
 * and pressed-outside, and each change calls refreshLook so the subclass shows the matching look.
 * Entering and leaving also start the hover scale tween, and leaving the over state restarts the
 * opacity pulse; update advances both each frame before the container's own update. A press takes
 * the scene's mouse capture so the release still reaches the button off it, and a release while
 * active emits clicked.
 */
#include "ui/ButtonBase.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/MouseEvent.h"
#include "engine/Scene.h"
#include "engine/SoundHandle.h"
#include "engine/UpdateContext.h"
#include "ui/GenericApplication.h"
#include "ui/Selector.h"

#include <algorithm>
#include <cmath>

ButtonBase::ButtonBase()
{
    setFlags(FLAG_INTERACTIVE | FLAG_VISIBLE | FLAG_NEEDS_UPDATE);
}

ButtonBase::~ButtonBase()
{
    clicked.disconnectAll();
    overHandle_ = nullptr;
    activeHandle_ = nullptr;
}

// --- mouse ------------------------------------------------------------------------------

bool ButtonBase::ignoresMouse() const
{
    return locked_ || (maskFlags_ & FLAG_INTERACTIVE);
}

void ButtonBase::releaseCapture(engine::MouseEvent* event)
{
    // Falls back to the engine's current scene when the event carries none, e.g. a synthesised
    // event.
    engine::Scene* scene = event && event->scene ? event->scene : engine::getScene();
    // Only a capture held by this button is cleared, so another component's capture stays.
    if (scene && scene->getCapture() == this)
        scene->setCapture(nullptr);
}

void ButtonBase::onMouseDown(engine::MouseEvent* event)
{
    // A press counts only when the pointer is already over the button (STATE_OVER).
    if (ignoresMouse() || state_ != STATE_OVER)
        return;
    state_ = STATE_ACTIVE;
    refreshLook();
    onPress();
    // Capture keeps mouse-up coming here even if the pointer leaves before the release.
    if (engine::Scene* scene = event && event->scene ? event->scene : engine::getScene())
        scene->setCapture(this);
    playButtonSound(activeHandle_.get(), activeSound_, activeVolume_);
}

void ButtonBase::onMouseUp(engine::MouseEvent* event)
{
    if (ignoresMouse())
        return;
    // Capture is released whatever the state, before any slot runs.
    releaseCapture(event);
    if (state_ == STATE_ACTIVE) {
        // A slot may drop the last reference to the button.
        RefPtr<ButtonBase> hold(this);
        state_ = STATE_OVER;
        refreshLook();
        onRelease();
        // The state is already back to over when slots run, so they see a hovered button.
        fireClick();
    } else if (state_ == STATE_PRESSED_OUTSIDE) {
        state_ = STATE_UP;
        refreshLook();
        restartPulse();
        onHoverEnd();
    }
}

void ButtonBase::onMouseEnter(engine::MouseEvent*)
{
    if (ignoresMouse())
        return;
    // Returning while still pressed resumes the active state without playing a sound again.
    if (state_ == STATE_PRESSED_OUTSIDE) {
        state_ = STATE_ACTIVE;
        refreshLook();
        onPress();
    } else if (state_ == STATE_UP) {
        state_ = STATE_OVER;
        refreshLook();
        onHoverBegin();
        playButtonSound(overHandle_.get(), overSound_, overVolume_);
    }
    // The grow tween starts on any enter, including a re-entry while pressed.
    startTween(TWEEN_GROWING);
}

void ButtonBase::onMouseLeave(engine::MouseEvent*)
{
    if (ignoresMouse())
        return;
    // Leaving while pressed keeps the capture, so a later release still arrives and ends the press
    // in onMouseUp.
    if (state_ == STATE_ACTIVE) {
        state_ = STATE_PRESSED_OUTSIDE;
        refreshLook();
        onRelease();
    } else if (state_ == STATE_OVER) {
        state_ = STATE_UP;
        refreshLook();
        restartPulse();
        onHoverEnd();
    }
    startTween(TWEEN_SHRINKING);
}

void ButtonBase::onMouseCancel(engine::MouseEvent* event)
{
    // Cancel does not check the lock or mask, so a locked button can still be reset.
    const int was = state_;
    if (was == STATE_UP)
        return;
    state_ = STATE_UP;
    refreshLook();
    restartPulse();
    onHoverEnd();
    if (was == STATE_ACTIVE)
        onRelease();
    // Capture is only taken by a press, so the over state has none to release.
    if (was != STATE_OVER)
        releaseCapture(event);
}

void ButtonBase::setInteractive(bool on)
{
    if (!on) {
        // A synthesised leave runs the usual notices. It is skipped while locked or masked, and it
        // leaves a press as pressed-outside, so the state is then forced to up.
        engine::MouseEvent event;
        event.scene = engine::getScene();
        onMouseLeave(&event);
        if (state_ != STATE_UP) {
            state_ = STATE_UP;
            refreshLook();
        }
    }
    engine::Container::setInteractive(on);
}

// --- scale tween and pulse ------------------------------------------------------------

void ButtonBase::startTween(int phase)
{
    // Reversing mid-way keeps the current scale: with scaleTime 0.5 and 0.2 s left to grow (t =
    // 0.6), shrinking gets 0.3 s left, again t = 0.6.
    tweenPhase_ = phase;
    tweenRemaining_ = tweenRemaining_ > 0.0f ? std::max(0.0f, scaleTime_ - tweenRemaining_) : scaleTime_;
}

void ButtonBase::updateTween(float dt)
{
    // Only the moving phases use up time; the resting phases hold t at 1 or 0.
    if (tweenPhase_ == TWEEN_GROWING || tweenPhase_ == TWEEN_SHRINKING)
        tweenRemaining_ = std::max(0.0f, tweenRemaining_ - dt);
    // Without a duration a tween is at its end at once.
    const bool timed = scaleTime_ > 0.0f;
    float t = 0.0f;
    switch (tweenPhase_) {
    case TWEEN_AT_OVER:
        t = 1.0f;
        break;
    case TWEEN_GROWING:
        t = timed ? 1.0f - tweenRemaining_ / scaleTime_ : 1.0f;
        if (t >= 1.0f)
            tweenPhase_ = TWEEN_AT_OVER;
        break;
    case TWEEN_SHRINKING:
        t = timed ? tweenRemaining_ / scaleTime_ : 0.0f;
        if (t <= 0.0f)
            tweenPhase_ = TWEEN_AT_UP;
        break;
    default:
        t = 0.0f;
        break;
    }
    // The scale runs from up to over by t, times the base: up 1, over 1.2, t 0.5 and base 2 give
    // 2.2.
    setScale((upScale_.x + t * (overScale_.x - upScale_.x)) * baseScale_.x,
             (upScale_.y + t * (overScale_.y - upScale_.y)) * baseScale_.y);
}

void ButtonBase::restartPulse()
{
    if (pulseTime_ > 0.0f) {
        // Restarts at full opacity, falling; with no pulse time nothing changes.
        pulseRemaining_ = pulseTime_;
        pulseFalling_ = true;
        pulseOn_ = true;
    }
}

void ButtonBase::updatePulse(float dt)
{
    pulseRemaining_ = std::max(0.0f, pulseRemaining_ - dt);
    const float a = pulseTime_ > 0.0f ? pulseRemaining_ / pulseTime_ : 0.0f;
    // While falling the level goes 1→0 over pulseTime, and while rising 0→1; at each end the
    // direction flips and the countdown restarts.
    setPulseLook(pulseFalling_ ? a : 1.0f - a);
    if (pulseRemaining_ <= 0.0f) {
        pulseFalling_ = !pulseFalling_;
        pulseRemaining_ = pulseTime_;
    }
}

void ButtonBase::update(engine::UpdateContext* context)
{
    // With equal up and over scales the tween is skipped, and the scale stays as last set.
    if (tweenEnabled_)
        updateTween(context->timeStep);
    if (pulseOn_)
        updatePulse(context->timeStep);
    engine::Container::update(context);
}

// --- drawing ----------------------------------------------------------------------------

void ButtonBase::drawContent(engine::DrawContext* context)
{
    engine::Container::drawContent(context);
    engine::Engine* engine = engine::getEngine();
    if (!engine || !engine->isDebugDraw())
        return;
    const engine::Rect<float>& local = localBounds_;
    // Local bounds with no area fall back to bounds_.
    const engine::Rect<float>& box = engine::rectWidth(local) * engine::rectHeight(local) > 0.0f ? local : bounds_;
    // Both corners are shifted back by the floored position before being clamped to ints.
    const float dx = std::floor(position_.x);
    const float dy = std::floor(position_.y);
    context->pushState();
    context->getState().color = engine::Color(1.0f, 0.0f, 1.0f, 1.0f);
    context->fillRect(engine::Rect<int>(engine::clampToInt(box.left - dx), engine::clampToInt(box.top - dy),
                                        engine::clampToInt(box.right - dx), engine::clampToInt(box.bottom - dy)));
    context->popState();
}

// --- settings ---------------------------------------------------------------------------

void ButtonBase::setBaseScale(float x, float y)
{
    baseScale_ = {x, y};
    // Applying it at once shows the base scale even when the tween is off.
    setScale(x, y);
}

void ButtonBase::setUpScale(float x, float y)
{
    upScale_ = {x, y};
    tweenEnabled_ = upScale_ != overScale_;
}

void ButtonBase::setOverScale(float x, float y)
{
    overScale_ = {x, y};
    tweenEnabled_ = upScale_ != overScale_;
}

void ButtonBase::setScaleTime(float seconds)
{
    scaleTime_ = seconds;
}

void ButtonBase::setSoundHandles(simplesound::SoundHandle* over, simplesound::SoundHandle* active)
{
    overHandle_ = over;
    activeHandle_ = active;
}

void ButtonBase::setSounds(const std::string& over, float overVolume, const std::string& active, float activeVolume)
{
    overSound_ = over;
    overVolume_ = overVolume;
    activeSound_ = active;
    activeVolume_ = activeVolume;
    // The handles are dropped because playButtonSound prefers a handle over a name.
    overHandle_ = nullptr;
    activeHandle_ = nullptr;
}

void ButtonBase::setPulseTime(float seconds)
{
    // An unchanged time returns early, so a running pulse keeps its phase.
    if (seconds == pulseTime_)
        return;
    pulseRemaining_ = seconds;
    pulseTime_ = seconds;
    pulseFalling_ = true;
    // Turning the pulse off stops updatePulse and leaves the opacity where it was.
    pulseOn_ = seconds > 0.0f;
    // At opacity 0 a component is no longer drawable, and the container's
    // update skips it: a pulsing button is updated whatever its opacity.
    if (pulseOn_)
        setFlags(FLAG_ALWAYS_UPDATED);
    else
        clearFlags(FLAG_ALWAYS_UPDATED);
}

void ButtonBase::setImagePivot(int pivot)
{
    imagePivot_ = pivot;
}

bool ButtonBase::hideAndLock()
{
    setMaskFlags(FLAG_VISIBLE);
    locked_ = true;
    return true;
}

void ButtonBase::showAndUnlock()
{
    clearMaskFlags(FLAG_VISIBLE);
    locked_ = false;
}

// --- hooks ------------------------------------------------------------------------------

void ButtonBase::onHoverBegin()
{
    if (engine::Engine* engine = engine::getEngine())
        engine->componentEnteredSignal.emit(this);
}

void ButtonBase::onHoverEnd()
{
    if (engine::Engine* engine = engine::getEngine())
        engine->componentLeftSignal.emit(this);
}

void ButtonBase::onPress() {}

void ButtonBase::onRelease() {}

void ButtonBase::fireClick()
{
    clicked.emit(this);
}

void ButtonBase::setPulseLook(float level)
{
    setAlpha(level);
}

void ButtonBase::endPulseLook()
{
    setAlpha(1.0f);
}

void ButtonBase::playButtonSound(simplesound::SoundHandle* handle, const std::string& name, float volume)
{
    if (handle) {
        // A handle is stopped and replayed, so its sound starts over.
        handle->stop();
        handle->play();
        return;
    }
    // No handle and no name means silence.
    if (name.empty())
        return;
    if (GenericApplication* app = getGenericApplication())
        app->playSound(name, volume, 1.0f);
}

// --- looks ------------------------------------------------------------------------------

int ButtonBase::lookOf(int state)
{
    switch (state) {
    case STATE_OVER:
        return 1;
    case STATE_ACTIVE:
        return 2;
    default:
        return 0;
    }
}

engine::Image* ButtonBase::addLookImage(Selector* selector, engine::Surface* surface)
{
    surface->setPivotAnchor(imagePivot_);
    RefPtr<engine::Image> image = new engine::Image(surface);
    selector->addChild(image.get());
    return image.get();
}

engine::Image* ButtonBase::addStateImages(Selector* selector, engine::Surface* up, engine::Surface* over,
                                          engine::Surface* active)
{
    // Children are added in up, over, active order, matching the numbers from lookOf.
    engine::Image* upImage = addLookImage(selector, up);
    if (over) {
        addLookImage(selector, over);
    } else {
        engine::Image* brighter = addLookImage(selector, up);
        brighter->setColorMode(engine::DrawState::kColorAdd);
        // Additive colour 0.3 brightens the up surface for the over look; the active fallback uses
        // 0.4.
        brighter->setColor(0.3f, 0.3f, 0.3f);
    }
    if (active) {
        addLookImage(selector, active);
    } else if (over) {
        // Without an active surface, the over surface is added again as the pressed look.
        addLookImage(selector, over);
    } else {
        engine::Image* brighter = addLookImage(selector, up);
        brighter->setColorMode(engine::DrawState::kColorAdd);
        brighter->setColor(0.4f, 0.4f, 0.4f);
    }
    return upImage;
}
