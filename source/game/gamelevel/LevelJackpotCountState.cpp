// The level's jackpot count state.
#include "source/game/gamelevel/LevelJackpotCountState.h"

#include "engine/Component.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"

void GameLevel::LevelJackpotCountState::enter()
{
    GameLevel* level = getOwner();
    // With no jackpot, phase 0 matches no case in update, so the chest stays shut and no event
    // fires.
    if (level->jackpotCount < 1) {
        phase = 0;
        timer = 100.0f;
        showLayout("", kEmptyCloseDelay, 0.0f, false, false, true);
        return;
    }
    // The number of events comes from the level class's jackpotBonus, not from jackpotCount, which
    // is only shown in the text.
    jackpotsToFire = level->getDataClass()->jackpotBonus;
    // Phase 0 keeps update idle until onFadedIn starts phase 1.
    timer = -1.0f;
    speed = 1.0f;
    phase = 0;
    showLayout(kLayout, kCloseDelay, kFadeIn, false, false, true);
    // Skipped when there is no screen or the layout has no such text.
    if (TextItem* text = screen ? screen->findTextItem("jackpotstring", false) : nullptr)
        text->setNumber(level->jackpotCount, "");
}

void GameLevel::LevelJackpotCountState::onFadedIn()
{
    // Phase 1 waits 1.2 s, scaled by speed, before the chest opens.
    timer = 1.2f;
    phase = 1;
    if (IVornhelmHud* hud = getOwner()->getHud())
        hud->popChestLock();
}

void GameLevel::LevelJackpotCountState::onAction(const std::string& /*action*/)
{
    // Any action, whatever its name, scales every later countdown by kHurry, so a 1.0 s wait
    // passes in 0.2 s.
    speed = kHurry;
}

engine::Component* GameLevel::LevelJackpotCountState::splatItem() const
{
    if (!screen)
        return nullptr;
    if (engine::Component* attach = screen->findComponent("jackpotsplatattach", false))
        return attach;
    return screen->findTextItem("jackpotstring", false);
}

void GameLevel::LevelJackpotCountState::update(float dt)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IVornhelmHud* hud = manager ? manager->getHud() : nullptr;
    // Without the HUD or the screen the phases stand still, but the base update below still runs.
    if (hud && screen) {
        // Takes dt times speed off the timer, so at speed 5 a frame costs 5 × dt; true once the
        // timer reaches zero.
        auto countDown = [&] {
            timer -= dt * speed;
            return timer <= 0.0f;
        };
        switch (phase) {
        case 1:
            if (countDown()) {
                phase = 2;
                hud->openChest();
            }
            break;
        case 2:
            // Without a chest there is nothing to wait for.
            if (hud->isChestOpen() || !hud->hasJackpotChest()) {
                phase = 3;
                timer = 1.0f;
            }
            break;
        case 3:
            if (countDown()) {
                phase = 4;
                timer = 0.5f;
            }
            break;
        case 4:
            if (countDown()) {
                // Further events follow 0.07 s apart: with jackpotBonus 3, events go off at 0,
                // 0.07 and 0.14 s, and then phase 5 starts its 1 s wait.
                timer = 0.07f;
                if (jackpotsToFire > 0) {
                    // The count drops even when no item is found, so a missing item skips events
                    // instead of stalling the phase.
                    --jackpotsToFire;
                    if (engine::Component* at = splatItem())
                        manager->fireEvents("jackpot", worldOffsetOf(at), 0, "");
                }
                // A jackpotBonus of zero or less fires nothing and moves straight on.
                if (jackpotsToFire < 1) {
                    phase = 5;
                    timer = 1.0f;
                }
            }
            break;
        case 5:
            if (countDown()) {
                if (engine::Component* at = splatItem()) {
                    const engine::Rect<float>& box = at->getBounds();
                    const engine::Vector2<float> corner = worldOffsetOf(at);
                    // The centre is the world offset plus the bounds' top-left plus half the size:
                    // offset (100,50) with bounds 0,0 and size 40×20 gives (120,60). The jackpot
                    // events use the bare offset.
                    const engine::Vector2<float> centre(corner.x + box.left + engine::rectWidth(box) / 2.0f,
                                                        corner.y + box.top + engine::rectHeight(box) / 2.0f);
                    manager->fireEvents("postjackpot", centre, 0, "");
                }
                phase = 6;
                timer = 1.0f;
            }
            break;
        case 6:
            if (countDown()) {
                // The huge timer keeps phase 6 from reaching zero again, and so from closing
                // twice.
                timer = 100000.0f;
                hud->dropChestLockPop();
                close();
            }
            break;
        default:
            break;
        }
    }
    LayoutState<GameLevel::LevelState>::update(dt);
}

void GameLevel::LevelJackpotCountState::onDone()
{
    // The level picks the next post-level state from this one.
    getOwner()->choosePostLevelState(this);
}
