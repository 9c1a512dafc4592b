// A simple frame player: numbered image files become child images of a
// selector, and the player steps through them at a rate in frames per second,
// looping over a frame range or stopping at its end. Particle streams use it
// for animated particles.
#pragma once

#include "ui/Selector.h"

#include <cstdint>
#include <string>

class AnimImage : public Selector {
public:
    AnimImage();
    ~AnimImage() override = default;

    // Adds one child image per file prefix + number + extension, numbers
    // counting up from firstNumber until the first that is missing (no zero
    // padding). A null extension means ".jpg" when the first number exists
    // with it, else ".png". Rewinds; returns the frame count.
    virtual int32_t loadFrames(const char* prefix, const char* extension, int32_t firstNumber);
    // Shows frame 0 at once, takes its box and resets the range; returns the
    // last frame of the range.
    virtual int32_t rewind();
    // Gives every frame's surface the pivot anchor and updates its bounds.
    virtual void setPivot(int32_t anchor);
    virtual int32_t getFrameCount() const;
    virtual void setSpeed(float framesPerSecond);
    virtual float getSpeed() const;
    // The position truncated toward zero.
    virtual int32_t getCurrentFrame() const;
    virtual void play();
    bool isPlaying() override;
    virtual void setLooping(bool looping);
    virtual bool isLooping() const;
    void stop() override;
    // A frame past the last (or negative) becomes the last frame.
    virtual void setFrame(int32_t frame);
    // Both ends are clamped to the frames and put in order; returns the last.
    virtual int32_t setRange(int32_t first, int32_t last);
    virtual int32_t resetRange();

    void update(engine::UpdateContext* context) override;
    std::string getClassName() const override;

    float getPosition() const { return position_; }
    int32_t getFirstFrame() const { return firstFrame_; }
    int32_t getLastFrame() const { return lastFrame_; }

private:
    // Brings a position past either end of the range back into it.
    void wrapPosition();

    float speed_ = 10.0f;
    float position_ = 0.0f;
    bool playing_ = false;
    bool looping_ = true;
    int32_t firstFrame_ = 0;
    int32_t lastFrame_ = 0;
};
