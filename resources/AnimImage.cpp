/*
 * Plays a sequence of Image children, one per frame, by a floating-point frame position.
 * loadFrames appends numbered frames until a name is missing, then rewind shows frame 0 and resets
 * the range. Each update advances position_ by speed times the time step. At either end of the
 * range it wraps when looping, or clamps and stops otherwise, then selects the frame. The current
 * frame is the integer part of position_.
 */
#include "resources/AnimImage.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/UpdateContext.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace {

std::string frameName(const char* prefix, int32_t number, const char* extension)
{
    // A null prefix counts as empty; e.g. "walk", 3 and ".png" give walk3.png.
    return std::string(prefix ? prefix : "") + std::to_string(number) + extension;
}

} // namespace

AnimImage::AnimImage() = default;

int32_t AnimImage::loadFrames(const char* prefix, const char* extension, int32_t firstNumber)
{
    engine::Engine* engine = engine::getEngine();
    if (engine) {
        // With no extension given, .jpg is chosen when the first frame exists under it, otherwise
        // .png.
        if (!extension)
            extension = engine->resourceExists(frameName(prefix, firstNumber, ".jpg")) ? ".jpg" : ".png";
        // Loading ends at the first missing or unloadable number, so a gap ends the sequence.
        for (int32_t number = firstNumber;; ++number) {
            const std::string name = frameName(prefix, number, extension);
            if (!engine->resourceExists(name))
                break;
            engine::Surface* surface = engine->getSurface(name);
            if (!surface)
                break;
            RefPtr<engine::Image> frame = new engine::Image(surface);
            frame->updateBounds();
            addChild(frame.get());
            // Stops here so that incrementing the number cannot overflow.
            if (number == INT32_MAX)
                break;
        }
    }
    // rewind runs even when nothing was loaded; with no frames it changes nothing and returns
    // lastFrame_.
    rewind();
    return getFrameCount();
}

int32_t AnimImage::rewind()
{
    if (getFrameCount() > 0) {
        select(0, 0.0f, false);
        // The animation takes its bounds from the first frame.
        bounds_ = getChild(0)->getBounds();
        setFlags(FLAG_VISIBLE | FLAG_NEEDS_UPDATE);
        resetRange();
    }
    return lastFrame_;
}

void AnimImage::setPivot(int32_t anchor)
{
    for (int i = 0; i < getChildCount(); ++i) {
        auto* frame = dynamic_cast<engine::Image*>(getChild(i));
        if (!frame)
            continue;
        if (engine::Surface* surface = frame->getSurface())
            surface->setPivotAnchor(anchor);
        frame->updateBounds();
    }
}

int32_t AnimImage::getFrameCount() const
{
    return getChildCount();
}

void AnimImage::setSpeed(float framesPerSecond)
{
    speed_ = framesPerSecond;
}

float AnimImage::getSpeed() const
{
    return speed_;
}

int32_t AnimImage::getCurrentFrame() const
{
    // Truncates toward zero; e.g. 2.9 gives frame 2 and -0.5 gives 0.
    return engine::clampToInt(std::trunc(position_));
}

void AnimImage::play()
{
    playing_ = true;
}

bool AnimImage::isPlaying()
{
    return playing_;
}

void AnimImage::setLooping(bool looping)
{
    looping_ = looping;
}

bool AnimImage::isLooping() const
{
    return looping_;
}

void AnimImage::stop()
{
    playing_ = false;
}

void AnimImage::setFrame(int32_t frame)
{
    const int32_t count = getFrameCount();
    // The unsigned comparison also catches negative frames; e.g. -1 with 10 frames becomes frame
    // 9.
    if (static_cast<uint32_t>(frame) >= static_cast<uint32_t>(count))
        frame = count - 1;
    position_ = static_cast<float>(frame);
}

int32_t AnimImage::setRange(int32_t first, int32_t last)
{
    const int32_t top = getFrameCount() - 1;
    // Both ends are clamped to the existing frames; with no frames, top is -1 and both ends become
    // -1.
    firstFrame_ = std::min(std::max(first, 0), top);
    lastFrame_ = std::min(std::max(last, 0), top);
    // A reversed range would never let the wrap settle.
    if (firstFrame_ > lastFrame_)
        std::swap(firstFrame_, lastFrame_);
    return lastFrame_;
}

int32_t AnimImage::resetRange()
{
    firstFrame_ = 0;
    lastFrame_ = getFrameCount() - 1;
    return lastFrame_;
}

void AnimImage::wrapPosition()
{
    // The same place as adding or subtracting the range's length until the
    // position lies inside it, without the loop (and backwards as well).
    const float first = static_cast<float>(firstFrame_);
    // end is one past the last frame; e.g. range 2..4 gives end 5 and length 3.
    const float end = static_cast<float>(lastFrame_) + 1.0f;
    const float len = end - first;
    // fmod of an infinity or NaN stays NaN, so such a position restarts at the first frame.
    if (!std::isfinite(position_)) {
        position_ = first;
        return;
    }
    // e.g. with range 2..4, position 6.5 gives fmod(4.5, 3) = 1.5 and lands on 3.5; position 1.0
    // gives -1, then 2, and lands on 4.0.
    float inside = std::fmod(position_ - first, len);
    if (inside < 0.0f)
        inside += len;
    position_ = first + inside;
    // Rounding can put first + inside on end itself, so that case also lands on first.
    if (position_ >= end || position_ < first)
        position_ = first;
}

void AnimImage::update(engine::UpdateContext* context)
{
    if (getFrameCount() > 0 && playing_) {
        // A negative speed plays backwards toward the range's start.
        position_ += speed_ * context->timeStep;
        int32_t frame = getCurrentFrame();
        // Without looping, the position rests on the last frame and playback stops.
        if (frame > lastFrame_) {
            if (looping_) {
                wrapPosition();
                frame = getCurrentFrame();
            } else {
                frame = lastFrame_;
                position_ = static_cast<float>(lastFrame_);
                playing_ = false;
            }
        }
        // Catches backward play. A position clamped at the upper end is inside the range, so this
        // test skips it.
        if (frame < firstFrame_) {
            if (looping_) {
                wrapPosition();
                frame = getCurrentFrame();
            } else {
                frame = firstFrame_;
                position_ = static_cast<float>(firstFrame_);
                playing_ = false;
            }
        }
        select(frame, 0.0f, false);
    }
    // The base update runs even when stopped or empty.
    Selector::update(context);
}

std::string AnimImage::getClassName() const
{
    return "AnimImage";
}
