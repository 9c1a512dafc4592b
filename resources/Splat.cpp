/*
 * Runs a splat's life on each update. It counts the life down, sets alpha and a uniform scale from
 * the fraction of life passed, then moves the splat toward a destination, along a path, or by its
 * own velocity, acceleration and external force. setDestination and setSplinePath only prepare the
 * curves and clock that update reads. Text is shown through one text child built from a format
 * that is first checked to take at most one int.
 */
#include "resources/Splat.h"

#include "engine/Engine.h"
#include "engine/UpdateContext.h"
#include "resources/InterpolatorKey.h"
#include "ui/TextItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// 800 when no engine exists, so updateBounds still has a width to keep the splat within.
int displayWidth()
{
    engine::Engine* engine = engine::getEngine();
    return engine ? engine->getWidth() : 800;
}

bool signFlipped(float before, float after)
{
    // Zero on either side does not count as a flip.
    return (before > 0.0f && after < 0.0f) || (before < 0.0f && after > 0.0f);
}

} // namespace

Splat::Splat()
{
    setFlags(FLAG_NEEDS_UPDATE);
    // Bounds passes leave splats alone: they keep the box of their last
    // direct bounds update.
    setMaskFlags(FLAG_BOUNDS_DIRTY);
}

std::string Splat::getClassName() const
{
    return "Splat";
}

void Splat::stop()
{
    // Any negative remaining life marks the splat as finished.
    remainingLife = -1.0f;
}

bool Splat::isFinished()
{
    return remainingLife < 0.0f;
}

void Splat::setPosition(float x, float y)
{
    position_ = {x, y};
}

void Splat::update(engine::UpdateContext* context)
{
    const float dt = context->timeStep;
    // The life counts down first; a splat whose life drops below zero in this step skips every
    // other step.
    remainingLife -= dt;
    if (remainingLife < 0.0f)
        return;  // dead: the factory removes it

    // A splat without a life is at its end.
    const float age = totalLife - remainingLife;
    // t runs from 0 to 1 over the life: totalLife 2 with 0.5 remaining gives age 1.5 and t 0.75.
    const float t = totalLife > 0.0f ? age / totalLife : 1.0f;
    const float alpha = std::clamp(startOpacity + (endOpacity - startOpacity) * t, 0.0f, 1.0f);
    // s is 0 before scaleStartKey, ramps to 1 at scaleEndKey and stays 1 after. With equal or
    // reversed keys it jumps from 0 to 1 once t passes scaleEndKey.
    float s = 0.0f;
    if (t > scaleEndKey)
        s = 1.0f;
    else if (t >= scaleStartKey && scaleEndKey > scaleStartKey)
        s = (t - scaleStartKey) / (scaleEndKey - scaleStartKey);
    // Clamped at 0, so an end scale below zero never gives a negative scale.
    const float scale = std::max(startScale + (endScale - startScale) * s, 0.0f);
    setScale(scale, scale);
    setAlpha(alpha);

    engine::Vector2<float> p = position_;
    // Read before the driver advances, so the step that reaches the end still moves along the
    // path. With no duration it is 1, and the path is skipped.
    const float pathProgress =
        pathDriver.inverseDuration > 0.0f ? pathDriver.time * pathDriver.inverseDuration : 1.0f;
    if (destinationMode) {
        // Destination mode takes precedence over path and free flight; the curve maps age to the
        // trip's fraction from 0 to 1.
        p = start + (destination - start) * destinationCurve.valueAt(age);
    } else if (pathMode && path && pathProgress < 1.0f) {
        pathDriver.update(dt);
        const float u = pathCurve.valueAt(pathDriver.time * pathDriver.inverseDuration);
        // Path points are offsets from start.
        p = start + path->pointAt(u);
    } else {
        // Also runs once a path trip is over, carrying on from the current position with the
        // unchanged velocity.
        flyFreely(dt, p);
    }
    setPosition(p.x, p.y);

    engine::Container::update(context);
}

void Splat::flyFreely(float dt, engine::Vector2<float>& p)
{
    // Acceleration acts along the current direction of motion. A splat at rest has no direction,
    // so only extForce can start it moving.
    const float speed = std::hypot(velocity.x, velocity.y);
    const engine::Vector2<float> direction =
        speed > 0.0f ? velocity / speed : engine::Vector2<float>(0.0f, 0.0f);
    const engine::Vector2<float> step = direction * (acceleration * dt);
    const engine::Vector2<float> before = velocity;
    velocity += step;
    if (acceleration < 0.0f) {
        // Braking stops the motion; it never turns it round.
        if (signFlipped(before.x, velocity.x))
            velocity.x = 0.0f;
        if (signFlipped(before.y, velocity.y))
            velocity.y = 0.0f;
    }
    // extForce is added after the braking check, so it can still reverse the motion.
    velocity += extForce * dt;
    p = position_ + velocity * dt;
}

void Splat::updateBounds()
{
    engine::Container::updateBounds();
    // Half the box width. Width 100 on an 800-wide display moves x 20 to 50 and x 790 to 750.
    const float half = (bounds_.right - bounds_.left) / 2.0f;
    const float width = static_cast<float>(displayWidth());
    float x = position_.x;
    if (x - half < 0.0f)
        x = half;
    else if (x + half > width)
        x = width - half;
    // Uses the splat's own setPosition, so the clamp does not mark the bounds dirty again.
    setPosition(x, position_.y);
}

TextItem* Splat::createText()
{
    RefPtr<TextItem> text = new TextItem;
    text->setFont(font_);
    text->setXAlign(1);
    text->setYAlign(1);
    if (textShadow) {
        text->setStyle(text->getStyle() | TextItem::STYLE_SHADOW);
        text->setShadowOffset(textShadowOffset);
        text->setShadowOpacity(textShadowOpacity);
    }
    // A white colour, whatever its alpha, keeps the text item's default colour mode.
    if (textColour.r != 1.0f || textColour.g != 1.0f || textColour.b != 1.0f) {
        text->setColorMode(3);
        text->setColor(textColour);
    }
    removeAllChildren();
    addChild(text.get());
    text->updateBounds();
    return text.get();
}

bool Splat::setFormattedText(const std::string& format, int value)
{
    // The reference binds to format or textFormat, and both outlive this call.
    const std::string& used = format.empty() ? textFormat : format;
    std::string text;
    if (!formatText(used, value, text)) {
        if (engine::Engine* engine = engine::getEngine())
            engine->debugPrint("Error: splat text format \"%s\" does not take one whole number\n", used.c_str());
        return false;
    }
    // An empty result leaves the children as they are and still counts as success.
    if (text.empty())
        return true;
    createText()->setString(text);
    updateBounds();
    return true;
}

void Splat::setDestination(float x, float y)
{
    destination = {x, y};
    destinationMode = true;
    const float speed = std::hypot(velocity.x, velocity.y);
    // Written as !(speed > 0) so NaN is caught too. In that case only the target and the mode are
    // set, and the life stays as it was.
    if (!(speed > 0.0f))
        return;
    // Life is distance divided by speed: from start (0, 0) to (30, 40) at speed 10 takes 5
    // seconds.
    totalLife = remainingLife = std::hypot(destination.x - start.x, destination.y - start.y) / speed;
    destinationCurve.clear();
    destinationCurve.addKey(InterpolatorKey<float>(0.0f, 0.0f, 0.0f, 1.0f, totalLife, 0.0f));
    // A trip of no length is over at once; its only key holds the start.
    if (totalLife > 0.0f)
        destinationCurve.addKey(InterpolatorKey<float>(totalLife, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f));
}

void Splat::setSplinePath(SplinePath* newPath, int travelType, float travelTime)
{
    pathMode = true;
    path = newPath;
    // The driver restarts at time 0, running forward and stopping at the end.
    pathDriver.setDuration(travelTime);
    pathDriver.time = 0.0f;
    pathDriver.direction = 1;
    pathDriver.mode = TimeDriver::STOP;
    InterpolatorKey<float> first(0.0f, 0.0f);
    InterpolatorKey<float> last(1.0f, 1.0f);
    // Ease-in sets the first key's outgoing speed to 0 over the whole trip, and ease-out sets the
    // last key's incoming speed to 0. Ease-in-out does both over half the trip each; other types
    // leave both keys as constructed.
    switch (travelType) {
    case TRAVEL_EASE_IN:
        first.outSpeed = 0.0f;
        first.outEaseTime = 1.0f;
        break;
    case TRAVEL_EASE_OUT:
        last.inSpeed = 0.0f;
        last.inEaseTime = 1.0f;
        break;
    case TRAVEL_EASE_IN_OUT:
        first.outSpeed = 0.0f;
        first.outEaseTime = 0.5f;
        last.inSpeed = 0.0f;
        last.inEaseTime = 0.5f;
        break;
    default:
        break;
    }
    pathCurve.clear();
    pathCurve.addKey(first);
    pathCurve.addKey(last);
}

bool Splat::isValidTextFormat(const std::string& format)
{
    // Walks each printf conversion by hand: %% is skipped, then flags, width and precision digits
    // are passed over, and a whole-number conversion letter must follow.
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        if (i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos)
            ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        }
        // A lone % at the end, a '*', a length modifier or any other letter fails here.
        if (i >= format.size() || std::string("diouxXc").find(format[i]) == std::string::npos)
            return false;
        // A second conversion fails even when valid, because snprintf is given only one value.
        if (++conversions > 1)
            return false;
    }
    return true;
}

bool Splat::formatText(const std::string& format, int value, std::string& out)
{
    out.clear();
    if (!isValidTextFormat(format))
        return false;
    // snprintf keeps at most kMaxTextLength characters plus the terminator; a longer result is
    // cut, not treated as an error.
    char buffer[kMaxTextLength + 1];
    const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (n < 0)
        return false;
    out = buffer;
    return true;
}

std::string Splat::messageText(const std::string& format, int value)
{
    std::string text;
    if (!formatText(format, value, text))
        text = format.substr(0, kMaxTextLength);
    return text;
}
