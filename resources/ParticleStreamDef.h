// The description of one particle emitter as a particle file gives it: rates,
// random ranges for the particles' start values, flags, the look of its
// images, and the images themselves once loaded. A new record holds the
// defaults of a stream that no file element has set.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Rect.h"
#include "engine/Surface.h"
#include "engine/Vector2.h"
#include "resources/InterpolatorKey.h"

#include <cstdint>
#include <string>
#include <vector>

class ParticleStreamDef : public engine::Object {
public:
    // Most values of a particle are drawn from a range: min + r * (max - min).
    struct Range {
        float min = 0.0f;
        float max = 0.0f;

        constexpr Range() = default;
        constexpr Range(float min_, float max_) : min(min_), max(max_) {}
        constexpr bool operator==(const Range& o) const { return min == o.min && max == o.max; }
    };

    enum ImageMode : int32_t { IMAGES_RANDOM = 0, IMAGES_SEQUENTIAL = 1, IMAGES_ANIMATION = 2 };

    // The most particles a stream's pool holds.
    static constexpr int32_t kMaxPoolSize = 4096;

    ~ParticleStreamDef() override = default;

    // Fills images from path + 0, 1, 2, ... with ".png" or else ".jpg", up to
    // the first number with neither; each image gets the stream's pivot and
    // alpha mode. True when at least one image was found.
    bool loadImages();

    // How many particles a stream built from this definition keeps: enough
    // for the longest life at the emission rate over at most 1.5 s (or the
    // automatic stop, when that is sooner), at most maxParticles when that is
    // set, and within 1 .. kMaxPoolSize.
    int32_t getPoolSize() const;
    // The same before the cap of kMaxPoolSize.
    int64_t getWantedPoolSize() const;

    engine::Vector2<float> offset;
    float emitRate = 0.0f;
    int32_t maxParticles = 0;
    int32_t imageMode = IMAGES_RANDOM;
    float animRate = 15.0f;
    Range velocityX, velocityY;
    Range acceleration;
    Range positionX, positionY;
    Range startScale{1.0f, 1.0f}, endScale{1.0f, 1.0f};
    Range emissionAngle; // radians as written
    Range jitterPeriodX{1.0f, 1.0f}, jitterAmplitudeX;
    Range jitterPeriodY{1.0f, 1.0f}, jitterAmplitudeY;
    bool scaleConstant = false;
    bool opacityConstant = true;
    bool blackHole = false;
    float blackHoleAccel = 0.0f;
    bool alignToVelocity = false;
    Range rotation; // degrees
    Range spin;     // degrees per second
    engine::Vector2<float> blackHolePos;
    Range lifeTime{1.0f, 1.0f};
    engine::Rect<int> bounds;
    Range startOpacity{1.0f, 1.0f}, endOpacity{1.0f, 1.0f};
    engine::Vector2<float> force;
    // Root of the image names; empty when the file gave no "resource".
    std::string path;
    std::string parent;
    int32_t smoothing = 0;
    int32_t colorMode = 1;
    int32_t alphaType = engine::ALPHA_BLEND;
    int32_t pivot = 1;
    bool hasAbsPivot = false;
    engine::Vector2<float> absPivot;
    int32_t groupRelative = 0;
    float autoStop = -1.0f;
    float startDelay = 0.0f;
    std::vector<InterpolatorKey<float>> opacityKeys;
    std::vector<RefPtr<engine::Surface>> images;
};
