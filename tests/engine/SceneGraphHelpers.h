// Small components, modifiers and effects that record what the scene graph
// does to them, the component flags by short names and the settling of a
// tree, shared by the scene-graph tests.
#pragma once

#include "engine/BltFx.h"
#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/Modifier.h"
#include "engine/MouseEvent.h"
#include "engine/Object.h"
#include "engine/UpdateContext.h"

#include <string>
#include <vector>

namespace scenetest {

// The component flags by the short names the tests' tables use.
namespace flags {
constexpr uint32_t V = engine::Component::FLAG_VISIBLE;
constexpr uint32_t I = engine::Component::FLAG_INTERACTIVE;
constexpr uint32_t U = engine::Component::FLAG_NEEDS_UPDATE;
constexpr uint32_t B = engine::Component::FLAG_BOUNDS_DIRTY;
constexpr uint32_t DEL = engine::Component::FLAG_DELETE_PENDING;
constexpr uint32_t CH = engine::Component::FLAG_CHILDREN_CHANGED;
constexpr uint32_t D = engine::Component::FLAG_DRAWABLE;
} // namespace flags

// One update and one bounds pass over the tree below root, so that its dirty
// marks are cleared.
inline void settle(engine::Container* root)
{
    engine::UpdateContext context;
    root->update(&context);
    root->updateBounds();
}

// One mouse call as a component saw it.
struct MouseCall {
    std::string who;
    std::string what;
    engine::Vector2<float> position;
    uint32_t buttons = 0;
    int wheel = 0;

    bool operator==(const MouseCall& o) const
    {
        return who == o.who && what == o.what && position == o.position;
    }
};

using MouseLog = std::vector<MouseCall>;

// A leaf whose box is its position plus a size, which counts its updates and
// draws and logs its mouse calls.
class Leaf : public engine::Component {
public:
    explicit Leaf(const std::string& name = std::string(), float width = 0.0f, float height = 0.0f,
                  MouseLog* log = nullptr)
        : width_(width), height_(height), log_(log)
    {
        setName(name);
        addSubtreeFlags(FLAG_BOUNDS_DIRTY);
    }
    ~Leaf() override
    {
        if (destroyed_)
            ++*destroyed_;
    }

    void drawContent(engine::DrawContext* context) override
    {
        ++draws;
        if (fillOnDraw)
            context->fillRect(width_, height_);
    }
    void updateBounds() override
    {
        bounds_ = engine::Rect<float>(position_.x, position_.y, position_.x + width_, position_.y + height_);
        clearDirty(FLAG_BOUNDS_DIRTY);
    }
    void update(engine::UpdateContext* context) override
    {
        ++updates;
        Component::update(context);
    }
    bool isFinished() override { return finished; }

    void onMouseDown(engine::MouseEvent* e) override { note("down", e); }
    void onMouseUp(engine::MouseEvent* e) override { note("up", e); }
    void onRightDown(engine::MouseEvent* e) override { note("rdown", e); }
    void onRightUp(engine::MouseEvent* e) override { note("rup", e); }
    void onMouseMove(engine::MouseEvent* e) override { note("move", e); }
    void onMouseEnter(engine::MouseEvent* e) override { note("enter", e); }
    void onMouseLeave(engine::MouseEvent* e) override { note("leave", e); }
    void onMouseCancel(engine::MouseEvent* e) override { note("cancel", e); }

    void countDestructionIn(int* counter) { destroyed_ = counter; }

    int updates = 0;
    int draws = 0;
    bool finished = false;
    bool fillOnDraw = false;

private:
    void note(const char* what, engine::MouseEvent* e)
    {
        if (log_)
            log_->push_back({getName(), what, e->position, e->buttons, e->wheelDelta});
    }

    float width_;
    float height_;
    MouseLog* log_;
    int* destroyed_ = nullptr;
};

// A container that logs its mouse calls (a container can be a target too).
class Box : public engine::Container {
public:
    explicit Box(const std::string& name = std::string(), MouseLog* log = nullptr) : Container(name), log_(log) {}

    void onMouseDown(engine::MouseEvent* e) override { note("down", e); }
    void onMouseUp(engine::MouseEvent* e) override { note("up", e); }
    void onMouseMove(engine::MouseEvent* e) override { note("move", e); }
    void onMouseEnter(engine::MouseEvent* e) override { note("enter", e); }
    void onMouseLeave(engine::MouseEvent* e) override { note("leave", e); }
    void onMouseCancel(engine::MouseEvent* e) override { note("cancel", e); }

private:
    void note(const char* what, engine::MouseEvent* e)
    {
        if (log_)
            log_->push_back({getName(), what, e->position, e->buttons, e->wheelDelta});
    }

    MouseLog* log_;
};

// Counts its applications and the components it was applied to.
class CountingModifier : public engine::Object, public engine::Modifier {
public:
    void apply(engine::UpdateContext*, engine::Component* component) override
    {
        ++applied;
        last = component;
        if (removeSelf)
            component->removeModifier(this);
    }
    int applied = 0;
    engine::Component* last = nullptr;
    bool removeSelf = false;
};

// Sums the time it was advanced by.
class ClockFx : public engine::BltFx {
public:
    void update(float seconds) override
    {
        elapsed += seconds;
        ++steps;
    }
    float elapsed = 0.0f;
    int steps = 0;
};

} // namespace scenetest
