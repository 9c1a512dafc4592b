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

} // namespace

bool VornhelmGameMgr::showTooltipsAt(const std::string& trigger, const engine::Vector2<float>& position)
{
    if (!dataClass || !dataClass->tooltipsAllowed)
        return false;
    SlashPairs pairs;
    splitSlashPairList(pairs, trigger);
    bool queued = false;
    for (const auto& [key, placement] : pairs)
        queued = queueTooltipAt(key, placement, position) || queued;
    return queued;
}

bool VornhelmGameMgr::showTooltipsFor(const std::string& trigger, ITooltipFocus* focus)
{
    if (!dataClass || !dataClass->tooltipsAllowed || !focus)
        return false;
    SlashPairs pairs;
    splitSlashPairList(pairs, trigger);
    bool queued = false;
    for (const auto& [key, placement] : pairs)
        queued = queueTooltipFor(key, placement, focus) || queued;
    return queued;
}

bool VornhelmGameMgr::queueTooltipAt(const std::string& key, const std::string& placement,
                                     const engine::Vector2<float>& position)
{
    if (!isTooltipAllowed(key))
        return false;
    RefPtr<VornhelmTooltip> tooltip = instantiateClassRefAs<VornhelmTooltip>(key);
    if (!tooltip)
        return false;
    tooltip->setAnchor(position);
    tooltip->setPlacement(placement);
    tooltipQueue.push_back(tooltip);
    tooltipCount = static_cast<int>(tooltipQueue.size());
    return true;
}

bool VornhelmGameMgr::queueTooltipFor(const std::string& key, const std::string& placement, ITooltipFocus* focus)
{
    if (!focus || !isTooltipAllowed(key))
        return false;
    RefPtr<VornhelmTooltip> tooltip = instantiateClassRefAs<VornhelmTooltip>(key);
    if (!tooltip)
        return false;
    tooltip->setFocus(focus);
    tooltip->setPlacement(placement);
    focus->setTooltip(tooltip.get());
    tooltipQueue.push_back(tooltip);
    tooltipCount = static_cast<int>(tooltipQueue.size());
    return true;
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

    if (!shownTooltip && (!chapter || chapter->canShowTooltips())) {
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
                // It could not show: it holds nothing and goes.
                shownTooltip = nullptr;
            }
        }
        tooltipCount = static_cast<int>(tooltipQueue.size());
    }

    if (changing) {
        GameState* state = getCurrentState();
        if (state && state->isPauseState())
            releasePause(changeHolder);
    }
}
