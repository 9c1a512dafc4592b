// A bitmap font as the engine's font cache sees it: created by the installed
// font factory, filled from its XML description, measured by the text code.
// The font implementation derives from this class and registers its factory
// with the engine (Engine::setFontFactory).
#pragma once

#include "engine/Object.h"

#include <string>

namespace engine {

class Engine;

class Font : public Object {
public:
    ~Font() override = default;

    // Reads the named description through the engine's parseXmlResource;
    // false when the parse fails or throws.
    virtual bool loadFromResource(const std::string& name) = 0;
    // The same through parseXmlFile; an exception of the parse passes on.
    virtual bool loadFromFile(const std::string& path) = 0;
    virtual void addGlyph(char c, int before, int body, int after) = 0;
    virtual bool hasGlyph(char c) const = 0;
    virtual int getCharWidth(char c) const = 0;
    virtual int getTextWidth(const char* text) const = 0;
};

// Makes a new, empty font bound to the engine (reference count 0).
using FontFactory = Font* (*)(Engine* engine);

} // namespace engine
