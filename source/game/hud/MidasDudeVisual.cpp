/*
 * Provides the shared behaviour of the character's visuals. findGroup resolves the definition's
 * layout element through the owner's screen. start clears the group's visibility mask and spawns
 * the definition's effects at an attach point, while stop sets the mask again and drops the
 * effects. restart reloads the time left from the definition's lifetime, and createMidasVisual
 * picks the subclass from the definition's kind. Subclass overrides call these base versions and
 * add their own content to the same group, so the owner must be set with setOwner before start, or
 * no group and no attach point are found.
 */
#include "source/game/hud/MidasDudeVisual.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "resources/ParticleSystem.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/MidasDudeVisualClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/hud/MidasDudeVisualAnim.h"
#include "source/game/hud/MidasDudeVisualImage.h"
#include "source/game/hud/MidasDudeVisualSlideShow.h"
#include "ui/ScreenLayout.h"

MidasDudeVisual::MidasDudeVisual(const MidasDudeVisualClass* definition) : definition_(definition) {}

MidasDudeVisual::~MidasDudeVisual() = default;

engine::Container* MidasDudeVisual::findGroup() const
{
    // Each lookup fails softly: a missing owner, screen or definition, or an empty element name,
    // gives null, and callers then skip the group.
    ScreenLayout* screen = owner_ ? owner_->getMidasScreen() : nullptr;
    if (!screen || !definition_ || definition_->layoutElement.empty())
        return nullptr;
    return screen->findGroup(definition_->layoutElement);
}

void MidasDudeVisual::start()
{
    engine::Container* group = findGroup();
    if (group)
        group->clearMaskFlags(engine::Component::FLAG_VISIBLE);
    if (!definition_ || definition_->fx.empty())
        return;

    // Effects appear at the visual's own attach point, else the class's, else
    // at the visual's group.
    ScreenLayout* screen = owner_ ? owner_->getMidasScreen() : nullptr;
    const MidasDudeClass* midasClass = owner_ ? owner_->getMidasClass() : nullptr;
    engine::Component* attach = nullptr;
    if (screen && !definition_->fxAttach.empty())
        attach = screen->findComponent(definition_->fxAttach);
    if (!attach && screen && midasClass && !midasClass->defaultFxAttach.empty())
        attach = screen->findComponent(midasClass->defaultFxAttach);
    if (!attach)
        attach = group;
    // With no attach point at all, the effects spawn at the default-constructed vector.
    const engine::Vector2<float> position = attach ? attach->getPositionIn(nullptr) : engine::Vector2<float>();
    for (const std::string& name : definition_->fx) {
        // Effects that fail to spawn are skipped, so only spawned ones are kept in effects_ for
        // stop.
        if (ParticleSystem* effect = spawnEffectInLayer(name, nullptr, position))
            effects_.emplace_back(effect);
    }
}

void MidasDudeVisual::stop()
{
    if (engine::Container* group = findGroup())
        group->setMaskFlags(engine::Component::FLAG_VISIBLE);
    // Without instakillfx the effects are only dropped from the list, not flagged for deletion.
    if (definition_ && definition_->instaKillFx) {
        for (const RefPtr<engine::Component>& effect : effects_)
            effect->setFlags(engine::Component::FLAG_DELETE_PENDING);
    }
    // Clearing after flagging means a second stop finds nothing to flag again.
    effects_.clear();
}

void MidasDudeVisual::restart()
{
    // A null definition gives zero time left, so a subclass countdown that checks time left runs
    // out at its first update with a positive step.
    timeLeft_ = definition_ ? definition_->lifetime : 0.0f;
}

// The base keeps no time; each subclass counts timeLeft_ in its own update.
void MidasDudeVisual::update(float /*dt*/) {}

MidasDudeVisual* createMidasVisual(const MidasDudeVisualClass* definition)
{
    if (!definition)
        return nullptr;
    switch (definition->kind) {
    case MidasDudeVisualClass::STILL:
        return new MidasDudeVisualImage(definition);
    case MidasDudeVisualClass::ANIMATION:
        return new MidasDudeVisualAnim(definition);
    case MidasDudeVisualClass::SLIDESHOW:
        return new MidasDudeVisualSlideShow(definition);
    // Any kind other than the three listed yields null, so callers must check the result.
    default:
        return nullptr;
    }
}
