// The document side of the screen layout reader: the root's attributes, the
// detail rule, dispatch to the builders, includes, groups and their end tags,
// the shared lookups and the attributes many elements share.
#include "ui/ScreenDocHandler.h"

#include "engine/BltFx.h"
#include "engine/ClipPane.h"
#include "engine/DataPath.h"
#include "engine/DrawState.h"
#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "engine/MasterDocHandler.h"
#include "engine/Modifier.h"
#include "engine/StringUtil.h"
#include "engine/Surface.h"
#include "engine/Table.h"
#include "engine/XmlParse.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "ui/CompositeContainer.h"
#include "ui/DetailSelector.h"
#include "ui/ScreenLayout.h"
#include "ui/Selector.h"

#include <cstdio>
#include <map>
#include <numbers>

namespace {

using Builder = void (ScreenDocHandler::*)(const engine::Params&);

// Names every element whose builder pushes a group, so its end tag must pop one; an element added
// here without a push in its builder would pop its parent instead.
bool isGroupElement(const std::string& name)
{
    return name == "group" || name == "compositeGroup" || name == "clipGroup" || name == "selector" ||
           name == "detailSelector";
}

} // namespace

// The text of the detail level, e.g. "2" for level 2, is what qualifies() matches "detail"
// attributes against.
ScreenDocHandler::ScreenDocHandler(ScreenLayout* layout, int detailLevel, Theme* theme)
    : layout_(layout), theme_(theme), detailLevel_(detailLevel), detailText_(std::to_string(detailLevel))
{
    // A bottom "enabled" entry, so top-level elements depend only on their own "detail".
    enabledStack_.push_back(true);
}

ScreenDocHandler::~ScreenDocHandler()
{
    // Drops the counted table and theme references in the body, before the members themselves are
    // destroyed.
    currentTable_ = nullptr;
    theme_ = nullptr;
}

engine::Container* ScreenDocHandler::currentGroup() const
{
    return groupStack_.empty() ? static_cast<engine::Container*>(layout_) : groupStack_.back();
}

// --- document -----------------------------------------------------------------------------

void ScreenDocHandler::startDocument()
{
    // Puts the layout under every group, which is why closeGroup refuses to pop below two entries;
    // a later startDocument on the same handler finds the stack filled and does not push it again.
    if (groupStack_.empty())
        groupStack_.push_back(layout_);
}

void ScreenDocHandler::begin(const engine::Params& attributes)
{
    readScreenAttributes(attributes);
}

void ScreenDocHandler::readScreenAttributes(const engine::Params& attributes)
{
    // Every screen attribute is read, with its default, each time a root is begun, so a later root
    // overwrites what an earlier one set.
    layout_->setDefaultAction(attributes.getString("defaultAction"));
    layout_->setCancelAction(attributes.getString("cancelAction"));
    layout_->setName(attributes.getString("name", "[Untitled]"));
    layout_->setScreenSize(attributes.getVector2i("screenSize", engine::Vector2<int>(0, 0)));
    // A theme given to the constructor wins; "defaultTheme" is read only when there is none.
    if (theme_)
        return;
    std::vector<std::string> files;
    splitCommaList(attributes.getString("defaultTheme"), files);
    // Passes a copy because the source and destination are the same string; e.g. "a.xml, ,b.xml"
    // becomes "a.xml", "", "b.xml", and the empty item is erased next.
    for (std::string& file : files)
        trimCopy(std::string(file), file);
    std::erase(files, std::string());
    if (files.empty())
        return;
    // Each listed file is merged into this one theme in list order.
    theme_ = new Theme;
    for (const std::string& file : files) {
        // A theme outside the data is not there.
        if (!engine::isSafeDataPath(file))
            engine::fatalError("COULD NOT PARSE THEME FILE \"%s\"", file.c_str());
        theme_->loadMerge(file);
    }
}

bool ScreenDocHandler::qualifies(const engine::Params& attributes) const
{
    // Any character shared with the level's text qualifies: at level 2, "23" builds, "13" skips,
    // and an empty or missing "detail" always builds.
    const std::string detail = attributes.getString("detail");
    return detail.empty() || detail.find_first_of(detailText_) != std::string::npos;
}

void ScreenDocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    // Only the first element after includeFile sets the flag counts as an included root; the flag
    // is cleared even when that element is disabled.
    const bool includedRoot = includedRootPending_;
    includedRootPending_ = false;
    const bool enabled = (enabledStack_.empty() || enabledStack_.back()) && qualifies(attributes);
    // A disabled parent pushes false, so its whole subtree is disabled regardless of the
    // children's own "detail"; every start pushes exactly one entry for endElement to pop.
    enabledStack_.push_back(enabled);
    if (!enabled)
        return;
    // An included file's root "screen" is not built, so it neither reaches warnUnknown nor changes
    // the screen's attributes; its entry stays pushed for its end tag.
    if (includedRoot && name == "screen")
        return;
    build(name, attributes);
}

void ScreenDocHandler::build(const std::string& name, const engine::Params& attributes)
{
    // Built once on first use; each builder is a member function called on this handler through
    // its pointer.
    static const std::map<std::string, Builder> builders = {
        {"image", &ScreenDocHandler::buildImage},
        {"animation", &ScreenDocHandler::buildAnimation},
        {"particleSystem", &ScreenDocHandler::buildParticleSystem},
        {"rect", &ScreenDocHandler::buildRect},
        {"imageButton", &ScreenDocHandler::buildImageButton},
        {"textButton", &ScreenDocHandler::buildTextButton},
        {"checkBox", &ScreenDocHandler::buildCheckBox},
        {"comboButton", &ScreenDocHandler::buildComboButton},
        {"text", &ScreenDocHandler::buildText},
        {"textSub", &ScreenDocHandler::buildTextSub},
        {"editBox", &ScreenDocHandler::buildEditBox},
        {"listBox", &ScreenDocHandler::buildListBox},
        {"table", &ScreenDocHandler::buildTable},
        {"group", &ScreenDocHandler::buildGroup},
        {"compositeGroup", &ScreenDocHandler::buildCompositeGroup},
        {"clipGroup", &ScreenDocHandler::buildClipGroup},
        {"selector", &ScreenDocHandler::buildSelector},
        {"detailSelector", &ScreenDocHandler::buildDetailSelector},
        {"include", &ScreenDocHandler::includeFile},
        {"keyAction", &ScreenDocHandler::buildKeyAction},
        {"modifier", &ScreenDocHandler::buildModifier},
        {"bltFx", &ScreenDocHandler::buildBltFx},
    };
    auto found = builders.find(name);
    if (found != builders.end()) {
        (this->*found->second)(attributes);
        return;
    }
    if (name == "column") {
        // Outside a table a column is ignored.
        if (currentTable_)
            buildColumn(attributes);
        return;
    }
    // Radio groups only gather their buttons, which go into the current group.
    if (name == "radioGroup")
        return;
    warnUnknown(name);
}

void ScreenDocHandler::endElement(const std::string& name)
{
    // Ignores an end tag with no entry left to pop.
    if (enabledStack_.empty())
        return;
    // Only enabled elements pushed a group or opened a table, so only they may close one; a
    // disabled group's end tag must not pop its enabled parent.
    if (enabledStack_.back()) {
        if (isGroupElement(name)) {
            closeGroup(name);
        } else if (name == "table" && currentTable_) {
            // The table's bounds are computed once all its columns are in, and clearing it makes
            // later columns ignored.
            currentTable_->updateBounds();
            currentTable_ = nullptr;
        }
    }
    enabledStack_.pop_back();
}

// --- warnings -----------------------------------------------------------------------------

std::string ScreenDocHandler::currentFile()
{
    const std::vector<engine::XmlParseFrame>& frames = engine::currentXmlParseFrames();
    // The innermost frame is the file being read, so warnings from an include name the included
    // file; outside a parse the name is empty.
    return frames.empty() ? std::string() : frames.back().name;
}

void ScreenDocHandler::warnOnce(const std::string& key, const std::string& text)
{
    // The key is recorded even without an engine, so a warning dropped then is not logged later
    // either.
    if (!warned_.insert(key).second)
        return;
    if (engine::Engine* engine = engine::getEngine())
        engine->log("WARNING: %s\n", text.c_str());
}

void ScreenDocHandler::warnUnknown(const std::string& name)
{
    const std::string file = currentFile();
    // The key pairs file and name, so the same unknown element warns once per file.
    warnOnce("element " + file + "\n" + name,
             "screen layout " + file + ": unknown element \"" + name + "\" ignored");
}

void ScreenDocHandler::warn(const std::string& text)
{
    // The key is the whole line, file included, so identical text in two files warns twice.
    const std::string line = "screen layout " + currentFile() + ": " + text;
    warnOnce(line, line);
}

// --- includes -----------------------------------------------------------------------------

void ScreenDocHandler::includeFile(const engine::Params& attributes)
{
    const std::string file = attributes.getString("file");
    // An include without a file is skipped silently.
    if (file.empty())
        return;
    // Counts this handler's frames plus the file about to open; e.g. the main document plus one
    // include gives 3.
    int depth = 1;
    for (const engine::XmlParseFrame& frame : engine::currentXmlParseFrames())
        depth += frame.handler == this ? 1 : 0;
    engine::checkXmlInclude(file, depth, {this, getMaster()});
    // A file outside the data is not there.
    includedRootPending_ = true;
    // A path outside the data counts as unreadable and ends in the same exception as a failed
    // parse.
    const bool read = engine::isSafeDataPath(file) && engine::parseXmlWithReport(file, this);
    includedRootPending_ = false;
    if (!read)
        throw engine::Exception("Unable to open XML include file: " + file);
}

// --- groups -------------------------------------------------------------------------------

void ScreenDocHandler::pushGroup(engine::Container* group)
{
    groupStack_.push_back(group);
}

void ScreenDocHandler::closeGroup(const std::string& name)
{
    // The bottom entry is the layout pushed by startDocument; an end tag that would pop it means
    // the tags are unbalanced.
    if (groupStack_.size() < 2)
        throw engine::Exception("Mis-matched end group");
    // A composite is frozen only at its own end tag, after all its children are added; if the top
    // is not a composite nothing is frozen.
    if (name == "compositeGroup")
        if (auto* composite = dynamic_cast<CompositeContainer*>(groupStack_.back()))
            composite->freeze();
    groupStack_.pop_back();
}

void ScreenDocHandler::setUpGroup(engine::Container* group, const engine::Params& attributes)
{
    const std::string name = attributes.getString("name");
    group->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    group->setScale(attributes.getFloat("scaleX", 1.0f), attributes.getFloat("scaleY", 1.0f));
    group->setAlpha(attributes.getFloat("opacity", 1.0f));
    group->setName(name);
    const engine::Rect<int> local = attributes.getRect("localbounds", engine::Rect<int>());
    // The product is taken in 64 bits so large bounds cannot overflow; e.g. "0,0,100,50" gives
    // area 5000 and is used, while zero width or height falls back to "width" and "height" from
    // the origin.
    if (static_cast<long long>(local.right - local.left) * (local.bottom - local.top) != 0)
        group->setLocalBounds(static_cast<float>(local.left), static_cast<float>(local.top),
                              static_cast<float>(local.right), static_cast<float>(local.bottom));
    else
        group->setLocalBounds(0.0f, 0.0f, attributes.getFloat("width", 0.0f), attributes.getFloat("height", 0.0f));
    group->updateBounds();
    applyRenderAttributes(group, attributes);
    // Added to the current parent before being pushed, so the group is a child of its enclosing
    // group and the parent of what follows.
    currentGroup()->addChild(group);
    layout_->registerComponent(group, name);
    layout_->registerGroup(group, name);
    pushGroup(group);
}

void ScreenDocHandler::buildGroup(const engine::Params& attributes)
{
    RefPtr<engine::Container> group = new engine::Container;
    setUpGroup(group.get(), attributes);
}

void ScreenDocHandler::buildCompositeGroup(const engine::Params& attributes)
{
    RefPtr<CompositeContainer> group = new CompositeContainer;
    // An unknown "alphaType" gives -1 and leaves the composite's own alpha mode; the threshold
    // defaults to 5.
    const int mode = alphaMode(attributes.getString("alphaType", "alphaBlend"));
    if (mode >= 0)
        group->setAlphaMode(mode, alphaThreshold(attributes.getFloat("alphaThresh", 5.0f)));
    setUpGroup(group.get(), attributes);
}

void ScreenDocHandler::buildClipGroup(const engine::Params& attributes)
{
    // Unnamed clip groups share this name and are registered as components but never as groups.
    static const std::string kDefaultName = "_ClipGroup_";
    const std::string name = attributes.getString("name", kDefaultName);
    RefPtr<engine::ClipPane> pane = new engine::ClipPane;
    pane->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    // Bounds are taken as given, with no area check and no scale, opacity or render attributes.
    const engine::Rect<int> bounds = attributes.getRect("bounds", engine::Rect<int>());
    pane->setLocalBounds(static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                         static_cast<float>(bounds.right), static_cast<float>(bounds.bottom));
    pane->setName(name);
    pane->updateBounds();
    currentGroup()->addChild(pane.get());
    layout_->registerComponent(pane.get(), name);
    if (name != kDefaultName)
        layout_->registerGroup(pane.get(), name);
    pushGroup(pane.get());
}

// Positioned and scaled like a group but registered only as a component, not as a group.
void ScreenDocHandler::buildSelector(const engine::Params& attributes)
{
    const std::string name = attributes.getString("name", "_Selector_");
    RefPtr<Selector> selector = new Selector;
    selector->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    selector->setScale(attributes.getFloat("scaleX", 1.0f), attributes.getFloat("scaleY", 1.0f));
    selector->setAlpha(attributes.getFloat("opacity", 1.0f));
    selector->setName(name);
    selector->setLocalBounds(0.0f, 0.0f, attributes.getFloat("width", 0.0f), attributes.getFloat("height", 0.0f));
    applyRenderAttributes(selector.get(), attributes);
    currentGroup()->addChild(selector.get());
    layout_->registerComponent(selector.get(), name);
    pushGroup(selector.get());
}

void ScreenDocHandler::buildDetailSelector(const engine::Params& attributes)
{
    const std::string name = attributes.getString("name", "(DetailSelector)");
    RefPtr<DetailSelector> selector = new DetailSelector;
    selector->setName(name);
    const std::string details = attributes.getString("details");
    std::size_t start = 0;
    // Each comma item sets the child for the detail level of its position: "3,,5" sets levels 0, 1
    // (from an empty item) and 2, while a trailing empty item, as in "3,5,", or an empty list sets
    // nothing.
    for (int level = 0; start <= details.size(); ++level) {
        const std::size_t comma = details.find(',', start);
        const std::string item = details.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const bool last = comma == std::string::npos;
        if (!(last && item.empty()))
            selector->setDetailChild(level, parseInteger(item));
        if (last)
            break;
        start = comma + 1;
    }
    applyRenderAttributes(selector.get(), attributes);
    currentGroup()->addChild(selector.get());
    layout_->registerComponent(selector.get(), name);
    pushGroup(selector.get());
}

// --- lookups ------------------------------------------------------------------------------

ScreenDocHandler::OpenedImage ScreenDocHandler::openImage(const std::string& name, bool noFatalError)
{
    OpenedImage opened;
    // An empty name returns no surface without a fatal error, whatever noFatalError says.
    if (name.empty())
        return opened;
    engine::Engine* engine = engine::getEngine();
    // A file is tried first, only with an engine, a data path and an existing resource; the theme
    // is tried only when that fails.
    if (engine && engine::isSafeDataPath(name) && engine->resourceExists(name)) {
        opened.surface = engine->getSurface(name);
    } else if (theme_) {
        opened.surface = theme_->getSurface(name, true);
        // Marks the answer as the theme's only when the theme supplied a surface.
        opened.fromTheme = opened.surface != nullptr;
    }
    if (!opened.surface && !noFatalError)
        engine::fatalError("COULD NOT OPEN IMAGE %s! (tried theme and file system)", name.c_str());
    return opened;
}

engine::Color ScreenDocHandler::readColorAttribute(const engine::Params& attributes, const std::string& key,
                                                   const engine::Color& def)
{
    const std::string value = attributes.getString(key);
    if (value.find(',') != std::string::npos) {
        // Three numbers make an opaque colour; fewer keep the default.
        int n[4] = {0, 0, 0, 0};
        // Counts the numbers read: "255,128,0" reads 3 and is parsed as a colour whose default
        // keeps def's red, green and blue with alpha 1, while "255,128" reads 2 and gives def.
        const int read = std::sscanf(value.c_str(), " %d , %d , %d , %d ", &n[0], &n[1], &n[2], &n[3]);
        return read < 3 ? def : attributes.getColor(key, engine::Color(def.r, def.g, def.b, 1.0f));
    }
    if (theme_ && !value.empty())
        return theme_->getColor(toLowerCopy(value));
    return def;
}

engine::Font* ScreenDocHandler::getFont(const std::string& name)
{
    // The theme is asked first, even for an empty name; an empty name then stops before any file
    // lookup.
    if (theme_)
        if (engine::Font* font = theme_->getFont(name))
            return font;
    engine::Engine* engine = engine::getEngine();
    if (name.empty() || !engine || !engine::isSafeDataPath(name))
        return nullptr;
    return engine->getFont(name);
}

RefPtr<ParticleSystem> ScreenDocHandler::getParticleSystem(const std::string& name)
{
    RefPtr<ParticleSystem> system = theme_ ? theme_->getParticleSystem(name) : nullptr;
    if (!system) {
        system = new ParticleSystem;
        // A name outside the data ends fatally like a file that fails to load.
        if (!engine::isSafeDataPath(name) || !system->load(name))
            engine::fatalError("CAN'T LOAD PARTICLE SYSTEM \"%s\"", name.c_str());
    }
    // Named after the requested name whether the system came from the theme or a file.
    system->setName(name);
    return system;
}

// --- shared attributes --------------------------------------------------------------------

void ScreenDocHandler::applyRenderAttributes(engine::Component* component, const engine::Params& attributes)
{
    // Smoothing is set on every call, off unless "smoothAll".
    component->setSmoothing(attributes.getString("smoothType") == "smoothAll");
    // A modifier or effect is applied only when the layout's lookup by name returns one, so it
    // must already be known to the layout.
    if (engine::Modifier* modifier = layout_->findModifier(attributes.getString("modifier")))
        component->addModifier(modifier);
    if (engine::BltFx* effect = layout_->findBltFx(attributes.getString("bltFx")))
        component->setEffect(effect);
}

void ScreenDocHandler::applyCommonAttributes(engine::Component* component, const engine::Params& attributes)
{
    const std::string name = attributes.getString("name");
    component->setName(name);
    layout_->registerComponent(component, name);
    applyVisibility(component, attributes);
    component->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    // "rotate" is in degrees and converted to radians: 90 gives about 1.5708.
    component->setRotation(attributes.getFloat("rotate", 0.0f) * std::numbers::pi_v<float> / 180.0f);
    component->setAlpha(attributes.getFloat("opacity", 1.0f));
    float sx = attributes.getFloat("scaleX", 1.0f);
    float sy = attributes.getFloat("scaleY", 1.0f);
    // Examples: "2" sets both axes to 2; "2,x" sets X to 2 and keeps "scaleY"; ",3" keeps "scaleX"
    // and sets Y to 3.
    if (attributes.has("scale")) {
        // One number scales both axes; of two, a part that does not read
        // keeps the axis' own attribute.
        const std::string scale = attributes.getString("scale");
        const std::size_t comma = scale.find(',');
        float first = 0.0f;
        float second = 0.0f;
        const bool firstRead = parseNumber(scale.substr(0, comma), first);
        if (comma == std::string::npos) {
            if (firstRead)
                sx = sy = first;
        } else {
            if (firstRead)
                sx = first;
            if (parseNumber(scale.substr(comma + 1), second))
                sy = second;
        }
    }
    component->setScale(sx, sy);
    applyRenderAttributes(component, attributes);
    component->setColor(readColorAttribute(attributes, "color", engine::Color(1.0f, 1.0f, 1.0f, 1.0f)));
    const int mode = colorMode(attributes.getString("colorMode"));
    // Only a known word changes the colour mode; 0 leaves the component's own.
    if (mode > 0)
        component->setColorMode(mode);
    // Set even when no font is found, in which case the component receives null.
    component->setFont(getFont(attributes.getString("font")));
}

void ScreenDocHandler::applyVisibility(engine::Component* component, const engine::Params& attributes)
{
    // Visibility works through a mask: the flag set means hidden, so a visible component has it
    // cleared.
    if (attributes.getBool("visible", true))
        component->clearMaskFlags(engine::Component::FLAG_VISIBLE);
    else
        component->setMaskFlags(engine::Component::FLAG_VISIBLE);
}

// --- words and numbers ---------------------------------------------------------------------

int ScreenDocHandler::horizontalAlign(const std::string& word)
{
    return word == "center" ? 1 : word == "right" ? 2 : 0;
}

int ScreenDocHandler::verticalAlign(const std::string& word)
{
    return word == "middle" ? 1 : word == "bottom" ? 2 : 0;
}

int ScreenDocHandler::pivotKind(const std::string& word)
{
    static const char* const words[] = {"upperleft", "center",    "bottomcenter", "topcenter",
                                        "upperright", "lowerleft", "lowerright"};
    // Matching is exact and case-sensitive; the index is the kind.
    for (int i = 0; i < 7; ++i)
        if (word == words[i])
            return i;
    return -1;
}

int ScreenDocHandler::alphaMode(const std::string& word)
{
    if (word == "none")
        return engine::ALPHA_OPAQUE;
    if (word == "alphaTest")
        return engine::ALPHA_TEST;
    if (word == "alphaBlend")
        return engine::ALPHA_BLEND;
    if (word == "alphaAdd")
        return engine::ALPHA_ADDITIVE;
    return -1;
}

int ScreenDocHandler::colorMode(const std::string& word)
{
    if (word == "add")
        return engine::DrawState::kColorAdd;
    if (word == "multiply")
        return engine::DrawState::kColorMultiply;
    if (word == "blend")
        return engine::DrawState::kColorBlend;
    return 0;
}

uint8_t ScreenDocHandler::alphaThreshold(float threshold)
{
    // Keeps the low 8 bits of the integer value: 5.0 gives 5, 300 gives 44 and -1 gives 255.
    return static_cast<uint8_t>(static_cast<unsigned>(engine::clampToInt(threshold)) & 0xFFu);
}

int ScreenDocHandler::parseInteger(const std::string& text)
{
    // Goes through Params so a number here parses exactly as an attribute's integer would.
    engine::Params value;
    value.set("n", text);
    return value.getInt("n", 0);
}

bool ScreenDocHandler::parseNumber(const std::string& text, float& out)
{
    float value = 0.0f;
    // Leading spaces are skipped and trailing text ignored: " 2.5x" gives 2.5, while "x" returns
    // false and leaves out unchanged.
    if (std::sscanf(text.c_str(), " %f", &value) != 1)
        return false;
    out = value;
    return true;
}
