/*
 * Builds splats from named definitions read out of splat files and runs them as the factory's
 * children. spawn looks up the lower-cased name, gives a new Splat the definition's image or
 * themed image and text, keeps x inside the display width, draws each motion, scale and life value
 * from the definition's ranges, and queues the splat in pending_. update moves that queue into the
 * children, updates live splats, and erases each splat whose remaining life has fallen below zero
 * after firing its death callback, landing function and died signal. The theme for themed images
 * is either set, or built on the first themed spawn from the merged default theme list.
 */
#include "resources/SplatFactory.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Image.h"
#include "engine/MasterDocHandler.h"
#include "engine/StringUtil.h"
#include "engine/UpdateContext.h"
#include "engine/XmlParse.h"
#include "resources/EffectMath.h"
#include "resources/SplatFactoryDocHandler.h"
#include "resources/Theme.h"
#include "resources/WaveModifier.h"
#include "ui/TextItem.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <set>

namespace {

float drawFrom(const SplatFactory::Range& range)
{
    // Each call makes its own draw, so two fields that share one range still get separate values.
    return effects::randomInRange(range.first, range.second);
}

// The lower-cased names of a comma list, blanks around them trimmed and
// empty ones dropped, in sorted order.
std::set<std::string> themeNames(const std::string& commaList)
{
    std::vector<std::string> items;
    splitCommaList(commaList, items);
    std::set<std::string> names;
    // The set drops repeated names and sorts the rest, so a list such as " b, a,b" ends up as {a,
    // b}.
    for (const std::string& item : items) {
        std::string name;
        trimCopy(item, name);
        if (!name.empty())
            names.insert(name);
    }
    return names;
}

// Joins the names in set order with a comma only between two names; {a, b} gives "a,b" and an
// empty set gives an empty string.
std::string joined(const std::set<std::string>& names)
{
    std::string list;
    for (const std::string& name : names) {
        if (!list.empty())
            list += ",";
        list += name;
    }
    return list;
}

} // namespace

SplatFactory::SplatFactory()
{
    // The bounds start out dirty; updateBounds is what clears this flag.
    setMaskFlags(FLAG_BOUNDS_DIRTY);
}

SplatFactory::~SplatFactory()
{
    // The children go first, then the RefPtrs to definitions, queued splats and theme are
    // released.
    removeAllChildren();
    definitions_.clear();
    pending_.clear();
    theme_ = nullptr;
}

std::string SplatFactory::getClassName() const
{
    return "SplatFactory";
}

bool SplatFactory::loadSplatFile(const std::string& path)
{
    // The master handler sends the root "splats" element to a SplatFactoryDocHandler, which adds
    // each definition to this factory as its element closes; the parse result is returned
    // unchanged.
    RefPtr<engine::MasterDocHandler> master = new engine::MasterDocHandler;
    master->pushHandler("splats", new SplatFactoryDocHandler(this));
    return engine::parseXmlWithReport(path, master.get());
}

void SplatFactory::addDefinition(const std::string& name, SplatDefinition* definition)
{
    // Storing by the lower-cased name lets spawn and findDefinition match any letter case; a later
    // definition of the same name replaces the earlier one.
    definitions_[toLowerCopy(name)] = definition;
}

SplatFactory::SplatDefinition* SplatFactory::findDefinition(const std::string& name) const
{
    auto it = definitions_.find(toLowerCopy(name));
    return it == definitions_.end() ? nullptr : it->second.get();
}

void SplatFactory::setTheme(Theme* theme)
{
    theme_ = theme;
}

Theme* SplatFactory::getTheme() const
{
    return theme_.get();
}

void SplatFactory::mergeDefaultThemeList(const std::string& commaList)
{
    // Takes the union of the new list and the stored one; " c ,a" merged into "a,b" gives "a,b,c".
    std::set<std::string> names = themeNames(commaList);
    std::set<std::string> known = themeNames(defaultThemeList_);
    names.insert(known.begin(), known.end());
    defaultThemeList_ = joined(names);
}

void SplatFactory::loadDefaultTheme()
{
    // Does nothing once a theme exists, whether set or loaded, or while no splat file has named a
    // default theme.
    if (theme_ || defaultThemeList_.empty())
        return;
    // On any exception the half-loaded theme is dropped before the fatal error, so theme_ never
    // holds a partly loaded theme.
    theme_ = new Theme;
    try {
        for (const std::string& name : themeNames(defaultThemeList_))
            theme_->load(name, false);
    } catch (...) {
        theme_ = nullptr;
        engine::fatalError("ERROR PARSING DEFAULT SPLAT THEME \"%s\"", defaultThemeList_.c_str());
    }
}

Splat* SplatFactory::spawn(const std::string& name, float x, float y, Splat::DeathCallback deathCallback,
                           void* deathCallbackArg)
{
    // The same lower-casing as addDefinition, so "Spark" finds a definition stored as "spark".
    const std::string key = toLowerCopy(name);
    auto found = definitions_.find(key);
    if (found == definitions_.end()) {
        if (!quiet) {
            if (engine::Engine* engine = engine::getEngine())
                engine->debugPrint("Error: Cannot find splat definition. \"%s\"\n", key.c_str());
        }
        return nullptr;
    }
    const SplatDefinition& def = *found->second;
    RefPtr<Splat> splat = new Splat;
    splat->setName(key);

    // A plain image surface takes precedence; a themed image name is used only when the definition
    // has no surface.
    if (def.surface) {
        RefPtr<engine::Image> image = new engine::Image(def.surface.get());
        splat->addChild(image.get());
        splat->updateBounds();
    } else if (!def.themedImageName.empty()) {
        loadDefaultTheme();
        if (!theme_) {
            if (engine::Engine* engine = engine::getEngine())
                engine->debugPrint("WARNING: USING THEMED SPLAT RESOURC WITH NO THEME! \"%s\"",
                                   def.themedImageName.c_str());
        } else {
            engine::Surface* surface = theme_->getSurface(def.themedImageName);
            if (surface) {
                // The pivot is set on the theme's own surface each time, so the anchor follows the
                // definition that spawns last.
                surface->setPivotAnchor(def.centrePivot == 1 ? 1 : 0);
                RefPtr<engine::Image> image = new engine::Image(surface);
                splat->addChild(image.get());
                splat->updateBounds();
            }
        }
    }

    // Text settings apply only with a font; a text item is made only when the definition also has
    // text.
    if (def.font) {
        splat->setFont(def.font.get());
        splat->textColour = def.textColour;
        splat->textShadow = def.textShadow;
        splat->textShadowOpacity = def.textShadowOpacity;
        splat->textShadowOffset = def.textShadowOffset;
        if (!def.text.empty()) {
            splat->createText()->setString(def.text);
            splat->updateBounds();
        }
        splat->textFormat = def.textFormat;
    }
    // Bounds now cover the image and text, and the clamp below needs their width.
    splat->updateBounds();

    // Keep the splat within the display's width, in world terms.
    const engine::Rect<float>& box = splat->getBounds();
    // Clamp example with width 800, half width 50 and parent at x 0: x = 20 becomes 50, and x =
    // 780 becomes 750.
    const float half = (box.right - box.left) / 2.0f;
    const float parentX = parent_ ? parent_->getWorldPosition().x : 0.0f;
    engine::Engine* engine = engine::getEngine();
    // Without an engine the display is taken to be 800 wide.
    const float width = static_cast<float>(engine ? engine->getWidth() : 800);
    if (x + parentX - half < 0.0f)
        x = half - parentX;
    else if (x + parentX + half > width)
        x = width - half - parentX;

    splat->acceleration = drawFrom(def.acceleration);
    const float vy = drawFrom(def.velocityY);
    const float vx = drawFrom(def.velocityX);
    const float a = drawFrom(def.rotation);
    // Rotates (vx, vy) by the drawn angle a in radians; vx = 10, vy = 0 and a = pi/2 give a
    // velocity of about (0, 10).
    splat->velocity = {vx * std::cos(a) - vy * std::sin(a), vx * std::sin(a) + vy * std::cos(a)};

    splat->extForce = def.extForce;
    splat->startScale = drawFrom(def.startScale);
    splat->endScale = drawFrom(def.endScale);
    splat->scaleStartKey = def.scaleStartKey;
    splat->scaleEndKey = def.scaleEndKey;
    // The splat starts at its start scale and start opacity.
    splat->setScale(splat->startScale, splat->startScale);
    splat->startOpacity = def.startOpacity;
    splat->endOpacity = def.endOpacity;
    splat->setAlpha(def.startOpacity);

    splat->start = {x, y};
    splat->setPosition(x, y);
    // One draw sets both total and remaining life, so a splat begins with its full life.
    splat->totalLife = splat->remainingLife = drawFrom(def.lifeTime);

    if (def.destination.x != 0.0f && def.destination.y != 0.0f)
        splat->setDestination(def.destination.x, def.destination.y);
    else if (def.splinePath)
        splat->setSplinePath(def.splinePath.get(), def.travelType, def.travelTime);

    splat->deathCallback = deathCallback;
    splat->deathCallbackArg = deathCallbackArg;

    const float periodX = drawFrom(def.jitterXPeriod);
    const float periodY = drawFrom(def.jitterYPeriod);
    // A wave is added only when a drawn period is non-zero; clearing the modifiers first leaves
    // that wave as the only one, and the amplitudes are drawn only in this case.
    if (periodX != 0.0f || periodY != 0.0f) {
        splat->clearModifiers();
        const float amplitudeY = drawFrom(def.jitterYAmplitude);
        const float amplitudeX = drawFrom(def.jitterXAmplitude);
        RefPtr<WaveModifier> wave = new WaveModifier(periodX, periodY, amplitudeX, amplitudeY, 0.0f);
        splat->addModifier(wave.get());
    }

    // The splat joins the children at the next update; until then pending_ keeps the returned
    // pointer alive.
    pending_.push_back(splat);
    setFlags(FLAG_NEEDS_UPDATE);
    return splat.get();
}

bool SplatFactory::isFinished()
{
    // Only children are checked, so a factory whose splats are all still pending, or that has
    // none, counts as finished.
    for (engine::Component* child : children_)
        if (!child->isFinished())
            return false;
    return true;
}

void SplatFactory::updateBounds()
{
    // The factory's own bounds are always the empty rectangle, whatever its splats cover.
    bounds_ = engine::Rect<float>();
    clearDirty(FLAG_BOUNDS_DIRTY);
}

void SplatFactory::update(engine::UpdateContext* context)
{
    std::vector<RefPtr<Splat>> arriving;
    // Swapping empties pending_ first, so splats spawned during this update, say from a death
    // callback, wait for the next update.
    arriving.swap(pending_);
    for (const RefPtr<Splat>& splat : arriving)
        addChild(splat.get());
    clearFlags(FLAG_NEEDS_UPDATE);

    // A snapshot, so that callbacks and handlers may change the children;
    // each splat is held (a dying one until it has been erased).
    const std::vector<RefPtr<engine::Component>> visiting(children_.begin(), children_.end());
    for (const RefPtr<engine::Component>& child : visiting) {
        // Skips a child that an earlier callback or handler in this pass removed from the factory.
        if (child->getParent() != this)
            continue;
        auto* splat = dynamic_cast<Splat*>(child.get());
        if (!splat) {
            child->update(context);
            continue;
        }
        // A remaining life of exactly zero still counts as alive; the splat is removed on the
        // first update after it goes below zero, without being updated that time.
        if (splat->remainingLife >= 0.0f) {
            splat->update(context);
            continue;
        }
        if (Splat::DeathCallback callback = splat->deathCallback) {
            splat->deathCallback = nullptr;  // once, whatever the callback does
            callback(splat->deathCallbackArg);
        }
        // exchange clears the landing function before it runs, so it runs at most once.
        if (std::function<void()> landing = std::exchange(splat->landing, nullptr))
            landing();
        splat->died.emit(splat->tag);
        // The position is looked up again because callbacks may have moved or removed children;
        // nothing is erased when the splat is gone.
        auto it = std::find(children_.begin(), children_.end(), child.get());
        if (it != children_.end())
            eraseChildAt(static_cast<std::size_t>(it - children_.begin()));
    }
}
