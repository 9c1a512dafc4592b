/*
 * Plays one sequence of an AnimationData as a component. update hands the time step to advance,
 * which runs a frame clock down by speed times the step and calls nextFrame once for each frame
 * time owed, while drawContent draws the data's surface at frame_. direction_ is the play state
 * every method shares: 0 means stopped, and start, setDirection and stop switch it along with the
 * update flag. setSequence picks the sequence and frame that nextFrame then walks according to
 * mode, and stop emits sequenceStopped each time it runs.
 */
#include "resources/AnimatedImage.h"

#include "engine/DrawContext.h"
#include "engine/Surface.h"
#include "engine/UpdateContext.h"

#include <algorithm>

namespace {

// Frames one advance may step through before the rest of its time is
// dropped: far more than any real frame needs, few enough never to stall.
constexpr int kMaxStepsPerAdvance = 10000;

} // namespace

AnimatedImage::AnimatedImage()
{
    setName("AnimatedImage");
}

// Any text other than the two named forms gives MODE_LOOP, so unknown words fall back to looping.
int32_t AnimatedImage::modeFromText(const std::string& text)
{
    if (text == "once")
        return MODE_ONCE;
    if (text == "shuttle")
        return MODE_SHUTTLE;
    return MODE_LOOP;
}

int32_t AnimatedImage::directionFromText(const std::string& text)
{
    if (text == "reverse")
        return -1;
    if (text == "stop")
        return 0;
    return 1;
}

// Null when no data is set or the index names no sequence, so callers check it before reading.
const AnimationData::Sequence* AnimatedImage::currentSequence() const
{
    return animationData_ ? animationData_->getSequence(sequenceIndex_) : nullptr;
}

// started_ stays true from here on, which is what lets isFinished tell a finished play from one
// never begun.
void AnimatedImage::start()
{
    direction_ = 1;
    started_ = true;
    setFlags(FLAG_NEEDS_UPDATE);
}

void AnimatedImage::reset()
{
    // stop emits sequenceStopped here too; frame 0 is the data's first frame, not the sequence's
    // start.
    stop();
    frame_ = 0;
}

void AnimatedImage::stop()
{
    frameTimer_ = 0.0f;
    direction_ = 0;
    clearFlags(FLAG_NEEDS_UPDATE);
    sequenceStopped.emit(sequenceIndex_);
}

bool AnimatedImage::isStopped()
{
    return !isPlaying();
}

bool AnimatedImage::isFinished()
{
    return !isPlaying() && started_;
}

bool AnimatedImage::isPlaying()
{
    return direction_ != 0;
}

// frameTimer_ is the time left on the shown frame; once speed * dt drives it below zero, frames
// are stepped until nextFrame's additions bring it back to zero or above. Example: frameTime 0.1,
// timer 0.05, speed 1, dt 0.22 gives -0.17, then two steps reach 0.03.
void AnimatedImage::advance(float dt)
{
    frameTimer_ -= speed * dt;
    for (int steps = 0; frameTimer_ < 0.0f; ++steps) {
        // Caps the work of one huge or very fast step; whatever time is still owed is discarded.
        if (steps == kMaxStepsPerAdvance) {
            frameTimer_ = 0.0f;
            break;
        }
        nextFrame();
    }
}

void AnimatedImage::nextFrame()
{
    const AnimationData::Sequence* s = currentSequence();
    // Stopping here also zeroes the timer, which ends advance's loop.
    if (!s || animationData_->getFrameCount() == 0 || s->endFrame <= s->startFrame) {
        stop();
        return;
    }
    // last is the final frame index, since endFrame is one past it.
    const uint32_t first = s->startFrame;
    const uint32_t last = s->endFrame - 1;
    // A frame beyond the end it runs towards counts as that end, so that the
    // walk always meets it.
    if (direction_ > 0 && frame_ >= last) {
        if (mode == MODE_LOOP) {
            frame_ = first;
        } else if (mode == MODE_SHUTTLE) {
            direction_ = -1;
            // Shuttle turns round and steps one back at once, so the end frame is not shown twice;
            // example: first 4, last 7 gives frame 6, and a one-frame sequence stays on first.
            frame_ = last > first ? last - 1 : first;
        } else {
            stop();
            return;
        }
    } else if (direction_ < 0 && frame_ <= first) {
        if (mode == MODE_LOOP) {
            frame_ = last;
        } else if (mode == MODE_SHUTTLE) {
            direction_ = 1;
            frame_ = std::min(last, first + 1);
        } else {
            stop();
            return;
        }
    } else {
        // The ordinary step; the 64-bit sum clamped at 0 keeps a direction other than 1 or -1 from
        // wrapping the unsigned frame below zero.
        frame_ = static_cast<uint32_t>(std::max<int64_t>(0, static_cast<int64_t>(frame_) + direction_));
    }
    // Each step pays one frame time back into the clock.
    frameTimer_ += s->frameTime;
    // A frame time of 0 or less would never pay the debt back.
    if (!(s->frameTime > 0.0f) && frameTimer_ < 0.0f)
        frameTimer_ = 0.0f;
}

void AnimatedImage::drawContent(engine::DrawContext* context)
{
    // Nothing is drawn without frames or when the subtree is not visible; the visible dirty mark
    // is cleared either way.
    if (animationData_ && animationData_->getFrameCount() > 0 && (getEffectiveSubtreeFlags() & FLAG_VISIBLE)) {
        if (engine::Surface* surface = animationData_->getFrame(frame_))
            context->drawSurface(surface);
    }
    clearDirty(FLAG_VISIBLE);
}

void AnimatedImage::update(engine::UpdateContext* context)
{
    advance(context->timeStep);
}

void AnimatedImage::updateBounds()
{
    // The box comes from frame 0's size and pivot, not from the frame shown; a null frame 0 gives
    // an empty box at the position.
    if (!animationData_ || animationData_->getFrameCount() == 0) {
        bounds_ = engine::Rect<float>();
    } else if (engine::Surface* first = animationData_->getFrame(0)) {
        const engine::Vector2<float>* p = first->getPivot();
        const engine::Vector2<float> pivot = p ? *p : engine::Vector2<float>();
        const float left = position_.x - pivot.x;
        const float top = position_.y - pivot.y;
        bounds_ = engine::Rect<float>(left, top, left + static_cast<float>(first->getWidth()),
                                      top + static_cast<float>(first->getHeight()));
    } else {
        bounds_ = engine::Rect<float>(position_.x, position_.y, position_.x, position_.y);
    }
    clearDirty(FLAG_BOUNDS_DIRTY);
}

void AnimatedImage::setAnimationData(AnimationData* data)
{
    animationData_ = data;
    // New data may change the box, so the bounds are marked dirty.
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
    setFlags(FLAG_VISIBLE);
}

void AnimatedImage::setDirection(int32_t direction)
{
    direction_ = direction;
    setFlags(FLAG_NEEDS_UPDATE);
    started_ = true;
}

void AnimatedImage::setSequence(uint32_t index, uint32_t offset)
{
    if (!animationData_ || animationData_->getFrameCount() == 0)
        return;
    const AnimationData::Sequence* s = animationData_->getSequence(index);
    if (!s)
        return;
    sequenceIndex_ = index;
    // The 64-bit sum keeps a large offset from wrapping; example: start 10, end 14, offset 6 gives
    // 16, clamped to 13.
    const uint64_t wanted = static_cast<uint64_t>(s->startFrame) + offset;
    const uint64_t last = s->endFrame > s->startFrame ? s->endFrame - 1u : s->startFrame;
    frame_ = static_cast<uint32_t>(std::min(wanted, last));
    // The chosen frame is shown for a whole frame time before the next step.
    frameTimer_ = s->frameTime;
}

uint32_t AnimatedImage::getSequenceFrame() const
{
    const AnimationData::Sequence* s = currentSequence();
    // A frame before the sequence's start counts as offset 0.
    if (!s || animationData_->getFrameCount() == 0 || frame_ < s->startFrame)
        return 0;
    return frame_ - s->startFrame;
}

uint32_t AnimatedImage::getSequenceLength() const
{
    const AnimationData::Sequence* s = currentSequence();
    if (!s || animationData_->getFrameCount() == 0)
        return 0;
    return s->endFrame - s->startFrame;
}
