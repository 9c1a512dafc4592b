// The root container of the component tree. Switched on, it follows the
// engine's signals: every frame's update signal runs the update and bounds
// passes, the draw signal draws the tree, and the mouse signals are routed to
// the component under the mouse, with hover, capture and a stack of modal
// input layers. One scene at a time is current (getScene()).
#pragma once

#include "engine/Container.h"
#include "engine/MouseEvent.h"
#include "engine/sigslot.h"

#include <list>
#include <map>
#include <set>
#include <string>

namespace engine {

class Scene : public Container, public sigslot::HasSlots {
public:
    using Layer = std::set<Component*>;

    // Becomes the current scene.
    Scene();
    ~Scene() override;

    // Connects (true) or disconnects (false) the engine's update, draw,
    // activation and mouse signals, and switches input on or off.
    void setInteractive(bool on) override;
    // The container update, then the bounds pass over the whole tree.
    void update(UpdateContext* context) override;
    // Draws the children into the context's current state; the scene's own
    // transform is not applied.
    void drawContent(DrawContext* context) override;
    std::string getClassName() const override;

    // The component under the window position that may receive input, with
    // hover and capture brought up to date; null when none.
    virtual Component* pickTarget(const Vector2<int>& windowPosition);

    // Every mouse event goes to the capture while it is set (null ends it).
    void setCapture(Component* component);
    Component* getCapture() const { return capture_; }
    Component* getHover() const { return hover_; }
    bool isActive() const { return active_; }
    const MouseEvent& getEvent() const { return event_; }
    const Vector2<int>& getLastMousePosition() const { return lastMousePosition_; }

    // --- input stack --------------------------------------------------------
    void pushInputLayer();
    // Moves the component into the top layer (a first layer is made when the
    // stack is empty).
    void addInputOwner(Component* component);
    // A layer left empty is removed wherever it stands.
    void removeInputOwner(Component* component);
    void allowInputAlways(Component* component);
    void revokeInputAlways(Component* component);
    bool isInputAllowed(const Component* component) const;
    int getInputLayerCount() const { return static_cast<int>(inputStack_.size()); }
    void setFreeInput(bool on) { freeInput_ = on; clearInputStackText(); }
    bool isFreeInput() const { return freeInput_; }
    void setExclusive(bool on) { exclusive_ = on; clearInputStackText(); }
    bool isExclusive() const { return exclusive_; }
    // The debug description of the input routing, rebuilt at every call.
    const std::string& getInputStackText();
    void clearInputStackText() { inputStackText_.clear(); }

    // Called by a component as it is destroyed while one of the routing
    // structures still holds it: it leaves the hover, the capture, the event
    // record, the input layers and the always-allowed set.
    void forgetComponent(Component* component);

    // --- signal handlers (public so that tests and derived scenes can call them)
    void handleLeftDown(const Vector2<int>& position);
    void handleLeftUp(const Vector2<int>& position);
    void handleRightDown(const Vector2<int>& position);
    void handleRightUp(const Vector2<int>& position);
    void handleMouseMove(const Vector2<int>& position);
    void handleWheel(const Vector2<int>& position, int delta);
    void handleActivation(bool active);

private:
    // Every pointer the routing structures store is registered with the
    // component (Component::sceneRoles_), so that only components the scene
    // knows call forgetComponent as they die.
    static void giveRole(Component* component, uint8_t role);
    static void takeRole(Component* component, uint8_t role);
    void setEventTarget(Component* component);
    void setHover(Component* component);
    void releaseHover();
    // A hover that has left the tree (taken out, or about to die with the
    // scene's reference the last) gets a mouse cancel, so that it ends what
    // the pointer started (a button's hover-end notice), and is let go,
    // with the capture when it held that too.
    void dropDetachedHover();
    void releaseCapture();

    bool active_ = true;
    Vector2<int> lastMousePosition_;
    Component* hover_ = nullptr;    // counted
    Component* capture_ = nullptr;  // counted
    MouseEvent event_;
    std::set<Component*> alwaysAllowed_;
    std::list<Layer> inputStack_;   // bottom first
    std::map<Component*, Layer*> layerOf_;
    bool freeInput_ = false;
    std::string inputStackText_;
    bool exclusive_ = false;
};

// The current scene, or null.
Scene* getScene();

// True when the component is attached to the current scene and it and each
// ancestor below the scene are visible (not masked) with an opacity other
// than 0. The scene itself counts as visible.
bool isVisibleOnScene(const Component* component);

} // namespace engine
