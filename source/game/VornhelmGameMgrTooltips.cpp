// The game manager's tooltip queue: tooltips asked for by name wait in turn,
// one shows at a time while the camera rests on the land, and the one shown
// holds the pause.
#include "source/game/VornhelmGameMgr.h"

#include "engine/StringUtil.h"
#include "source/data/DataAccess.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/VornhelmToolTip.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/game/users/VornhelmUserData.h"
#include "source/tools/VornhelmScene.h"

#include <utility>
#include <vector>

namespace {

constexpr const char* kLandRegion = "land";
constexpr const char* kTooltipLayer = "tooltip";
// The camera counts as resting on the land this close to it.
constexpr float kRestingDistance = 0.01f;

using SlashPairs = std::vector<std::pair<std::string, std::string>>;

// The tooltip's class name, lower-cased.
std::string tooltipName(const VornhelmTooltip* tooltip)
{
    return tooltip && tooltip->dataClass ? tooltip->dataClass->name : std::string();
}

// A trigger names a tooltip by the part before its first "/".
bool tooltipNamesMatch(const VornhelmTooltip* tooltip, const std::string& trigger)
{
    const std::string key = toLowerCopy(splitAtSlashPair(trigger).first);
    return !key.empty() && key == toLowerCopy(tooltipName(tooltip));
}

// Each (key, placement) pair of the trigger through queue; true when one
// was queued. Nothing while the class has tooltips off.
template <class Queue>
bool queueEach(const VornhelmGameMgrClass* managerClass, const std::string& trigger, Queue queue)
{
    if (!managerClass || !managerClass->tooltipsAllowed)
        return false;
    SlashPairs pairs;
    splitSlashPairList(pairs, trigger);
    bool queued = false;
    for (const auto& [key, placement] : pairs)
        queued = queue(key, placement) || queued;
    return queued;
}

// A tooltip of the key, when it is allowed, placed by place and appended to
// the manager's queue; true when queued.
template <class Place>
bool queueTooltip(VornhelmGameMgr& manager, const std::string& key, const std::string& placement, Place place)
{
    if (!manager.isTooltipAllowed(key))
        return false;
    RefPtr<VornhelmTooltip> tooltip = instantiateClassRefAs<VornhelmTooltip>(key);
    if (!tooltip)
        return false;
    tooltip->setPlacement(placement);
    place(*tooltip);
    manager.tooltipQueue.push_back(tooltip);
    manager.tooltipCount = static_cast<int>(manager.tooltipQueue.size());
    return true;
}

// A dialog stands over the game (the quit or end-game question): an overlay
// that is no pause.
bool dialogUp(VornhelmGameMgr::GameState* state)
{
    return state && !state->isPauseState() && dynamic_cast<VornhelmGameMgr::OverlayState*>(state);
}

} // namespace

bool VornhelmGameMgr::showTooltipsAt(const std::string& trigger, const engine::Vector2<float>& position)
{
    return queueEach(dataClass, trigger, [this, &position](const std::string& key, const std::string& placement) {
        return queueTooltipAt(key, placement, position);
    });
}

bool VornhelmGameMgr::showTooltipsFor(const std::string& trigger, ITooltipFocus* focus)
{
    return focus && queueEach(dataClass, trigger, [this, focus](const std::string& key, const std::string& placement) {
        return queueTooltipFor(key, placement, focus);
    });
}

bool VornhelmGameMgr::queueTooltipAt(const std::string& key, const std::string& placement,
                                     const engine::Vector2<float>& position)
{
    return queueTooltip(*this, key, placement, [&position](VornhelmTooltip& tooltip) { tooltip.setAnchor(position); });
}

bool VornhelmGameMgr::queueTooltipFor(const std::string& key, const std::string& placement, ITooltipFocus* focus)
{
    return focus && queueTooltip(*this, key, placement, [focus](VornhelmTooltip& tooltip) {
               tooltip.setFocus(focus);
               focus->setTooltip(&tooltip);
           });
}

bool VornhelmGameMgr::isTooltipAllowed(const std::string& key)
{
    // The level's coins are in: it is about to end.
    if (hud && hud->getCoinGoal() > 0 && hud->getExpectedCoins() >= hud->getCoinGoal())
        return false;
    if (!dataClass || !dataClass->tooltipsAllowed)
        return false;
    IVornhelmApp* app = getVornhelmApp();
    if (VornhelmUserData* user = app ? app->getUserData() : nullptr)
        if (!user->shouldShowTooltip(key))
            return false;
    return !(chapter && chapter->isTooltipProhibited(key));
}

void VornhelmGameMgr::closeTooltips(const std::string& trigger)
{
    if (shownTooltip)
        closeTooltipIfNamed(shownTooltip.get(), trigger);
    for (const RefPtr<VornhelmTooltip>& tooltip : tooltipQueue)
        closeTooltipIfNamed(tooltip.get(), trigger);
}

bool VornhelmGameMgr::closeTooltipIfNamed(VornhelmTooltip* tooltip, const std::string& trigger)
{
    if (!tooltipNamesMatch(tooltip, trigger))
        return false;
    tooltip->dismiss();
    return true;
}

void VornhelmGameMgr::dismissAllTooltips()
{
    if (shownTooltip)
        shownTooltip->dismiss();
    for (const RefPtr<VornhelmTooltip>& tooltip : tooltipQueue)
        tooltip->dismiss();
}

void VornhelmGameMgr::forgetTooltipFocus(ITooltipFocus* focus)
{
    if (!focus)
        return;
    // A focus keeps one tooltip: a trigger of several keys leaves the earlier
    // ones pointing at it unheld. Each forgets the focus without telling it
    // (it is going), then closes; a queued one leaves the queue at the next
    // update.
    auto forget = [focus](VornhelmTooltip* tooltip) {
        if (!tooltip || tooltip->getFocus() != focus)
            return;
        tooltip->setFocus(nullptr);
        tooltip->dismiss();
    };
    forget(shownTooltip.get());
    for (const RefPtr<VornhelmTooltip>& tooltip : tooltipQueue)
        forget(tooltip.get());
}

void VornhelmGameMgr::updateTooltips(float seconds)
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    if (scene && scene->getRegionDistance(kLandRegion) > kRestingDistance)
        return;

    // Keeps the pause from ending between one tooltip and the next.
    bool changing = false;
    const void* changeHolder = &changing;

    if (shownTooltip && shownTooltip->update(seconds)) {
        holdPause(changeHolder);
        changing = true;
        releasePause(shownTooltip.get());
        shownTooltip = nullptr;
    }

    if (!shownTooltip && !dialogUp(getCurrentState()) && (!chapter || chapter->canShowTooltips())) {
        auto it = tooltipQueue.begin();
        while (!shownTooltip && it != tooltipQueue.end()) {
            const RefPtr<VornhelmTooltip> tooltip = *it;
            if (!isTooltipAllowed(tooltipName(tooltip.get())) || (tooltip->isClosing() && !tooltip->isShown())) {
                tooltip->dismiss();
                tooltip->update(0.0f);
                it = tooltipQueue.erase(it);
                continue;
            }
            ITooltipFocus* focus = tooltip->getFocus();
            if (focus && !focus->acceptsTooltip(tooltip.get())) {
                ++it;
                continue;
            }
            it = tooltipQueue.erase(it);
            shownTooltip = tooltip;
            if (scene)
                if (auto* layer = dynamic_cast<engine::Container*>(scene->getLayer(kTooltipLayer)))
                    if (engine::Component* item = tooltip->getSceneItem())
                        layer->addChild(item);
            if (tooltip->show() && !tooltip->update(0.0f)) {
                tooltip->markSeen();
                holdPause(tooltip.get());
            } else {
                // It could not show: it holds nothing and goes, with its item.
                if (engine::Component* item = tooltip->getSceneItem())
                    if (engine::Container* parent = item->getParent())
                        parent->removeChild(item);
                shownTooltip = nullptr;
            }
        }
        tooltipCount = static_cast<int>(tooltipQueue.size());
    }

    if (changing)
        releasePause(changeHolder);
}
