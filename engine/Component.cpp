/*
 * Base behaviour of a scene-graph node: placement, look, flag propagation, modifiers, tree links
 * and the draw, update and hit-test steps that containers call on each child. Each component keeps
 * three flag words. The own word holds its own bits, and the subtree word holds the own bits ORed
 * with those of every descendant. The mask word switches bits off in the effective views. setFlags
 * and addSubtreeFlags push bits up the parent chain, and clearDirty recomputes them on the way
 * back up. Fonts, overlays, effects and modifiers are reference-counted and released when replaced
 * or at destruction.
 */
#include "engine/Component.h"

#include "engine/BltFx.h"
#include "engine/ComponentStats.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/Modifier.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {

// Far beyond any target: intersecting with it turns an unclipped region into
// one rectangle that a subtraction can cut.
constexpr int kClipWorld = 50000;

} // namespace

Component::Component() = default;

Component::~Component()
{
    // Only a component the scene has registered touches the scene here, so one destroyed without
    // ever being registered makes no scene call.
    if (sceneRoles_ != 0)
        if (Scene* scene = getScene())
            scene->forgetComponent(this);
    name_.clear();
    clearModifiers();
    assignCounted(effect_, static_cast<BltFx*>(nullptr));
    assignCounted(overlay_, static_cast<Surface*>(nullptr));
    assignCounted(font_, static_cast<Font*>(nullptr));
}

std::string Component::formatDebugLine(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates to 255 characters plus the terminator; a negative result means a
    // formatting error and yields an empty string.
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return std::string();
    return std::string(line);
}

// --- players -------------------------------------------------------------------

void Component::start() {}
void Component::reset() {}
void Component::stop() {}
bool Component::isStopped() { return true; }
bool Component::isFinished() { return false; }
// With the base isStopped returning true, a plain component never counts as playing.
bool Component::isPlaying() { return !isStopped() && !isFinished(); }
void Component::advance(float) {}

// --- placement and look ----------------------------------------------------------

Vector2<float> Component::getWorldPosition() const
{
    Vector2<float> sum;
    // Only positions are summed; the scale and rotation of ancestors are ignored.
    for (const Component* c = this; c; c = c->parent_)
        sum += c->position_;
    return sum;
}

void Component::setPosition(const Vector2<float>& position)
{
    setPosition(position.x, position.y);
}

void Component::setPosition(float x, float y)
{
    // An unchanged value returns early, so repeated identical calls do not dirty the bounds of the
    // whole parent chain.
    if (position_.x == x && position_.y == y)
        return;
    position_ = {x, y};
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void Component::setScale(float x, float y)
{
    if (scale_.x == x && scale_.y == y)
        return;
    scale_ = {x, y};
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void Component::setScale(float s)
{
    setScale(s, s);
}

void Component::setAlpha(float alpha)
{
    alpha_ = alpha;
    // Clearing only the own bit is not enough: clearDirty also drops the bit from the subtree
    // words up the chain, unless a descendant still holds it. Container::drawContent skips a child
    // that lacks the drawable bit in either word.
    if (alpha <= 0.0f) {
        ownFlags_ &= ~FLAG_DRAWABLE;
        clearDirty(FLAG_DRAWABLE);
    } else if (!(ownFlags_ & FLAG_DRAWABLE)) {
        setFlags(FLAG_DRAWABLE);
    }
}

Surface* Component::getImage() const
{
    return nullptr;
}

void Component::setImage(Surface*) {}

void Component::setFont(Font* font)
{
    if (font == font_)
        return;
    assignCounted(font_, font);
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

Font* Component::getFont() const
{
    return font_;
}

void Component::setColor(float r, float g, float b)
{
    color_.r = r;
    color_.g = g;
    color_.b = b;
}

void Component::setColor(const Color& color)
{
    color_ = color;
}

const Color& Component::getColor() const
{
    return color_;
}

void Component::setColorMode(int mode)
{
    colorMode_ = mode;
}

void Component::setOverlay(Surface* overlay, const Vector2<float>& offset)
{
    assignCounted(overlay_, overlay);
    overlayOffset_ = offset;
}

int Component::getColorMode() const
{
    return colorMode_;
}

void Component::setBlendMode(int mode)
{
    blendMode_ = mode;
}

void Component::setEffect(BltFx* effect)
{
    assignCounted(effect_, effect);
    // The own-word bit survives the clearDirty in update, so a component with an effect keeps
    // being updated each frame and the effect keeps getting time steps.
    if (!(ownFlags_ & FLAG_NEEDS_UPDATE))
        setFlags(FLAG_NEEDS_UPDATE);
}

void Component::setName(const std::string& name)
{
    name_ = name;
}

const std::string& Component::getName() const
{
    return name_;
}

std::string Component::getClassName() const
{
    return "Component";
}

// --- passes ------------------------------------------------------------------------

void Component::draw(DrawContext* context)
{
    if (getEffectiveSubtreeFlags() & FLAG_ROTATED)
        context->setRotationOn(true);

    DrawState& state = context->getState();
    // The translation uses the scale inherited so far, before this component's own scale is
    // applied: its position is in its parent's scaled space, and its own scale affects only what
    // it draws.
    context->translate(state.scale.x * position_.x, state.scale.y * position_.y);
    state.scale.x *= scale_.x;
    state.scale.y *= scale_.y;
    state.angle += rotation_;
    // Alpha is clamped to 0..1 before multiplying, so an out-of-range alpha cannot brighten or
    // invert the inherited opacity.
    state.alpha *= std::clamp(alpha_, 0.0f, 1.0f);

    if (font_)
        state.setFont(font_);
    if (colorMode_ != 0) {
        state.color = color_;
        state.setColorMode(colorMode_);
        if (overlay_)
            context->setOverlay(overlayOffset_, overlay_);
    }
    if (blendMode_ != 0)
        state.setBlendMode(blendMode_);
    if (effect_)
        state.setEffect(effect_);

    // The products are taken in 64 bits so that wide rectangles cannot overflow. A rectangle that
    // is inverted or zero-sized in either direction gives an area of 0 or less and adds no clip
    // operations. Example: (10,10)-(20,30) gives 20 * 10 = 200.
    const long long area = static_cast<long long>(excludeRect_.bottom - static_cast<long long>(excludeRect_.top)) *
                           (excludeRect_.right - static_cast<long long>(excludeRect_.left));
    if (area > 0) {
        context->clip(ClipRegion::kIntersect, Rect<int>(-kClipWorld, -kClipWorld, kClipWorld, kClipWorld));
        context->clip(ClipRegion::kSubtract, excludeRect_);
    }
}

void Component::setExcludeRect(const Rect<int>& rect)
{
    excludeRect_ = rect;
}

void Component::clearExcludeRect()
{
    excludeRect_ = Rect<int>();
}

Component* Component::hitTest(uint32_t flags, Vector2<float>& point)
{
    // Every requested bit must be present in the effective subtree word, so a masked bit (a hidden
    // or non-interactive subtree) makes the test fail.
    if ((getEffectiveSubtreeFlags() & flags) != flags)
        return nullptr;
    // bounds_ is expressed in the parent's coordinates, as is the point.
    return rectContains(bounds_, point.x, point.y) ? this : nullptr;
}

void Component::setInteractive(bool on)
{
    // Interactivity is controlled through the mask word: turning it off masks the bit rather than
    // clearing it, so descendants keep their own bits.
    if (on)
        maskFlags_ &= ~FLAG_INTERACTIVE;
    else
        maskFlags_ |= FLAG_INTERACTIVE;
    // Only a component in the scene's tree shows in the routing text.
    if (isInScene())
        getScene()->clearInputStackText();
}

bool Component::isInteractive() const
{
    return (getEffectiveSubtreeFlags() & FLAG_INTERACTIVE) != 0;
}

void Component::markForRerender() {}
void Component::releaseRenderCache() {}

void Component::update(UpdateContext* context)
{
    if (effect_)
        effect_->update(context->timeStep);
    runModifiers(context);
    // clearDirty recomputes the bits from the own word, so a bit that the component sets in its
    // own word stays. Only bits that came from descendants or were set earlier by propagation are
    // dropped.
    clearDirty(FLAG_NEEDS_UPDATE | FLAG_DELETE_PENDING | FLAG_CHILDREN_CHANGED);
    if ((getEffectiveOwnFlags() & FLAG_DELETE_WHEN_FINISHED) && isFinished())
        setFlags(FLAG_DELETE_PENDING);
}

void Component::dumpTree(int depth)
{
    Engine* engine = getEngine();
    if (!engine)
        return;
    const std::string line = formatDebugLine(
        "<%s name=\"%s\" %s visible=\"%s\" flags=\"%x\" refCount=\"%d\" bounds=\"(%.2f,%.2f),(%.2f,%.2f)\" />\n",
        getClassName().c_str(), name_.empty() ? "[unknown]" : name_.c_str(),
        (ownFlags_ & FLAG_DELETE_PENDING) ? "DELETE" : "",
        (getEffectiveSubtreeFlags() & FLAG_VISIBLE) ? "true" : "false", subtreeFlags_, getRefCount(),
        static_cast<double>(bounds_.left), static_cast<double>(bounds_.top),
        static_cast<double>(bounds_.right), static_cast<double>(bounds_.bottom));
    // A negative depth prints no indentation.
    engine->log("%s%s", std::string(static_cast<std::size_t>(std::max(depth, 0)), '\t').c_str(), line.c_str());
}

void Component::applyPixelFx(PixelFx*, const Rect<float>&) {}

// --- mouse ---------------------------------------------------------------------------

void Component::onMouseDown(MouseEvent*) {}
void Component::onMouseUp(MouseEvent*) {}
void Component::onRightDown(MouseEvent*) {}
void Component::onRightUp(MouseEvent*) {}
void Component::onMouseMove(MouseEvent*) {}
void Component::onMouseOther(MouseEvent*) {}
void Component::onMouseEnter(MouseEvent*) {}
void Component::onMouseLeave(MouseEvent*) {}
void Component::onMouseCancel(MouseEvent*) {}

// --- tree ------------------------------------------------------------------------------

void Component::setParent(Container* parent)
{
    parent_ = parent;
    // The reference taken here is dropped by clearParent, so a component that is only held by its
    // parent dies when it is removed.
    addRef();
}

void Component::clearParent(Container*)
{
    parent_ = nullptr;
    release();
}

bool Component::isDescendantOf(const Component* c) const
{
    if (!c)
        return false;
    for (const Component* p = this; p; p = p->parent_)
        if (p == c)
            return true;
    return false;
}

bool Component::isInScene() const
{
    return isDescendantOf(getScene());
}

void Component::clearDirty(uint32_t bits)
{
    // Nothing is done unless one of the bits is held in the subtree word but not in the own word;
    // that also stops the walk up the parents.
    if (!(subtreeFlags_ & bits & ~ownFlags_))
        return;
    subtreeFlags_ = ownFlags_ | (subtreeFlags_ & ~bits);
    if (parent_)
        parent_->clearDirty(bits);
}

void Component::runModifiers(UpdateContext* context)
{
    // A modifier may remove itself (or others) while it runs: walk a held copy.
    std::vector<RefPtr<Modifier>> held(modifiers_.begin(), modifiers_.end());
    for (const RefPtr<Modifier>& modifier : held)
        modifier->apply(context, this);
}

void Component::collectStats(ComponentStats& stats, int depth)
{
    stats.depthTotal += depth;
    stats.deepest = std::max(stats.deepest, depth);
    // A plain component records no children and is not marked as a container.
    stats.components[this] = ComponentStats::Entry{0, depth, false};
    stats.byDepth[depth].insert(this);
}

// --- flags -----------------------------------------------------------------------------

void Component::setFlags(uint32_t bits)
{
    const uint32_t before = ownFlags_;
    ownFlags_ |= bits;
    // Propagation happens only when the own word actually changed and the subtree word lacks some
    // of the bits; otherwise the ancestors already hold them.
    if (ownFlags_ != before && (bits & ~subtreeFlags_))
        addSubtreeFlags(bits);
}

void Component::clearFlags(uint32_t bits)
{
    ownFlags_ &= ~bits;
    clearDirty(bits);
}

void Component::addSubtreeFlags(uint32_t bits)
{
    // Stopping early relies on each ancestor's subtree word already containing all bits of its
    // descendants.
    for (Component* c = this; c && (c->subtreeFlags_ & bits) != bits; c = c->parent_)
        c->subtreeFlags_ |= bits;
}

void Component::setVisible(bool visible)
{
    if (visible)
        clearMaskFlags(FLAG_VISIBLE);
    else
        setMaskFlags(FLAG_VISIBLE);
}

// --- modifiers -------------------------------------------------------------------------

void Component::addModifier(Modifier* modifier)
{
    // A modifier that is already listed is neither added again nor referenced a second time.
    if (modifier && std::find(modifiers_.begin(), modifiers_.end(), modifier) == modifiers_.end()) {
        modifier->addRef();
        modifiers_.push_back(modifier);
    }
    // A null or repeated modifier still sets the update bit.
    setFlags(FLAG_NEEDS_UPDATE);
}

void Component::removeModifier(Modifier* modifier)
{
    auto it = std::find(modifiers_.begin(), modifiers_.end(), modifier);
    if (it == modifiers_.end())
        return;
    modifiers_.erase(it);
    modifier->release();
}

void Component::clearModifiers()
{
    std::vector<Modifier*> old;
    // Swapping first empties the list before any release runs, so code reached through a release
    // sees no modifiers.
    old.swap(modifiers_);
    for (Modifier* modifier : old)
        modifier->release();
}

Vector2<float> Component::getPositionIn(const Component* ancestor) const
{
    Vector2<float> sum;
    for (const Component* c = this; c; c = c->parent_) {
        // The matching component's own position is not added: the result is in that component's
        // local coordinates.
        if (ancestor ? c == ancestor : (c->getEffectiveOwnFlags() & FLAG_COORDINATE_ROOT) != 0)
            break;
        sum += c->position_;
    }
    return sum;
}

} // namespace engine
