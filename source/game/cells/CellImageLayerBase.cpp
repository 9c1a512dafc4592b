/*
 * Drives one image layer of a cell: a scene item whose visibility the kVisible mask bit controls,
 * an optional overlay animation and a list of spawned effects. Visibility is decided either by
 * view modes (setViewMode) or by named conditions (setCondition), and both end in show or hide.
 * update notices when the item starts showing and calls reveal for the one-off pulse, effects,
 * sounds and shake, then keeps rotation, pulse, effect placement and auto-hide running while it
 * shows. Each change of the active flag is passed to the owning stack when one is set.
 */
#include "source/game/cells/CellImageLayerBase.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Random.h"
#include "resources/AnimatedImage.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "source/data/CellClass.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/PathLengthMeter.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"

#include <cmath>
#include <map>

namespace {

constexpr uint32_t kVisible = 0x1;
constexpr uint32_t kPointsAtMeter = 0x80;
float draw(const std::pair<float, float>& range)
{
    return engine::randomFloat(range.first, range.second);
}

float sign(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

bool startsWithNot(const std::string& name)
{
    return name.compare(0, 4, "not_") == 0;
}

IGameLevel* levelOf(IGameCell* host)
{
    INormalGameLevel* level = host ? host->getLevel() : nullptr;
    return level ? level->asGameLevel() : nullptr;
}

} // namespace

const std::set<std::string>* CellImageLayerBase::conditionGroup(const std::string& name)
{
    // Maps every member to its whole group, built once; applyCondition uses it to set a group's
    // members false before one of them is made true.
    static const std::map<std::string, std::set<std::string>> groups = [] {
        const std::set<std::string> lists[] = {
            {"normal", "energized", "preview", "sparkle"},
            {"gold", "silver", "copper"},
            {"waiting", "crossed", "exited"},
            {"rotating", "falling"},
        };
        std::map<std::string, std::set<std::string>> byMember;
        for (const std::set<std::string>& list : lists)
            for (const std::string& member : list)
                byMember[member] = list;
        return byMember;
    }();
    const auto it = groups.find(name);
    return it != groups.end() ? &it->second : nullptr;
}

CellImageLayerBase::CellImageLayerBase(CellImageLayerDesc* desc) : desc_(desc), currentScale_(desc->scale)
{
    engine::Component* item = getSceneItem();
    item->setAlpha(desc_->opacity);
    // The y offset is drawn before x, which fixes which random number each axis gets.
    const float y = draw(desc_->randOffsetY);
    const float x = draw(desc_->randOffsetX);
    item->setPosition(desc_->offset.x + x, desc_->offset.y + y);
    item->setScale(currentScale_);
    item->setRotation(desc_->rotation);
    // Layers start masked, hidden until show clears the bit.
    item->setMaskFlags(kVisible);
    if (desc_->smooth == 1)
        item->setSmoothing(true);
    // Each listed condition starts false; for an entry "not_x" that makes "not_x" true, so a layer
    // listing negated conditions can start out showing.
    for (const std::string& entry : desc_->viewGroups)
        setCondition(startsWithNot(entry) ? entry.substr(4) : entry, false);
    if (!desc_->fx.empty())
        item->setFlags(kVisible);
}

CellImageLayerBase::~CellImageLayerBase()
{
    stopEffects();
    overlayAnimation_ = nullptr;
}

const std::string& CellImageLayerBase::layerName() const
{
    return desc_->name;
}

void CellImageLayerBase::addThemedImage(const std::string& name)
{
    if (name.empty())
        return;
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem())) {
        RefPtr<ThemedImage> image = new ThemedImage(name);
        item->addChild(image);
    }
}

void CellImageLayerBase::attachOverlayAnimation()
{
    if (desc_->anim.empty())
        return;
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;
    overlayAnimation_ = theme ? theme->getAnimation(desc_->anim) : nullptr;
    if (!overlayAnimation_)
        return;
    overlayAnimation_->mode = desc_->animMode;
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->addChild(overlayAnimation_);
}

void CellImageLayerBase::setStack(CellImageLayerStack* stack)
{
    stack_ = stack;
    if (stack_)
        stack_->setLayerActive(this, active_);
}

bool CellImageLayerBase::isShowing() const
{
    engine::Component* item = sceneItem_.get();
    // Showing means attached to a parent, flagged visible in its subtree and not masked.
    return item && item->getParent() && (item->getSubtreeFlags() & kVisible) && !(item->getMaskFlags() & kVisible);
}

// --- view modes and conditions ---------------------------------------------------------------

bool CellImageLayerBase::setViewMode(std::string mode)
{
    // Condition-driven and "__codecontrolled" layers ignore view modes and report no change.
    if (!desc_->viewGroups.empty() || desc_->viewModes.count("__codecontrolled"))
        return false;
    if (mode == viewMode_) {
        if (verbose_)
            debugPrint("%s has %s viewmode, not changing\n", layerName().c_str(), mode.c_str());
        return false;
    }
    viewMode_ = mode;
    // An entry matches when it is "__all" or occurs anywhere inside the mode: entry "preview"
    // matches mode "editpreview".
    const auto matches = [&mode](const std::set<std::string>& entries) {
        for (const std::string& entry : entries)
            if (entry == "__all" || mode.find(entry) != std::string::npos)
                return true;
        return false;
    };
    // Anti modes win over modes, and a mode matching neither hides the layer.
    if (matches(desc_->viewAntiModes))
        hide();
    else if (matches(desc_->viewModes))
        show();
    else
        hide();
    return true;
}

bool CellImageLayerBase::setCondition(std::string name, bool value)
{
    std::string base = name;
    // Setting "not_x" to a value is the same as setting "x" to its opposite.
    if (startsWithNot(name)) {
        base = name.substr(4);
        value = !value;
    }
    bool a = false, b = false;
    // The pair is set to opposite states, clearing the old side before setting the new one; the
    // result is true when either entry changed.
    if (value) {
        a = applyCondition("not_" + base, false);
        b = applyCondition(base, true);
    } else {
        a = applyCondition(base, false);
        b = applyCondition("not_" + base, true);
    }
    return a || b;
}

bool CellImageLayerBase::applyCondition(const std::string& entry, bool value)
{
    // Entries the description does not list are ignored.
    if (!desc_->viewGroups.count(entry))
        return false;
    if (value) {
        // Making a plain condition true first sets its group's members false through setCondition;
        // the recursion ends because "not_" entries have no group and false values never recurse.
        if (!startsWithNot(entry))
            if (const std::set<std::string>* group = conditionGroup(entry))
                for (const std::string& member : *group)
                    setCondition(member, false);
        // A condition already in that state changes nothing, so show is not repeated and the
        // overlay and auto-hide timer are not restarted.
        if (!trueConditions_.insert(entry).second)
            return false;
    } else if (!trueConditions_.erase(entry)) {
        return false;
    }
    // With COMBINE_AND every listed entry must be true, otherwise one is enough: for entries
    // {"gold", "not_falling"} under AND, both must hold to show.
    const bool shows = desc_->viewGroupCombine == CellImageLayerDesc::COMBINE_AND
                           ? trueConditions_.size() == desc_->viewGroups.size()
                           : !trueConditions_.empty();
    if (shows) {
        show();
        restartOverlay();
        autoHideLeft_ = desc_->autoHideTime;
    } else {
        hide();
    }
    if (verbose_)
        debugPrint("%p changed %s (rot:%f)\n", static_cast<void*>(this), entry.c_str(),
                   static_cast<double>(getSceneItem()->getRotation()));
    return true;
}

// --- show, hide, reveal ------------------------------------------------------------------------

void CellImageLayerBase::show()
{
    // A delay leaves the item masked; update clears the mask once the countdown runs out.
    if (desc_->delay > 0.0f)
        pendingDelay_ = desc_->delay;
    else
        getSceneItem()->clearMaskFlags(kVisible);
    if (!active_)
        setActive(true);
}

void CellImageLayerBase::hide()
{
    if (overlayAnimation_)
        overlayAnimation_->reset();
    stopEffects();
    // -1 cancels any pending show, which also stops isRetained keeping the layer for it.
    pendingDelay_ = -1.0f;
    currentScale_ = desc_->scale;
    getSceneItem()->setScale(currentScale_);
    getSceneItem()->setMaskFlags(kVisible);
    if (active_)
        setActive(false);
    // Updating with zero time records the hidden state in wasVisible_, so the next show counts as
    // a fresh reveal.
    update(0.0f);
}

void CellImageLayerBase::setActive(bool active)
{
    active_ = active;
    if (stack_)
        stack_->setLayerActive(this, active_);
}

void CellImageLayerBase::restartOverlay()
{
    if (!overlayAnimation_)
        return;
    overlayAnimation_->reset();
    overlayAnimation_->setDirection(1);
}

void CellImageLayerBase::reveal()
{
    // A pulse runs only when its start or peak scale differs from the rest scale.
    if (desc_->scalePulseStartScale != desc_->scale || desc_->scale != desc_->scalePulseMag)
        pulsePhase_ = 1;
    // The item's position is passed to the host only on the first reveal.
    if (firstReveal_) {
        firstReveal_ = false;
        if (desc_->trackPos && host_) {
            engine::Vector2<float> position = getSceneItem()->getPosition();
            host_->notifyStateHook(&position);
        }
    }
    for (const std::string& name : desc_->fx)
        spawnEffect(name);
    if (IVornhelmApp* app = getVornhelmApp())
        for (const std::string& sound : desc_->revealSounds)
            app->playSound(sound, 1.0f, 1.0f);
    restartOverlay();
    if (desc_->screenShakePulseMag > 0.0f) {
        IVornhelmApp* app = getVornhelmApp();
        if (VornhelmScene* scene = app ? app->getScene() : nullptr) {
            scene->shakeMagnitude += desc_->screenShakePulseMag;
            // Shake magnitude adds up across reveals while the decay is averaged with this layer's
            // falloff: decay 0.8 and falloff 0.4 give 0.6.
            scene->shakeDecay = (scene->shakeDecay + desc_->screenShakePulseFalloff) * 0.5f;
        }
    }
    autoHideLeft_ = desc_->autoHideTime;
}

// --- update ------------------------------------------------------------------------------------

void CellImageLayerBase::update(float seconds)
{
    engine::Component* item = getSceneItem();
    if (pendingDelay_ > 0.0f) {
        pendingDelay_ -= seconds;
        if (pendingDelay_ <= 0.0f)
            item->clearMaskFlags(kVisible);
    }
    const bool before = wasVisible_;
    wasVisible_ = isShowing();
    // reveal fires only on the edge from hidden to showing, whether that came from show, the delay
    // ending or the item being attached to a parent.
    if (wasVisible_ && !before)
        reveal();
    if (wasVisible_) {
        // Meter-pointing layers set their rotation and scale each frame instead of spinning and
        // pulsing.
        if (desc_->plmSpecial) {
            pointAtMeter();
        } else {
            item->setRotation(item->getRotation() + desc_->rotSpeed * seconds);
            if (pulsePhase_ != 0)
                pulseStep(seconds);
        }
        // Overlay effects live in another layer, so they are moved to follow the item every frame.
        if (desc_->overlayFx)
            for (const RefPtr<engine::Component>& effect : effects_)
                placeEffect(effect);
        autoHide(seconds);
    }
    // A layer stays active while showing, while a delayed show is pending, or while any of its
    // effects is alive; the stack hears only of changes.
    const bool active = ((item->getSubtreeFlags() & kVisible) && !(item->getMaskFlags() & kVisible)) ||
                        pendingDelay_ > 0.0f || !effects_.empty();
    if (active != active_)
        setActive(active);
}

void CellImageLayerBase::autoHide(float seconds)
{
    // A non-positive countdown means auto-hide is off; reveal and each condition that shows the
    // layer rearm it from autoHideTime.
    if (autoHideLeft_ <= 0.0f)
        return;
    autoHideLeft_ -= seconds;
    if (autoHideLeft_ > 0.0f)
        return;
    // Before hiding, every condition named in viewGroupsOnHide is set true on the host.
    if (host_)
        for (const std::string& name : desc_->viewGroupsOnHide)
            host_->setImageCondition(name, true);
    hide();
}

void CellImageLayerBase::giveScale(float scale)
{
    currentScale_ = scale;
    getSceneItem()->setScale(scale);
}

void CellImageLayerBase::pulseStep(float seconds)
{
    const CellImageLayerDesc& d = *desc_;
    // Phases: 1 jumps to the start scale, 2 grows at a constant speed to the peak, 3 eases back to
    // the rest scale, 4 settles exactly on it and ends the pulse.
    switch (pulsePhase_) {
    case 1:
        giveScale(d.scalePulseStartScale);
        pulsePhase_ = 2;
        break;
    case 2:
        if (currentScale_ != d.scalePulseMag) {
            const float s = sign(d.scalePulseMag - currentScale_);
            float next = currentScale_ + seconds * s * d.scalePulseGrowSpeed;
            // Overshoot shows as a change of sign, and the scale is then clamped to the peak:
            // current 1, peak 1.4, speed 2 and 0.25 s give 1.5, clamped to 1.4.
            if (sign(d.scalePulseMag - next) != s)
                next = d.scalePulseMag;
            giveScale(next);
        } else {
            pulsePhase_ = 3;
        }
        break;
    case 3:
        if (currentScale_ != d.scale) {
            const float diff = d.scale - currentScale_;
            const float s = sign(diff);
            // The step shrinks with the distance left but never falls below scalePulseMinSpeed:
            // rest 1, current 1.5, speedMult 4 and 0.1 s give -0.2, so 1.3.
            float step = s * std::fabs(diff) * d.scalePulseSpeedMult * seconds;
            if (std::fabs(step) < d.scalePulseMinSpeed)
                step = sign(step) * d.scalePulseMinSpeed;
            float next = currentScale_ + step;
            if (sign(d.scale - next) != s)
                next = d.scale;
            giveScale(next);
        } else {
            giveScale(d.scale);
            pulsePhase_ = 4;
        }
        break;
    case 4:
        if (currentScale_ != d.scale)
            giveScale(d.scale);
        pulsePhase_ = 0;
        break;
    default:
        pulsePhase_ = 0;
        break;
    }
}

void CellImageLayerBase::pointAtMeter()
{
    engine::Component* item = getSceneItem();
    item->setFlags(kPointsAtMeter);
    CellClass* cellClass = host_ ? host_->getCellClass() : nullptr;
    const float height = cellClass ? cellClass->attributes.getFloat("plmfxheight", 300.0f) : 300.0f;
    INormalGameLevel* level = host_ ? host_->getLevel() : nullptr;
    PathLengthMeter* meter = level ? level->getPathLengthMeter() : nullptr;
    const engine::Vector2<float> target = meter ? meter->getCenter() : engine::Vector2<float>();
    const engine::Vector2<float> d = target - getWorldPosition();
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    const engine::Vector2<float> u = dist != 0.0f ? engine::Vector2<float>{d.x / dist, d.y / dist} : d;
    // The angle is measured from the direction (0, -1) and made negative when the meter lies at
    // smaller x than the layer: a target straight at +x gives acos(0) = π/2.
    float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, -u.y)));
    if (d.x < 0.0f)
        angle = -angle;
    item->setRotation(angle);
    // The item's length follows the distance in units of plmfxheight (300 by default) while its
    // width grows one sixth as much: distance 600 gives y scale ×2 and x scale ×1.167.
    const float ratio = height != 0.0f ? dist / height : 0.0f;
    currentScale_ = 1.0f;
    item->setScale(desc_->scale * (1.0f + (ratio - 1.0f) * 0.16666667f), desc_->scale * ratio);
}

// --- effects -----------------------------------------------------------------------------------

void CellImageLayerBase::spawnEffect(const std::string& name)
{
    IVornhelmApp* app = getVornhelmApp();
    if (!app)
        return;
    engine::Component* effect = nullptr;
    // Overlay effects go into the scene's "underfx" layer and follow the item through placeEffect;
    // the others are children of the item and block the host from settling while they run.
    if (desc_->overlayFx) {
        VornhelmScene* scene = app->getScene();
        auto* layer = scene ? dynamic_cast<engine::Container*>(scene->getLayer("underfx")) : nullptr;
        effect = app->spawnEffect(name, layer);
        if (effect) {
            effect->setPosition(getCenter());
            placeEffect(effect);
        }
    } else {
        effect = app->spawnEffect(name, dynamic_cast<engine::Container*>(getSceneItem()));
        if (effect && host_)
            host_->setSettleBlocker(effect, true);
    }
    // An effect that failed to spawn is not tracked.
    if (!effect)
        return;
    effects_.push_back(effect);
    if (IGameLevel* level = levelOf(host_))
        level->addFadedComponent(effect);
}

void CellImageLayerBase::placeEffect(engine::Component* effect)
{
    engine::Component* item = getSceneItem();
    effect->setPosition(getWorldPosition());
    effect->setRotation(item->getRotation());
    // Meter-pointing layers copy the item's own two-axis scale, since pointAtMeter sets it
    // directly rather than through currentScale_.
    if (desc_->plmSpecial)
        effect->setScale(item->getScale().x, item->getScale().y);
    else
        effect->setScale(currentScale_);
}

void CellImageLayerBase::removeEffect(engine::Component* effect)
{
    if (IGameLevel* level = levelOf(host_))
        level->removeFadedComponent(effect);
    // Mirrors spawnEffect: only effects parented to the item were made settle blockers.
    if (!desc_->overlayFx && host_)
        host_->setSettleBlocker(effect, false);
    if (engine::Container* parent = effect->getParent())
        parent->removeChild(effect);
    effect->stop();
}

void CellImageLayerBase::stopEffects()
{
    for (const RefPtr<engine::Component>& effect : effects_)
        removeEffect(effect);
    effects_.clear();
}

bool CellImageLayerBase::isRetained()
{
    engine::Component* item = getSceneItem();
    const std::string& name = layerName();
    // The layer is kept while a show is pending or it is showing, when it is one of the named
    // special layers, or when code or conditions drive its visibility; otherwise its effects are
    // stopped and false is returned.
    if (pendingDelay_ >= 0.0f || ((item->getSubtreeFlags() & kVisible) && !(item->getMaskFlags() & kVisible)) ||
        name == "path" || name == "sparkle" || name == "reward" || name == "debugtext" ||
        desc_->viewModes.count("__codecontrolled") || !desc_->viewGroups.empty())
        return true;
    stopEffects();
    return false;
}
