// A short-lived floating effect: a picture, a word or a number that pops up,
// flies off (freely, to a destination, or along a path), grows or shrinks,
// fades and dies. A SplatFactory spawns splats from its definitions, updates
// them and removes each once its life is over, calling its death callback and
// emitting died.
#pragma once

#include "engine/Color.h"
#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "resources/KeyInterpolator.h"
#include "resources/SplinePath.h"
#include "resources/TimeDriver.h"

#include <functional>
#include <string>

class TextItem;

class Splat : public engine::Container {
public:
    using DeathCallback = void (*)(void* argument);

    // Path easing: travel types of the "pathParams" element.
    static constexpr int TRAVEL_CONSTANT = 0;
    static constexpr int TRAVEL_EASE_IN = 1;
    static constexpr int TRAVEL_EASE_OUT = 2;
    static constexpr int TRAVEL_EASE_IN_OUT = 3;

    // Texts made from a format hold at most this many characters.
    static constexpr std::size_t kMaxTextLength = 499;

    Splat();
    ~Splat() override = default;

    // --- engine::Component --------------------------------------------------------
    // Kills the splat: the factory removes it at its next update.
    void stop() override;
    bool isFinished() override;
    // Stores the position without marking the bounds dirty.
    void setPosition(float x, float y) override;
    using engine::Container::setPosition;
    // Life, opacity, scale and position, then the container update (the
    // wobble, the children).
    void update(engine::UpdateContext* context) override;
    // The container's bounds, then the splat is moved so that it lies within
    // the display's width.
    void updateBounds() override;
    std::string getClassName() const override;

    // --- own ----------------------------------------------------------------------
    // A centred text item in the splat's font, shadow and colour, which
    // replaces every child of the splat.
    TextItem* createText();
    // Formats value with the format (textFormat when empty) into a new text
    // item and keeps the splat within the display's width. A format that
    // does not fit one whole number is logged and shows nothing (false).
    bool setFormattedText(const std::string& format, int value);
    // A straight trip to the point at the mean speed of the start velocity,
    // starting at rest; the life becomes the trip's time.
    void setDestination(float x, float y);
    // A trip along the path (relative to the start) over travelTime seconds.
    void setSplinePath(SplinePath* path, int travelType, float travelTime);

    // True when the format has no conversion other than "%%" and at most one
    // conversion of a whole number (d, i, o, u, x, X, c, with flags, width
    // and precision but without '*' or a length modifier).
    static bool isValidTextFormat(const std::string& format);
    // The format applied to value; false (and out empty) for an invalid format.
    static bool formatText(const std::string& format, int value, std::string& out);
    // The text shown for a caller's message: the format applied to value when
    // it takes one whole number, else the message as plain text; cut at
    // kMaxTextLength characters either way.
    static std::string messageText(const std::string& format, int value);

    // --- state, set by the factory and read or set by owners ---------------------
    sigslot::signal1<int> died;
    engine::Vector2<float> velocity{0.0f, 0.0f};
    float acceleration = 0.0f;
    float startScale = 1.0f;
    float endScale = 1.0f;
    float scaleStartKey = 0.0f;
    float scaleEndKey = 0.0f;
    float startOpacity = 1.0f;
    float endOpacity = 1.0f;
    engine::Vector2<float> extForce{0.0f, 0.0f};
    engine::Vector2<float> start{0.0f, 0.0f};
    engine::Vector2<float> destination{0.0f, 0.0f};
    engine::Color textColour{1.0f, 1.0f, 1.0f, 1.0f};
    float totalLife = 1.0f;
    float remainingLife = 1.0f;
    bool destinationMode = false;
    bool pathMode = false;
    DeathCallback deathCallback = nullptr;
    void* deathCallbackArg = nullptr;
    // Runs once when the splat's life is over (after the death callback);
    // dropped unrun when the splat goes without dying.
    std::function<void()> landing;
    int tag = 0;
    bool textShadow = false;
    float textShadowOpacity = 0.0f;
    engine::Vector2<float> textShadowOffset{0.0f, 0.0f};
    std::string textFormat;
    KeyInterpolator<float> destinationCurve;
    KeyInterpolator<float> pathCurve;
    TimeDriver pathDriver;
    RefPtr<SplinePath> path;

private:
    void flyFreely(float dt, engine::Vector2<float>& p);
};
