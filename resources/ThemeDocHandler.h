// Reads one theme file into a theme: the root element "theme" gives the
// folder the entries' files are relative to, and each child element adds one
// entry through the theme's add operations. Composites and random-music
// groups collect their "surface" and "track" children until they end.
#pragma once

#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"
#include "resources/RandMusicGroup.h"
#include "resources/Theme.h"
#include "resources/ThemeSurfaceComposite.h"

#include <string>

class Theme::ThemeDocHandler : public engine::SubDocHandler {
public:
    explicit ThemeDocHandler(Theme* theme) : theme_(theme) {}
    ~ThemeDocHandler() override = default;

    void begin(const engine::Params& attributes) override;
    void startElement(const std::string& name, const engine::Params& attributes) override;
    void endElement(const std::string& name) override;
    void startDocument() override {}
    void endDocument() override {}
    void characters(const std::string&) override {}

    // The file of an entry: basePath + "/" + "file" when "file" is given
    // (just "file" when basePath is empty), else "fullPath" as it stands.
    std::string entryPath(const engine::Params& attributes) const;
    // The surface alpha mode of an "alphatype" keyword: "none" 0, "add" 3,
    // "mask" 4, anything else (also empty) 2.
    static int alphaModeOf(const std::string& keyword);

    const std::string& getBasePath() const { return basePath_; }

private:
    void readImage(const engine::Params& attributes);
    void readSound(const engine::Params& attributes);
    void readMusic(const engine::Params& attributes);
    void readAnimData(const engine::Params& attributes);
    void readSurface(const engine::Params& attributes);

    Theme* theme_; // not counted: the theme runs the parse
    std::string basePath_;
    RefPtr<ThemeSurfaceComposite> composite_;
    std::string compositeName_;
    bool lazy_ = false;
    bool inRandMusic_ = false;
    std::string randMusicName_;
    RandMusicGroup randMusicGroup_;
};
