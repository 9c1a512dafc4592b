// A component that plays one sequence of an AnimationData at the sequence's
// frame rate: once, back and forth ("shuttle") or in a loop, forwards or
// backwards, and signals whenever playback stops.
#pragma once

#include "engine/Component.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "resources/AnimationData.h"

#include <cstdint>
#include <string>

class AnimatedImage : public engine::Component {
public:
    enum Mode : int32_t { MODE_ONCE = 0, MODE_SHUTTLE = 1, MODE_LOOP = 2 };

    AnimatedImage();
    ~AnimatedImage() override = default;

    // The text forms of screen layouts: "once", "shuttle", else loop;
    // "reverse" -1, "stop" 0, else 1.
    static int32_t modeFromText(const std::string& text);
    static int32_t directionFromText(const std::string& text);

    // --- Component ----------------------------------------------------------
    // Plays forwards from the frame shown.
    void start() override;
    // Stops and goes back to the data's first frame.
    void reset() override;
    // Emits sequenceStopped with the sequence index.
    void stop() override;
    bool isStopped() override;
    // Stopped after having been started.
    bool isFinished() override;
    bool isPlaying() override;
    // Runs the frame clock by dt times the speed.
    void advance(float dt) override;
    void drawContent(engine::DrawContext* context) override;
    // Only the frame clock: no modifiers, effect or deletion are run.
    void update(engine::UpdateContext* context) override;
    // The box of the data's first frame at the position, whatever is shown.
    void updateBounds() override;

    // --- own ----------------------------------------------------------------
    void setAnimationData(AnimationData* data);
    AnimationData* getAnimationData() const { return animationData_.get(); }
    // 1 forwards, -1 backwards, 0 stopped; also counts as started.
    void setDirection(int32_t direction);
    // Shows frame offset of the sequence (the last one for an offset past its
    // end) with a whole frame time to go. Indexes that name no sequence, or
    // data without frames, change nothing.
    void setSequence(uint32_t index, uint32_t offset);
    uint32_t getSequenceFrame() const;
    uint32_t getSequenceLength() const;

    uint32_t getSequenceIndex() const { return sequenceIndex_; }
    // Index into the data's frames of the frame shown.
    uint32_t getFrame() const { return frame_; }
    int32_t getDirection() const { return direction_; }
    float getFrameTimer() const { return frameTimer_; }
    bool isStarted() const { return started_; }

    // Set directly by the creator.
    int32_t mode = MODE_LOOP;
    float speed = 1.0f;

    sigslot::signal1<unsigned int> sequenceStopped;

private:
    void nextFrame();
    const AnimationData::Sequence* currentSequence() const;

    RefPtr<AnimationData> animationData_;
    uint32_t sequenceIndex_ = 0;
    uint32_t frame_ = 0;
    int32_t direction_ = 0;
    float frameTimer_ = 0.0f;
    bool started_ = false;
};
