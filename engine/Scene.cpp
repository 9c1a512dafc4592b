/*
 * Routes the engine's mouse and activation signals into the component tree and keeps the routing
 * state. Each mouse handler updates the button bits in event_ and calls pickTarget. pickTarget
 * drops a hover that left the tree, hit-tests visible components and then hidden-pickable ones,
 * and filters the result by the capture and the input-stack rules. It sends leave and enter
 * notices on a hover change and sets the event target; the handler then calls the target's
 * callback while holding a reference. Hover and capture hold counted references, and every stored
 * pointer is tagged in the component's sceneRoles_ bits.
 */
#include "engine/Scene.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"

#include <algorithm>

namespace engine {

namespace {

// Set by every constructor and cleared only by the scene it points to, so the most recently
// constructed live scene is current.
Scene* g_scene = nullptr;

// The masks of the two picking passes in pickTarget; the second is tried only when the first finds
// nothing.
constexpr uint32_t kPickVisible = Component::FLAG_VISIBLE | Component::FLAG_INTERACTIVE | Component::FLAG_DRAWABLE;
constexpr uint32_t kPickHidden = Component::FLAG_INTERACTIVE | Component::FLAG_PICKABLE_HIDDEN;

// The bits of Component::sceneRoles_: which routing structures hold it.
constexpr uint8_t kRoleHover = 0x1;
constexpr uint8_t kRoleCapture = 0x2;
constexpr uint8_t kRoleEventTarget = 0x4;
constexpr uint8_t kRoleInputOwner = 0x8;
constexpr uint8_t kRoleAlwaysAllowed = 0x10;

Vector2<float> toFloat(const Vector2<int>& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

} // namespace

Scene* getScene()
{
    return g_scene;
}

bool isVisibleOnScene(const Component* component)
{
    const Scene* root = getScene();
    // Walks up the parent chain. Reaching the current scene means visible, and running out of
    // parents means not attached. Only ancestors below the scene are tested for the visible flag
    // and zero alpha.
    for (const Component* c = component;; c = c->getParent()) {
        if (!c)
            return false;
        if (c == root)
            return true;
        if (!(c->getEffectiveSubtreeFlags() & Component::FLAG_VISIBLE))
            return false;
        if (c->getAlpha() == 0.0f)
            return false;
    }
}

Scene::Scene()
{
    event_.scene = this;
    g_scene = this;
}

Scene::~Scene()
{
    if (g_scene == this)
        g_scene = nullptr;
    // Roles are taken before the containers are cleared, so surviving components no longer report
    // being held by this scene.
    for (Component* component : alwaysAllowed_)
        takeRole(component, kRoleAlwaysAllowed);
    for (const auto& [component, layer] : layerOf_)
        takeRole(component, kRoleInputOwner);
    setEventTarget(nullptr);
    alwaysAllowed_.clear();
    inputStack_.clear();
    layerOf_.clear();
    // The counted hover and capture references are dropped late, since dropping them may destroy
    // those components.
    releaseHover();
    releaseCapture();
    // Cuts every signal connection so the engine stops calling the destroyed scene.
    disconnectAll();
}

std::string Scene::getClassName() const
{
    return "Scene";
}

void Scene::setInteractive(bool on)
{
    Engine* engine = getEngine();
    if (on) {
        if (engine) {
            engine->updateSignal.connect(this, &Scene::update);
            engine->drawSignal.connect(this, &Scene::drawContent);
            engine->activationSignal.connect(this, &Scene::handleActivation);
            engine->leftDownSignal.connect(this, &Scene::handleLeftDown);
            engine->leftUpSignal.connect(this, &Scene::handleLeftUp);
            engine->rightDownSignal.connect(this, &Scene::handleRightDown);
            engine->rightUpSignal.connect(this, &Scene::handleRightUp);
            engine->mouseMoveSignal.connect(this, &Scene::handleMouseMove);
            engine->wheelSignal.connect(this, &Scene::handleWheel);
        }
        // Clearing the mask bit lets the scene count as interactive; setting it masks that off.
        maskFlags_ &= ~FLAG_INTERACTIVE;
    } else {
        if (engine) {
            engine->updateSignal.disconnect(this);
            engine->drawSignal.disconnect(this);
            engine->activationSignal.disconnect(this);
            engine->leftDownSignal.disconnect(this);
            engine->leftUpSignal.disconnect(this);
            engine->rightDownSignal.disconnect(this);
            engine->rightUpSignal.disconnect(this);
            engine->mouseMoveSignal.disconnect(this);
            engine->wheelSignal.disconnect(this);
        }
        maskFlags_ |= FLAG_INTERACTIVE;
    }
    clearInputStackText();
}

void Scene::update(UpdateContext* context)
{
    // Update comes first, then bounds, then the hover check, so a hover removed during this
    // frame's update gets its cancel in the same frame.
    Container::update(context);
    Container::updateBounds();
    dropDetachedHover();
}

void Scene::drawContent(DrawContext* context)
{
    Container::drawContent(context);
}

// --- hover and capture -------------------------------------------------------------

void Scene::giveRole(Component* component, uint8_t role)
{
    if (component)
        component->sceneRoles_ |= role;
}

void Scene::takeRole(Component* component, uint8_t role)
{
    if (component)
        component->sceneRoles_ &= static_cast<uint8_t>(~role);
}

void Scene::setEventTarget(Component* component)
{
    takeRole(event_.target, kRoleEventTarget);
    event_.target = component;
    giveRole(component, kRoleEventTarget);
}

void Scene::setHover(Component* component)
{
    // The old hover may die in the release: it no longer counts as held.
    takeRole(hover_, kRoleHover);
    // assignCounted adds the new reference before releasing the old, so re-setting the same
    // component keeps it alive.
    assignCounted(hover_, component);
    giveRole(hover_, kRoleHover);
}

void Scene::releaseHover()
{
    setHover(nullptr);
}

void Scene::releaseCapture()
{
    setCapture(nullptr);
}

void Scene::setCapture(Component* component)
{
    takeRole(capture_, kRoleCapture);
    assignCounted(capture_, component);
    giveRole(capture_, kRoleCapture);
}

void Scene::dropDetachedHover()
{
    if (!hover_ || hover_->isDescendantOf(this))
        return;
    // The local reference keeps the component alive through onMouseCancel and the releases below,
    // even when the scene held the last reference.
    RefPtr<Component> gone(hover_);
    setEventTarget(gone.get());
    gone->onMouseCancel(&event_);
    // The cancel callback may itself change hover or capture, so each is released only if it still
    // points at this component.
    if (hover_ == gone.get())
        releaseHover();
    if (capture_ == gone.get())
        releaseCapture();
    setEventTarget(nullptr);
}

Component* Scene::pickTarget(const Vector2<int>& windowPosition)
{
    // A capture that has stopped being interactive is let go before picking.
    if (capture_ && !capture_->isInteractive())
        releaseCapture();
    dropDetachedHover();

    // While inactive nothing is picked, and the hover is left as it is.
    if (!active_) {
        setEventTarget(nullptr);
        return nullptr;
    }

    lastMousePosition_ = windowPosition;
    event_.position = toFloat(windowPosition);
    Component* target = hitTest(kPickVisible, event_.position);
    if (!target) {
        // The position is reset from the window position so the second pass starts from the same
        // value as the first.
        event_.position = toFloat(windowPosition);
        target = hitTest(kPickHidden, event_.position);
    }

    // While capturing, only the capture itself can be the hover. For example, dragging off a
    // captured button sends it a leave, yet events still reach it below.
    if (capture_ && target != capture_)
        target = nullptr;
    else if (target && !isInputAllowed(target))
        target = nullptr;

    if (target != hover_) {
        if (hover_) {
            // Held so the component survives its own leave callback even if that drops the scene's
            // reference.
            RefPtr<Component> old(hover_);
            setEventTarget(old.get());
            old->onMouseLeave(&event_);
        }
        setHover(target);
        if (hover_) {
            RefPtr<Component> now(hover_);
            setEventTarget(now.get());
            now->onMouseEnter(&event_);
        }
    }

    if (capture_) {
        setEventTarget(capture_);
        // The capture receives coordinates relative to its world position: window (100, 50) with
        // the capture at (80, 40) gives (20, 10).
        event_.position = toFloat(windowPosition) - capture_->getWorldPosition();
        return capture_;
    }
    setEventTarget(target);
    return target;
}

void Scene::handleLeftDown(const Vector2<int>& position)
{
    event_.buttons |= MouseEvent::kLeftButton;
    RefPtr<Component> target(pickTarget(position));
    if (target)
        target->onMouseDown(&event_);
}

void Scene::handleLeftUp(const Vector2<int>& position)
{
    event_.buttons &= ~MouseEvent::kLeftButton;
    RefPtr<Component> target(pickTarget(position));
    if (target)
        target->onMouseUp(&event_);
}

void Scene::handleRightDown(const Vector2<int>& position)
{
    event_.buttons |= MouseEvent::kRightButton;
    RefPtr<Component> target(pickTarget(position));
    if (target)
        target->onRightDown(&event_);
}

void Scene::handleRightUp(const Vector2<int>& position)
{
    event_.buttons &= ~MouseEvent::kRightButton;
    RefPtr<Component> target(pickTarget(position));
    if (target)
        target->onRightUp(&event_);
}

void Scene::handleMouseMove(const Vector2<int>& position)
{
    RefPtr<Component> target(pickTarget(position));
    if (target)
        target->onMouseMove(&event_);
}

void Scene::handleWheel(const Vector2<int>& position, int delta)
{
    RefPtr<Component> target(pickTarget(position));
    if (target) {
        // The wheel reaches the target through onMouseMove, carrying the delta in wheelDelta.
        event_.wheelDelta = delta;
        target->onMouseMove(&event_);
    }
}

void Scene::handleActivation(bool active)
{
    // On losing activation the capture, else the hover, gets a cancel. The hover is released but
    // the capture is kept.
    if (!active && active_) {
        RefPtr<Component> target(capture_ ? capture_ : hover_);
        if (target) {
            setEventTarget(target.get());
            target->onMouseCancel(&event_);
        }
        releaseHover();
    }
    active_ = active;
}

// --- input stack -----------------------------------------------------------------------

void Scene::pushInputLayer()
{
    inputStack_.emplace_back();
    clearInputStackText();
}

void Scene::addInputOwner(Component* component)
{
    if (!component)
        return;
    // Removing first makes repeated adds harmless and moves a component from a lower layer up to
    // the top one.
    removeInputOwner(component);
    // Taking the component out may have emptied (and removed) the only layer.
    if (inputStack_.empty())
        inputStack_.emplace_back();
    Layer& top = inputStack_.back();
    top.insert(component);
    // The address of an element of the std::list stays valid as other layers are added or erased,
    // so layerOf_ can keep it.
    layerOf_[component] = &top;
    giveRole(component, kRoleInputOwner);
    clearInputStackText();
}

void Scene::removeInputOwner(Component* component)
{
    auto found = layerOf_.find(component);
    if (found != layerOf_.end()) {
        Layer* layer = found->second;
        layer->erase(component);
        // With layers [A] and [B], removing A erases the bottom layer, leaving [B] alone.
        if (layer->empty()) {
            auto it = std::find_if(inputStack_.begin(), inputStack_.end(),
                                   [layer](const Layer& l) { return &l == layer; });
            if (it != inputStack_.end())
                inputStack_.erase(it);
        }
        layerOf_.erase(found);
        takeRole(component, kRoleInputOwner);
    }
    clearInputStackText();
}

void Scene::allowInputAlways(Component* component)
{
    if (component) {
        alwaysAllowed_.insert(component);
        giveRole(component, kRoleAlwaysAllowed);
    }
    clearInputStackText();
}

void Scene::revokeInputAlways(Component* component)
{
    if (alwaysAllowed_.erase(component) > 0)
        takeRole(component, kRoleAlwaysAllowed);
    clearInputStackText();
}

bool Scene::isInputAllowed(const Component* component) const
{
    if (!component)
        return false;
    if (freeInput_)
        return true;
    // Free input allows everything. Otherwise descendants of top-layer owners are allowed, and the
    // always-allowed set counts only when the scene is not exclusive.
    if (!inputStack_.empty())
        for (const Component* owner : inputStack_.back())
            if (component->isDescendantOf(owner))
                return true;
    if (exclusive_)
        return false;
    for (const Component* allowed : alwaysAllowed_)
        if (component->isDescendantOf(allowed))
            return true;
    return false;
}

const std::string& Scene::getInputStackText()
{
    if (!isInteractive()) {
        inputStackText_ = "Scene Not Interactive";
        return inputStackText_;
    }
    inputStackText_.clear();
    if (freeInput_) {
        inputStackText_ = "free input";
        return inputStackText_;
    }
    // "\\n" is written as the two characters backslash and n.
    if (!inputStack_.empty()) {
        inputStackText_ += "input stack:\\n";
        // Layers are listed top first, one per line, with members separated by commas.
        for (auto layer = inputStack_.rbegin(); layer != inputStack_.rend(); ++layer) {
            bool first = true;
            for (const Component* member : *layer) {
                if (!first)
                    inputStackText_ += ",";
                first = false;
                inputStackText_ += member->getName();
                if (!member->isInteractive())
                    inputStackText_ += "(disabled)";
            }
            inputStackText_ += "\\n";
        }
    }
    if (!alwaysAllowed_.empty()) {
        if (!inputStackText_.empty())
            inputStackText_ += "-------------\\n";
        inputStackText_ += "always allowed:\\n";
        for (const Component* member : alwaysAllowed_) {
            inputStackText_ += member->getName();
            inputStackText_ += "\\n";
        }
    }
    return inputStackText_;
}

void Scene::forgetComponent(Component* component)
{
    if (!component)
        return;
    // The component is being destroyed: drop the pointers without releasing.
    if (hover_ == component)
        hover_ = nullptr;
    if (capture_ == component)
        capture_ = nullptr;
    if (event_.target == component)
        event_.target = nullptr;
    removeInputOwner(component);
    alwaysAllowed_.erase(component);
    // All role bits are cleared at once, so the component no longer reports any holder.
    component->sceneRoles_ = 0;
    clearInputStackText();
}

} // namespace engine
