// A running particle effect: a container of particle streams built from a
// particle system definition, with an automatic stop and a warm-up run.
#pragma once

#include "engine/Container.h"
#include "engine/Rect.h"
#include "resources/ParticleSystemDef.h"

#include <string>

class ParticleStream;

class ParticleSystem : public engine::Container {
public:
    ParticleSystem();
    ~ParticleSystem() override = default;

    // Names the system after the file, reads it, loads its images and builds
    // the streams; false when the file cannot be read.
    bool load(const std::string& file);
    // Replaces the streams by one per stream definition, in order.
    bool build(const ParticleSystemDef& definition);
    // Gives every stream this kill rectangle (relative to its emitter).
    void setBounds(const engine::Rect<int>& bounds);

    // --- Component -------------------------------------------------------------
    // Resets a system that is not running, starts every stream, arms the
    // automatic stop and runs the warm-up in one step.
    void start() override;
    void reset() override;
    void stop() override;
    bool isStopped() override;
    // Every stream is finished.
    bool isFinished() override;
    // Some stream is playing.
    bool isPlaying() override;
    // One update of the streams by t seconds, placed where the scene's update
    // would place them.
    void advance(float t) override;
    void update(engine::UpdateContext* context) override;
    void updateBounds() override;
    std::string getClassName() const override;

    bool isRunning() const { return running_; }
    float getAutoStop() const { return autoStop_; }
    float getWarmup() const { return warmup_; }
    int getStreamCount() const { return getChildCount(); }
    // Null for an index that names no stream.
    ParticleStream* getStream(int index) const;

private:
    bool running_ = false;
    float autoStop_ = -1.0f;
    float autoStopLeft_ = 0.0f;
    float warmup_ = 0.0f;
};
