/*
 * The bonus level's states, in run order: intro, fade-in, ready-set-go, playing, status, fade-out
 * and done. Each state reaches its level through getOwner and moves on with level->changeState.
 * Playing creates and drives the thingy sequence, then hands its clicked count to status through
 * clickedResult. On a perfect round, status pops one gold thingy per clicked thingy out of the pot
 * before fading out. SelfDestruct waits for the fade to reach zero and then releases the level.
 */
#include "source/game/bonuslevel/BonusLevelStates.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Random.h"
#include "resources/ThemedImage.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/DataAccess.h"
#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"
#include "source/tools/VornhelmScene.h"

namespace {

// Where a missing attach point for the sequence is reported from.
constexpr const char* kAttachErrorFile = "source/game/bonuslevel/BonusLevel";
constexpr unsigned int kAttachErrorLine = 379;

// The scene layer the gold thingies fly in; null without a scene.
engine::Component* coinsLayer()
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    // Yields null when there is no app, no scene, or no "coins" layer.
    return scene ? scene->findLayer("coins") : nullptr;
}

void stopMusic()
{
    if (IVornhelmApp* app = getVornhelmApp())
        app->stopMusic();
}

} // namespace

// --- LevelIntro -------------------------------------------------------------------------------------

void BonusLevel::LevelIntroState::enter()
{
    BonusLevel* level = getOwner();
    // The fade is set to 0 at once, so the board is invisible behind the intro layout.
    level->setFade(0.0f);
    playSounds(level->getDataClass()->levelPresentSounds);
    showLayout(level->getDataClass()->levelIntro, kCloseDelay, kFadeIn, false, false, true);
}

void BonusLevel::LevelIntroState::onDone()
{
    BonusLevel* level = getOwner();
    // Leaving the intro always leads to fade-in.
    level->changeState(level->fadeInState.get());
}

// --- FadeIn -----------------------------------------------------------------------------------------

void BonusLevel::LevelFadeInState::enter()
{
    BonusLevel* level = getOwner();
    // Darkening is switched off again when play exits and in the level's destructor.
    setBuildingDarken(true);
    // From here, the level's update steps the fade toward 1, and this state polls for completion.
    level->setBoardFadeTarget(1.0f);
    if (ILevelHost* host = level->getHost())
        host->resetBuilding();
}

void BonusLevel::LevelFadeInState::update(float /*dt*/)
{
    BonusLevel* level = getOwner();
    if (level->isFadedIn())
        level->changeState(level->readySetGoState.get());
}

// --- ReadySetGo -------------------------------------------------------------------------------------

void BonusLevel::BonusLevelReadySetGoState::enter()
{
    // A negative timer makes the first update fire "bready". It fires on every update while the
    // timer is still below zero.
    timer = -0.01f;
    phase = 0;
}

void BonusLevel::BonusLevelReadySetGoState::update(float dt)
{
    BonusLevel* level = getOwner();
    if (timer < 0.0f)
        fireAt("bready", level->screenPoint(kMessageX, kMessageY));
    timer += dt;
    // Worked example: with readySetGoTime 1.0, "bset" fires after just over 1 s, "bgo" after just
    // over another 1 s, and play begins after a third interval.
    if (timer <= level->getDataClass()->readySetGoTime)
        return;
    switch (phase) {
    case 0:
        // The timer is reset rather than carried over, so each phase lasts at least
        // readySetGoTime.
        timer = 0.0f;
        phase = 1;
        fireAt("bset", level->screenPoint(kMessageX, kMessageY));
        break;
    case 1:
        timer = 0.0f;
        phase = 2;
        fireAt("bgo", level->screenPoint(kMessageX, kMessageY));
        break;
    default:
        level->changeState(level->playingState.get());
        break;
    }
}

void BonusLevel::BonusLevelReadySetGoState::exit()
{
    BonusLevel* level = getOwner();
    BonusLevelClass* levelClass = level->getDataClass();
    // All three message items are hidden, whichever phase is being left.
    level->showScreenItem(levelClass->readyAttach, false);
    level->showScreenItem(levelClass->setAttach, false);
    level->showScreenItem(levelClass->goAttach, false);
}

// --- Playing ----------------------------------------------------------------------------------------

void BonusLevel::BonusLevelPlayingState::enter()
{
    BonusLevel* level = getOwner();
    BonusLevelClass* levelClass = level->getDataClass();
    level->musicName = levelClass->music;
    // The music delay is never left shorter than kMusicSoon.
    if (level->musicDelay < kMusicSoon)
        level->musicDelay = kMusicSoon;

    // A fresh sequence is created on each entry to play.
    level->sequence = instantiateClassRefAs<BonusLevelThingySequence>(levelClass->bonusLevelSequence);
    // With data errors suppressed a missing sequence comes back null: the
    // round then ends at once, lost (see update).
    level->sequenceMissing = !level->sequence;
    if (level->sequence) {
        BonusLevelThingySequence* sequence = level->sequence.get();
        sequence->setLevel(level);
        sequence->setTimeMultiplier(levelClass->sequenceTimeMult);
        // The sequence is attached to the screen's "sequenceattach" group if present, otherwise to
        // the scene's "bonuslevelthingies" layer.
        engine::Container* attach = level->screen ? level->screen->findGroup("sequenceattach", false) : nullptr;
        if (!attach) {
            IVornhelmApp* app = getVornhelmApp();
            VornhelmScene* scene = app ? app->getScene() : nullptr;
            attach = scene ? dynamic_cast<engine::Container*>(scene->findLayer("bonuslevelthingies")) : nullptr;
        }
        if (!attach)
            engine::fatalErrorAt(kAttachErrorFile, kAttachErrorLine,
                                 "CANNOT FIND ATTACHPOINT FOR BONUSLEVELTHINGYSEQUENCE");
        if (engine::Component* item = sequence->getSceneItem())
            attach->addChild(item);
    }
    level->showScreenItem(levelClass->clickedTextAttach, true);
    level->showScreenItem(levelClass->thingiesLeftGroup, true);
    // The count is shown right away rather than on the first update.
    showThingiesLeft();
}

void BonusLevel::BonusLevelPlayingState::showThingiesLeft()
{
    BonusLevel* level = getOwner();
    if (level->thingiesLeftText && level->sequence)
        level->thingiesLeftText->setNumber(level->sequence->getRemainingCount(), std::string());
}

void BonusLevel::BonusLevelPlayingState::update(float dt)
{
    BonusLevel* level = getOwner();
    if (!level->sequence) {
        // Without a sequence, play goes straight to status with 0 clicked, and isSucceeded reports
        // a loss.
        level->clickedResult = 0.0f;
        level->changeState(level->statusState.get());
        return;
    }
    showThingiesLeft();
    // Play ends when the sequence's update returns true.
    if (!level->sequence->update(dt))
        return;
    // The result is captured here, before the status pops lower the sequence's clicked count.
    level->clickedResult = static_cast<float>(level->sequence->getClickedCount());
    level->changeState(level->statusState.get());
}

void BonusLevel::BonusLevelPlayingState::exit()
{
    setBuildingDarken(false);
}

void BonusLevel::BonusLevelPlayingState::onSkip()
{
    BonusLevelThingySequence* sequence = getOwner()->sequence.get();
    if (!sequence)
        return;
    // Worked example: the clock runs 100 times faster and the clicked count is forced to 40,
    // whatever was actually clicked. Success then hinges on 40 against thingiesNeeded.
    sequence->setTimeMultiplier(kSkipTimeMultiplier);
    sequence->setClickedCount(kSkipClickedCount);
    sequence->refreshClickedText();
}

// --- Status -----------------------------------------------------------------------------------------

void BonusLevel::BonusLevelStatusState::enter()
{
    BonusLevel* level = getOwner();
    BonusLevelClass* levelClass = level->getDataClass();
    // Starting at -1 adds a second to the status time. For example, a statusTime of 2 ends a round
    // without pops after just over 3 s.
    timer = -1.0f;
    popsLeft = 0;
    sideFlag = false;
    flights.clear();
    goldImages.clear();
    stopMusic();
    IVornhelmHud* hud = level->getHud();
    // A failed round funds nothing and leaves popsLeft at 0, so no pops follow.
    if (!level->isSucceeded()) {
        if (hud)
            hud->setMidasStateActive("bonuslevelfailed", true);
        level->showScreenItem(levelClass->failAttach, true);
        if (!levelClass->failSound.empty())
            playSound(levelClass->failSound);
        return;
    }
    if (hud)
        hud->setMidasStateActive("bonuslevelsucceeded", true);
    if (ILevelHost* host = level->getHost()) {
        host->setBuildingTier(levelClass->buildingTierName);
        host->fundBuildingTier(std::string());
    }
    level->showScreenItem(levelClass->congratsAttach, true);
    BonusLevelThingySequence* sequence = level->sequence.get();
    // The round is perfect when the clicked count reaches the total. A skip's forced count can
    // also meet this.
    const bool perfect = sequence && sequence->getTotalCount() <= sequence->getClickedCount();
    if (!perfect) {
        playSounds(levelClass->levelCompleteSounds);
        return;
    }
    if (!levelClass->perfectSound.empty())
        playSound(levelClass->perfectSound);
    fireAt(levelClass->perfectSplat, level->screenPoint(kMessageX, kMessageY));
    // There is one pop per clicked thingy.
    popsLeft = sequence->getClickedCount();
}

void BonusLevel::BonusLevelStatusState::update(float dt)
{
    BonusLevel* level = getOwner();
    BonusLevelClass* levelClass = level->getDataClass();
    timer += dt;
    // The state leaves only when all pops are done and all flights have landed. Since pop resets
    // the timer, statusTime also counts from the last pop.
    if (popsLeft <= 0 && flights.empty() && timer > levelClass->statusTime) {
        level->changeState(level->fadeOutState.get());
        return;
    }
    for (auto it = flights.begin(); it != flights.end();) {
        // A flight whose update returns true is dropped from the list.
        if ((*it)->update(dt))
            it = flights.erase(it);
        else
            ++it;
    }
    // The gold images keep spinning until the state is entered again, which clears them.
    for (const RefPtr<engine::Component>& image : goldImages)
        image->setRotation(image->getRotation() + kGoldSpin * dt);
    // Each pop resets the timer, so pops are spaced by flipOutPeriod.
    if (popsLeft >= 1 && timer > levelClass->flipOutPeriod)
        pop();
}

void BonusLevel::BonusLevelStatusState::pop()
{
    BonusLevel* level = getOwner();
    BonusLevelClass* levelClass = level->getDataClass();
    --popsLeft;
    // If the pot item is missing, the pops come from (0, 0).
    const engine::Vector2<float> potAt = absolutePosition(level->findScreenItem(level->getPotAttachName()));
    fireAt(levelClass->popFromPotScoreEvent, potAt);

    RefPtr<engine::Container> thingy = new engine::Container("Perfect Bonus Thingy");
    if (IVornhelmApp* app = getVornhelmApp())
        if (!levelClass->popFromPotUnderFx.empty())
            app->spawnEffect(levelClass->popFromPotUnderFx, thingy.get());
    RefPtr<ThemedImage> gold = new ThemedImage(levelClass->goldThingyImg);
    gold->setScale(kGoldScale);
    thingy->addChild(gold.get());
    goldImages.push_back(gold.get());

    // A flight's target lies in the frame of the layer it flies in.
    const engine::Vector2<float> coinsAt = absolutePosition(coinsLayer());
    // Sides alternate, starting with -kPopSideDistance. Subtracting coinsAt converts the
    // pot-relative target into the coins layer's frame.
    const engine::Vector2<float> target(potAt.x + (sideFlag ? kPopSideDistance : -kPopSideDistance) - coinsAt.x,
                                        potAt.y + kPopRise - coinsAt.y);
    sideFlag = !sideFlag;
    // The speed is kPopSpeedBase plus a fraction of kPopSpeedRange, where the fraction is
    // engine::rand() over 32767.
    const float speed = static_cast<float>(engine::rand()) / 32767.0f * kPopSpeedRange + kPopSpeedBase;
    flights.push_back(new CoinFlip(thingy.get(), 1, nullptr, speed, potAt, target, kGoldEndScale));

    timer = 0.0f;
    if (BonusLevelThingySequence* sequence = level->sequence.get()) {
        // The shown clicked count drops by one per pop. clickedResult is not affected.
        sequence->setClickedCount(sequence->getClickedCount() - 1);
        sequence->refreshClickedText();
    }
}

void BonusLevel::BonusLevelStatusState::exit()
{
    BonusLevel* level = getOwner();
    // Only the fail item is hidden here; the congratulations item stays until the done state.
    level->showScreenItem(level->getDataClass()->failAttach, false);
}

// --- FadeOut ----------------------------------------------------------------------------------------

void BonusLevel::LevelFadeOutState::enter()
{
    BonusLevel* level = getOwner();
    stopMusic();
    // The state waits fadeTime while the level's stepFade brings the fade to 0 at that same rate.
    timer = level->getDataClass()->fadeTime;
    level->setBoardFadeTarget(0.0f);
}

void BonusLevel::LevelFadeOutState::update(float dt)
{
    timer -= dt;
    if (timer <= 0.0f) {
        BonusLevel* level = getOwner();
        level->changeState(level->doneState.get());
    }
}

// --- Done and SelfDestruct ----------------------------------------------------------------------------

void BonusLevel::BonusLevelDoneState::enter()
{
    BonusLevel* level = getOwner();
    level->showScreenItem(level->getDataClass()->congratsAttach, false);
    level->showScreenItem(level->getDataClass()->failAttach, false);
}

void BonusLevel::SelfDestructState::update(float /*dt*/)
{
    BonusLevel* level = getOwner();
    // endFadeNow clears selfReference, so later updates stop at this check.
    if (level->fade > 0.0f || !level->selfReference)
        return;
    // The last reference may go here: nothing of the level is touched after.
    level->endFadeNow();
}
