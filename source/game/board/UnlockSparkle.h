// The sparkle an unlock processor sends along one collected path: it waits a
// drawn delay hidden, then runs from segment centre to segment centre in the
// sparkle layer of the cell it heads for, speeding up, and tells its
// processor each time it enters, reaches, exits and leaves a cell behind.
// The processor decides the route; the sparkle only follows it.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/tools/SceneObjectMixin.h"

#include <string>

namespace engine {
class Component;
}
class ICellPathSegment;
class UnlockProcessor;

class UnlockSparkle : public engine::Object, public SceneObjectMixin {
public:
    // The speed factor while the target cell does not count in the path
    // meter: such a cell is crossed within the tick that enters it.
    static constexpr float kSkipFactor = 1e8f;

    UnlockSparkle(UnlockProcessor* owner, const std::string& imageName, const std::string& effectName, float speed,
                  float startDelay, const std::string& fireSound, float accel, float accelDelay, float maxSpeed);
    ~UnlockSparkle() override;

    // Moves the sparkle; true once its run is over and it has left the
    // processor's live sparkles.
    bool tick(float seconds);

    float getSpeed() const { return speed_; }
    ICellPathSegment* getCurrent() const { return current_.get(); }
    ICellPathSegment* getNext() const { return next_.get(); }

private:
    // Moves the item into the sparkle layer of the cell it heads for; reset
    // puts it at the layer's origin, otherwise its world position stays.
    void attach(bool reset);
    void announceEntry(ICellPathSegment* segment);
    void announceExit(ICellPathSegment* segment);
    // Exit and entry announced when the last ones were for other segments.
    void catchUp();
    // The sparkle reached next's centre; false when the path has ended.
    bool advance();
    void startRun();
    // The run is over: out of the scene and out of the processor's live set.
    bool finish();
    static engine::Vector2<float> worldPositionOf(ICellPathSegment* segment);

    float maxSpeed_;
    float accelDelay_;
    float speed_;
    float startDelay_;
    float accel_;
    RefPtr<ICellPathSegment> current_;
    RefPtr<ICellPathSegment> next_;
    RefPtr<ICellPathSegment> announcedEntry_;
    RefPtr<ICellPathSegment> announcedExit_;
    float speedFactor_ = 1.0f;
    RefPtr<engine::Component> container_;
    engine::Vector2<float> fromPos_;
    engine::Vector2<float> toPos_;
    UnlockProcessor* owner_;  // not counted
    std::string fireSound_;
    bool running_ = false;
};
