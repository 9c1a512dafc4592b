// An image whose surface is the current theme's image of a name. An empty
// name gives a hidden image without a surface; a name the theme does not know
// is the theme's fatal error. The centred form also centres the pivot of the
// theme's (shared) surface.
#pragma once

#include "engine/Image.h"

#include <string>

class ThemedImage : public engine::Image {
public:
    enum class Pivot { AsThemed, Centred };

    explicit ThemedImage(const std::string& name, Pivot pivot = Pivot::AsThemed);
    ~ThemedImage() override = default;
};
