/*
 * Builds the image layers of a cell or reward class into a name map plus a bottom-first order
 * list. openGroup sets the state shared by a group's layers: its insertion point and default view
 * modes. openLayer reads one description per copy with readDescription and passes each one to
 * commit. commit decides whether to add, replace in place, move or delete. insert places the layer
 * and moves insertionPoint_ onto it, so the group's next layer stacks directly above. reset must
 * run for each new class element.
 */
#include "source/data/CellImageLayerReader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"

#include <algorithm>

namespace {

// Degrees to radians as the layers have always turned.
constexpr float kLayerDegreesToRadians = 0.017453279f;

// The most copies one "layer" element may make.
constexpr int kMaxLayerRepeat = 1000;

// Any word other than "loop" or "shuttle", including a misspelling, gives ANIM_ONCE.
int animModeOf(const std::string& text)
{
    if (text == "loop")
        return CellImageLayerDesc::ANIM_LOOP;
    if (text == "shuttle")
        return CellImageLayerDesc::ANIM_SHUTTLE;
    return CellImageLayerDesc::ANIM_ONCE;
}

// Any unknown word falls back to ONCLICK_NOTHING.
int onClickOf(const std::string& text)
{
    if (text == "rotate")
        return CellImageLayerDesc::ONCLICK_ROTATE;
    if (text == "rotatesnap")
        return CellImageLayerDesc::ONCLICK_ROTATESNAP;
    if (text == "animate")
        return CellImageLayerDesc::ONCLICK_ANIMATE;
    return CellImageLayerDesc::ONCLICK_NOTHING;
}

std::set<std::string> nameSet(const std::string& text)
{
    std::set<std::string> names;
    splitCommaList(text, names, true);
    return names;
}

} // namespace

void CellImageLayerReader::reset()
{
    // With the insertion point empty, a layer with no "insertafter" goes on top.
    current_.reset();
    insertionPoint_.clear();
    groupViewModes_ = "__all";
}

void CellImageLayerReader::openGroup(const engine::Params& attributes, CellImageLayerOrder& order,
                                     CellImageLayerMap& layers)
{
    if (grammar_ == CELL && attributes.getBool("clearbaselayers", false)) {
        order.clear();
        layers.clear();
    }
    // Each group replaces the insertion point, even with an empty value, so a group without
    // "insertafter" starts at the top and does not continue where the last group ended.
    insertionPoint_ = attributes.getString("insertafter", "");
    groupViewModes_ = attributes.getString("viewmodes", "__all");
}

void CellImageLayerReader::openLayer(const engine::Params& attributes, CellImageLayerOrder& order,
                                     CellImageLayerMap& layers)
{
    const int repeat = attributes.getInt("repeat", 0);
    // Copy k carries k exclamation marks: the names alone grow with the
    // square of the count, so a count no layer needs is refused.
    if (repeat > kMaxLayerRepeat)
        engine::fatalErrorNoBox("LAYER %s: \"repeat\" %d IS MORE THAN %d", attributes.getString("name", "").c_str(),
                                repeat, kMaxLayerRepeat);
    // With repeat 0 a single description is read with index -1. With repeat n, copies 0 to n-1 are
    // read. A negative repeat fails both tests and adds nothing.
    if (repeat == 0) {
        current_ = readDescription(attributes, -1);
        commit(current_.get(), order, layers);
    }
    for (int copy = 0; copy < repeat; ++copy) {
        current_ = readDescription(attributes, copy);
        commit(current_.get(), order, layers);
    }
    // The map keeps its own reference to each committed description, so dropping current_ here
    // does not free them.
    current_.reset();
}

RefPtr<CellImageLayerDesc> CellImageLayerReader::readDescription(const engine::Params& attributes,
                                                                  int copyIndex) const
{
    RefPtr<CellImageLayerDesc> d(new CellImageLayerDesc);
    d->name = attributes.getString("name", "");
    // A nameless description is returned with only its empty name, and commit ignores it.
    if (d->name.empty())
        return d;
    // Index -1 and index 0 get no suffix; "g" with repeat 3 gives "g", "g!" and "g!!".
    const std::string suffix(copyIndex > 0 ? static_cast<std::size_t>(copyIndex) : 0u, '!');
    d->name += suffix;

    // These names are containers whatever "container" says; "reward" counts only in the cell
    // grammar.
    const bool namedContainer = d->name == "path" || d->name == "sparkle" || d->name == "debugtext" ||
                                (grammar_ == CELL && d->name == "reward");
    d->resource = attributes.getString("resource", "");
    d->anim = attributes.getString("anim", "");
    d->animMode = animModeOf(attributes.getString("animmode", "once"));
    d->autoHideTime = attributes.getFloat("autohidetime", 0.0f);
    d->viewGroupsOnHide = nameSet(attributes.getString("viewgroupsonhide", ""));
    d->fx = nameSet(attributes.getString("fx", ""));
    d->overlayFx = attributes.getBool("overlayfx", true);
    d->container = attributes.getBool("container", false) || namedContainer;
    d->opacity = attributes.getFloat("opacity", 1.0f);
    d->scale = attributes.getFloat("scale", 1.0f);
    d->offset = attributes.getVector2f("offset", engine::Vector2<float>(0.0f, 0.0f));
    // A copy's offset is the written offset times its index: offset (10,5) gives (0,0) for copy 0
    // and (20,10) for copy 2. A layer without repeat (index -1) keeps (10,5).
    if (copyIndex >= 0) {
        d->offset.x *= static_cast<float>(copyIndex);
        d->offset.y *= static_cast<float>(copyIndex);
    }
    d->rotation = attributes.getFloat("rotation", 0.0f);
    d->delay = attributes.getFloat("delay", -1.0f);
    d->overwriteInPlace = attributes.getBool("overwriteinplace", false);
    // The default is the insertion point, which insert moves to each new layer, so a group's
    // layers stack in document order.
    d->insertAfter = attributes.getString("insertafter", insertionPoint_);
    d->revealSounds = nameSet(attributes.getString("revealsounds", ""));
    d->randOffsetX = attributes.getRange("randoffsetx", {0.0f, 0.0f});
    d->randOffsetY = attributes.getRange("randoffsety", {0.0f, 0.0f});
    // Only copy 0 is affected; a layer without repeat (index -1) keeps its random offsets.
    if (copyIndex == 0 && attributes.getBool("norandonzeroth", false)) {
        d->randOffsetX = {0.0f, 0.0f};
        d->randOffsetY = {0.0f, 0.0f};
    }
    d->randScaleMult = attributes.getRange("randscalemult", {1.0f, 1.0f});
    d->trackPos = attributes.getBool("trackpos", false);
    // "rotspeed" is written in degrees per second; 90 becomes about 1.5708 radians per second.
    d->rotSpeed = attributes.getFloat("rotspeed", 0.0f) * kLayerDegreesToRadians;
    d->screenShakePulseMag = attributes.getFloat("screenshakepulsemag", 0.0f);
    d->screenShakePulseFalloff = attributes.getFloat("screenshakepulsefalloff", 100000.0f);
    d->scalePulseGrowSpeed = attributes.getFloat("scalepulsegrowspeed", 10000.0f);
    // The pulse magnitude and start scale default to the layer's own scale, not to 1.
    d->scalePulseMag = attributes.getFloat("scalepulsemag", d->scale);
    d->scalePulseSpeedMult = attributes.getFloat("scalepulsespeedmult", 10000.0f);
    d->scalePulseMinSpeed = attributes.getFloat("scalepulseminspeed", 10000.0f);
    d->scalePulseStartScale = attributes.getFloat("scalepulsestartscale", d->scale);
    d->plmSpecial = attributes.getBool("plmspecial", false);
    d->viewGroups = nameSet(attributes.getString("viewgroups", ""));
    d->viewGroupCombine = attributes.getString("viewgroupcombine", "or") == "and" ? CellImageLayerDesc::COMBINE_AND
                                                                                : CellImageLayerDesc::COMBINE_OR;
    // "path" is tested before the container test; it is a container too but gets "rotatesnap".
    // Other containers get "rotate", and everything else gets "nothing".
    const char* defaultOnClick = d->name == "path" ? "rotatesnap" : d->container ? "rotate" : "nothing";
    d->onClick = onClickOf(attributes.getString("onclick", defaultOnClick));
    // Containers default to "__codecontrolled"; other layers default to the group's modes, which
    // are "__all" unless the group writes its own.
    d->viewModes = nameSet(attributes.getString("viewmodes", d->container ? "__codecontrolled" : groupViewModes_));
    // Each view mode takes the copy's suffix as well, so copy 1 with modes "a,b" shows in "a!" and
    // "b!".
    if (!suffix.empty()) {
        std::set<std::string> suffixed;
        for (const std::string& mode : d->viewModes)
            suffixed.insert(mode + suffix);
        d->viewModes.swap(suffixed);
    }
    d->viewAntiModes = nameSet(attributes.getString("viewantimodes", ""));
    // In the reward grammar "smooth" is never read, so smooth stays 0.
    if (grammar_ == CELL)
        d->smooth = attributes.getString("smooth", "none") == "all" ? 1 : 0;
    return d;
}

void CellImageLayerReader::commit(CellImageLayerDesc* description, CellImageLayerOrder& order,
                                  CellImageLayerMap& layers)
{
    if (!description || description->name.empty())
        return;
    const std::string& name = description->name;
    auto existing = layers.find(name);
    // A new name with content is added; a new name without content is ignored.
    if (existing == layers.end()) {
        if (description->hasContent())
            insert(description, order, layers);
        return;
    }
    // A known name without content deletes the layer from both the map and the order; this is how
    // an inherited layer is removed.
    if (!description->hasContent()) {
        order.remove(name);
        layers.erase(existing);
        return;
    }
    // Overwriting in place keeps the layer's position and leaves the insertion point where it was.
    if (description->overwriteInPlace) {
        existing->second = description;
        return;
    }
    // Otherwise the layer is taken out of the order and placed again by its own "insertafter".
    order.remove(name);
    insert(description, order, layers);
}

void CellImageLayerReader::insert(CellImageLayerDesc* description, CellImageLayerOrder& order,
                                  CellImageLayerMap& layers)
{
    const std::string& name = description->name;
    layers[name] = description;
    const std::string& after = description->insertAfter;
    // "__bottom" goes first in the order. An empty value goes last (on top). A named layer goes
    // right after that layer, or last if the name is not in the order.
    if (after == "__bottom") {
        order.push_front(name);
    } else if (after.empty()) {
        order.push_back(name);
    } else {
        auto it = std::find(order.begin(), order.end(), after);
        order.insert(it == order.end() ? order.end() : std::next(it), name);
    }
    // After a "__bottom" layer, the next layer of the group lands directly above it, second from
    // the bottom.
    insertionPoint_ = name;
}
