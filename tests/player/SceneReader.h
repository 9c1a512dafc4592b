// What the player sees of the game's scene, read without touching it: the
// buttons a click would reach now (where they are, whose layout they belong
// to and the action they fire), the edit boxes that take typing, and whether
// a click at a point reaches a component. Positions come from the scene as it
// places things this frame; a click "reaches" a component when the scene's
// own picking would hand it (or a component inside it) the click.
#pragma once

#include "engine/Rect.h"
#include "engine/Vector2.h"

#include <string>
#include <vector>

namespace engine {
class Component;
class Container;
}
class EditBox;
class VornhelmScene;

namespace player {

class SceneReader {
public:
    struct Button {
        std::string layout;  // the layout file the button belongs to
        std::string name;
        std::string action;
        engine::Vector2<int> at;  // the middle of the button on the window
    };

    explicit SceneReader(VornhelmScene* scene) : scene_(scene) {}

    // Every button that a click at its middle would reach now.
    std::vector<Button> clickableButtons() const;
    // The edit boxes that take the keyboard now (interactive, shown, and in
    // the input layer that takes input).
    std::vector<EditBox*> typingBoxes() const;
    // Whether a click at the point would go to the component or one inside it.
    bool reaches(engine::Vector2<int> at, const engine::Component* component) const;
    // The name of the nearest screen layout around the component ("" when none).
    static std::string screenOf(const engine::Component* component);
    // The component's box on the window.
    static engine::Rect<float> windowRect(const engine::Component* component);

private:
    void collect(engine::Component* component, std::vector<Button>& buttons, std::vector<EditBox*>& boxes) const;

    VornhelmScene* scene_;
};

} // namespace player
