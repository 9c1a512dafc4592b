// One cursor of the mouse-cursor manager's class: what it looks like (a
// cursor resource, or a theme surface with a transparent colour) and in
// which cursor states it applies.
#pragma once

#include "engine/Color.h"

#include <set>
#include <string>

struct MouseCursorEntry {
    int resourceId = 0;              // not 0: shown as that cursor resource
    std::string hardwareCursorImg;   // otherwise this theme surface
    engine::Color transparentColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::set<std::string> viewModes;  // lower-cased

    // It has something to show and some state to show it in.
    bool isUsable() const { return (!hardwareCursorImg.empty() || resourceId != 0) && !viewModes.empty(); }
};
