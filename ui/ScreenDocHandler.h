// Turns a screen layout document into the children and registries of a
// ScreenLayout while the engine parses it: the "detail" rule, includes, the
// grouping elements and one builder per element. The builders live with their
// family: images, animations, particles and rectangles
// (ScreenDocHandlerImages.cpp), buttons (ScreenDocHandlerButtons.cpp), text,
// edit boxes, list boxes and tables (ScreenDocHandlerText.cpp), modifiers,
// blit effects and key actions (ScreenDocHandlerBindings.cpp).
#pragma once

#include "engine/Color.h"
#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Component;
class Container;
class Font;
class Surface;
class Table;
}
class ParticleSystem;
class ScreenLayout;
class Theme;

class ScreenDocHandler : public engine::SubDocHandler {
public:
    // An image lookup's answer.
    struct OpenedImage {
        engine::Surface* surface = nullptr;  // not counted: held by the cache or the theme
        bool fromTheme = false;
    };

    // The most rows a "bltFx" wave table holds.
    static constexpr int kMaxWaveSamples = 4096;

    // Fills the layout; the detail level decides which elements are built.
    // The theme (counted) serves names; without one a "defaultTheme" builds one.
    ScreenDocHandler(ScreenLayout* layout, int detailLevel, Theme* theme);
    ~ScreenDocHandler() override;

    // --- engine::DocHandler --------------------------------------------------
    // The detail rule, then the element's builder.
    void startElement(const std::string& name, const engine::Params& attributes) override;
    // Closes groups and tables.
    void endElement(const std::string& name) override;
    // The main document puts the layout at the bottom of the group stack.
    void startDocument() override;

    // --- engine::SubDocHandler -----------------------------------------------
    // The root "screen": readScreenAttributes.
    void begin(const engine::Params& attributes) override;
    void readScreenAttributes(const engine::Params& attributes);

    // --- lookups the builders share --------------------------------------------
    // The colour of a text or caption whose layout names none.
    static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    // A file of that name (through the engine's surface cache) or else the
    // theme's image; with neither, a fatal error unless noFatalError.
    OpenedImage openImage(const std::string& name, bool noFatalError);
    // A value with a comma is red, green, blue[, alpha] 0..255; a word names a
    // theme colour; otherwise (or without a theme) the default.
    engine::Color readColorAttribute(const engine::Params& attributes, const std::string& key,
                                     const engine::Color& def);
    // The theme's font, else the font file of that name, else null.
    engine::Font* getFont(const std::string& name);
    // The theme's effect, else the particle file (fatal when it cannot be
    // loaded); named after the name either way.
    RefPtr<ParticleSystem> getParticleSystem(const std::string& name);

    // Name and registration, visibility, position, rotation, opacity, scale,
    // smoothing, modifier, blit effect, colour, colour mode, font.
    void applyCommonAttributes(engine::Component* component, const engine::Params& attributes);
    // Only "smoothType", "modifier" and "bltFx".
    void applyRenderAttributes(engine::Component* component, const engine::Params& attributes);

    // The group that receives new components.
    engine::Container* currentGroup() const;
    ScreenLayout* getLayout() const { return layout_; }
    Theme* getTheme() const { return theme_.get(); }
    int getDetailLevel() const { return detailLevel_; }
    const std::string& getDetailText() const { return detailText_; }
    std::size_t getGroupDepth() const { return groupStack_.size(); }

    // Words the layout files share.
    // "center" 1, "right" 2, anything else 0.
    static int horizontalAlign(const std::string& word);
    // "middle" 1, "bottom" 2, anything else 0.
    static int verticalAlign(const std::string& word);
    // "upperleft" 0 .. "lowerright" 6 (exact); -1 for any other word.
    static int pivotKind(const std::string& word);
    // "none" 0, "alphaTest" 1, "alphaBlend" 2, "alphaAdd" 3 (exact); -1 otherwise.
    static int alphaMode(const std::string& word);
    // The low 8 bits of the threshold cut towards zero to an integer.
    static uint8_t alphaThreshold(float threshold);
    // "add" 2, "multiply" 3, "blend" 4; 0 for any other word.
    static int colorMode(const std::string& word);
    // A decimal integer as "key" attributes read it (0 when it is none).
    static int parseInteger(const std::string& text);
    // A leading decimal number; false (out unchanged) when there is none.
    static bool parseNumber(const std::string& text, float& out);

private:
    // Whether the element's "detail" lets it be built at this level.
    bool qualifies(const engine::Params& attributes) const;
    void build(const std::string& name, const engine::Params& attributes);
    // Logs the first unknown element of each name in each file.
    void warnUnknown(const std::string& name);
    void warnOnce(const std::string& key, const std::string& text);
    // A warning about the file being read, once per text.
    void warn(const std::string& text);
    // "visible" false hides the component through its mask.
    static void applyVisibility(engine::Component* component, const engine::Params& attributes);
    // The file being parsed now.
    static std::string currentFile();

    void includeFile(const engine::Params& attributes);
    void pushGroup(engine::Container* group);
    void closeGroup(const std::string& name);
    void buildGroup(const engine::Params& attributes);
    void buildCompositeGroup(const engine::Params& attributes);
    void buildClipGroup(const engine::Params& attributes);
    void buildSelector(const engine::Params& attributes);
    void buildDetailSelector(const engine::Params& attributes);
    // The attributes "group" and "compositeGroup" share.
    void setUpGroup(engine::Container* group, const engine::Params& attributes);

    // Pictures (ScreenDocHandlerImages.cpp).
    void buildImage(const engine::Params& attributes);
    void buildAnimation(const engine::Params& attributes);
    void buildParticleSystem(const engine::Params& attributes);
    void buildRect(const engine::Params& attributes);

    // Buttons (ScreenDocHandlerButtons.cpp).
    void buildImageButton(const engine::Params& attributes);
    void buildCheckBox(const engine::Params& attributes);
    void buildTextButton(const engine::Params& attributes);
    void buildComboButton(const engine::Params& attributes);
    // The font names and colours of a caption's looks (up, over, pressed),
    // each defaulting to the look before it.
    struct CaptionLooks {
        std::string fonts[3];
        engine::Color colors[3];
    };
    CaptionLooks readCaptionLooks(const engine::Params& attributes);
    // An image named by the attribute, or null for an empty name.
    engine::Surface* namedImage(const engine::Params& attributes, const std::string& key, bool noFatalError);

    // Text (ScreenDocHandlerText.cpp).
    void buildText(const engine::Params& attributes);
    void buildTextSub(const engine::Params& attributes);
    void buildEditBox(const engine::Params& attributes);
    void buildListBox(const engine::Params& attributes);
    void buildTable(const engine::Params& attributes);
    void buildColumn(const engine::Params& attributes);

    // Bindings (ScreenDocHandlerBindings.cpp).
    void buildModifier(const engine::Params& attributes);
    void buildBltFx(const engine::Params& attributes);
    void buildKeyAction(const engine::Params& attributes);

    ScreenLayout* layout_;  // not counted
    std::vector<engine::Container*> groupStack_;  // not counted
    RefPtr<engine::Table> currentTable_;
    RefPtr<Theme> theme_;
    std::deque<bool> enabledStack_;
    int32_t detailLevel_;
    std::string detailText_;
    // (file, element) pairs already reported.
    std::set<std::string> warned_;
    // The next element opens an included file.
    bool includedRootPending_ = false;
};
