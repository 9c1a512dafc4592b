/*
 * Reads the game's scene without changing it, to find what a player could act on now. collect
 * walks the component tree down from the scene and skips hidden branches. A button is listed at
 * its window middle when a layout above it binds an action and the scene's own hit test at that
 * point reaches it. An edit box is listed when it would take keys. clickableButtons and
 * typingBoxes each run the full walk and keep one of its two lists.
 */
#include "tests/player/SceneReader.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Scene.h"
#include "source/tools/VornhelmScene.h"
#include "ui/ButtonBase.h"
#include "ui/EditBox.h"
#include "ui/GenericScreen.h"
#include "ui/ScreenLayout.h"

#include <cmath>

namespace player {

namespace {

// The flags the scene picks visible components by.
constexpr uint32_t kPickedWhenVisible =
    engine::Component::FLAG_VISIBLE | engine::Component::FLAG_INTERACTIVE | engine::Component::FLAG_DRAWABLE;

// The nearest layout above the button that binds an action to it.
const ScreenLayout* layoutOfButton(const ButtonBase* button, std::string& action)
{
    // Walks up from the button's parent; a layout that binds no action to the button is passed
    // over for the next one up.
    for (const engine::Component* c = button->getParent(); c; c = c->getParent())
        if (const auto* layout = dynamic_cast<const ScreenLayout*>(c)) {
            action = layout->getButtonAction(button);
            if (!action.empty())
                return layout;
        }
    return nullptr;
}

// Whether the nearest screen around the component is shown and done moving.
bool screenSettled(const engine::Component* component)
{
    // Only the nearest screen decides; a component under no screen counts as settled.
    for (const engine::Component* c = component->getParent(); c; c = c->getParent())
        if (const auto* screen = dynamic_cast<const GenericScreen*>(c))
            return screen->getState() == GenericScreen::STATE_SHOWN;
    return true;
}

} // namespace

engine::Rect<float> SceneReader::windowRect(const engine::Component* component)
{
    // A component's box is kept in its parent's coordinates.
    engine::Rect<float> box = component->getBounds();
    if (const engine::Container* parent = component->getParent()) {
        // Example: a left edge of 10 under a parent at world x 100 becomes 110.
        const engine::Vector2<float> origin = parent->getWorldPosition();
        box.left += origin.x;
        box.right += origin.x;
        box.top += origin.y;
        box.bottom += origin.y;
    }
    return box;
}

std::string SceneReader::screenOf(const engine::Component* component)
{
    // The search starts at the parent, so a screen layout is never its own screen; a null
    // component gives "".
    for (const engine::Component* c = component ? component->getParent() : nullptr; c; c = c->getParent())
        if (dynamic_cast<const ScreenLayout*>(c))
            return c->getName();
    return "";
}

bool SceneReader::reaches(engine::Vector2<int> at, const engine::Component* component) const
{
    if (!scene_ || !component)
        return false;
    engine::Vector2<float> point(static_cast<float>(at.x), static_cast<float>(at.y));
    // Takes the topmost pick among the visible, interactive and drawable components; the click
    // reaches the component only if the scene allows input to that hit and the hit is the
    // component or lies inside it.
    const engine::Component* hit = scene_->hitTest(kPickedWhenVisible, point);
    return hit && scene_->isInputAllowed(hit) && (hit == component || hit->isDescendantOf(component));
}

void SceneReader::collect(engine::Component* component, std::vector<Button>& buttons,
                          std::vector<EditBox*>& boxes) const
{
    // A component whose visible flag is masked, or whose alpha is zero or less, is skipped along
    // with everything inside it.
    if ((component->getMaskFlags() & engine::Component::FLAG_VISIBLE) || component->getAlpha() <= 0.0f)
        return;
    if (auto* button = dynamic_cast<ButtonBase*>(component)) {
        std::string action;
        if (const ScreenLayout* layout = layoutOfButton(button, action)) {
            const engine::Rect<float> box = windowRect(button);
            // The middle is floored to whole pixels: a left edge of 110 and a right edge of 131
            // give x 120.
            const engine::Vector2<int> middle(static_cast<int>(std::floor((box.left + box.right) * 0.5f)),
                                              static_cast<int>(std::floor((box.top + box.bottom) * 0.5f)));
            if (reaches(middle, button))
                buttons.push_back({layout->getName(), button->getName(), action, middle});
        }
        // A button ends the descent, so components inside a button are never collected.
        return;
    }
    if (auto* box = dynamic_cast<EditBox*>(component)) {
        // An edit box takes keys while its interactive mask is off (it has
        // no interactive flag of its own: nothing in it is clicked), and its
        // screen has settled where the scene lets input reach it.
        if (!(box->getMaskFlags() & engine::Component::FLAG_INTERACTIVE) && engine::isVisibleOnScene(box) &&
            scene_->isInputAllowed(box) && screenSettled(box))
            boxes.push_back(box);
        return;
    }
    if (auto* container = dynamic_cast<engine::Container*>(component))
        for (int i = 0; i < container->getChildCount(); ++i)
            if (engine::Component* child = container->getChild(i))
                collect(child, buttons, boxes);
}

std::vector<SceneReader::Button> SceneReader::clickableButtons() const
{
    std::vector<Button> buttons;
    std::vector<EditBox*> boxes;
    if (scene_)
        collect(scene_, buttons, boxes);
    return buttons;
}

std::vector<EditBox*> SceneReader::typingBoxes() const
{
    std::vector<Button> buttons;
    std::vector<EditBox*> boxes;
    if (scene_)
        collect(scene_, buttons, boxes);
    return boxes;
}

} // namespace player
