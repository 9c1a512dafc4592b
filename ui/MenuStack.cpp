/*
 * Keeps three vectors of screens plus stackOf_, which maps each screen to the vector holding it.
 * push and remove keep the vectors and the map in step and both end in refresh. refresh decides
 * which single screen is interactive, switches the darkening layers, sets exclusive input and
 * emits menuOpenChanged. The scene is looked up through the registered host on every call. Without
 * a host the stacks still change, but no layer, darkening or input is touched.
 */
#include "ui/MenuStack.h"

#include "engine/Container.h"
#include "ui/IMenuScene.h"

#include <algorithm>

MenuStack::MenuStack(const std::string& menuLayer, const std::string& underMenuLayer,
                     const std::string& darkenLayer, const std::string& popupLayer,
                     const std::string& popupDarkenLayer)
    : menuLayer_(menuLayer), underMenuLayer_(underMenuLayer), darkenLayer_(darkenLayer),
      popupDarkenLayer_(popupDarkenLayer), popupLayer_(popupLayer)
{
}

MenuStack::~MenuStack() = default;

IMenuScene* MenuStack::scene()
{
    IMenuSceneHost* host = getMenuSceneHost();
    return host ? host->getMenuScene() : nullptr;
}

MenuStack::ScreenList& MenuStack::stackFor(bool under, bool popup)
{
    // under is checked before popup, so a screen pushed with both flags goes on the under-menus.
    if (under)
        return underMenus_;
    return popup ? popups_ : menus_;
}

const std::string& MenuStack::getLayerName(bool popup, bool under) const
{
    if (popup)
        return popupLayer_;
    return under ? underMenuLayer_ : menuLayer_;
}

bool MenuStack::push(GenericScreen* screen, bool under, bool popup, bool newLayer)
{
    // This reference keeps the screen alive while takeOutToMove erases it from its old stack.
    RefPtr<GenericScreen> hold(screen);
    ScreenList& stack = stackFor(under, popup);
    // A screen already on top of the target returns at once, with no show or refresh.
    if (!takeOutToMove(screen, stack))
        return true;
    // The old top is hidden before the new screen joins the stack.
    if (!stack.empty())
        stack.back()->hide(true);
    stackOf_[screen] = &stack;
    stack.push_back(hold);

    // The screen leaves its parent first. With no scene, or a layer that is not a Container, it is
    // left without a parent.
    if (engine::Container* parent = screen->getParent())
        parent->removeChild(screen);
    if (IMenuScene* gameScene = scene()) {
        if (auto* layer = dynamic_cast<engine::Container*>(gameScene->layerNamed(getLayerName(popup, under))))
            layer->addChild(screen);
    }
    screen->show();
    screen->setModal(true, newLayer, false, false);
    refresh();
    return true;
}

bool MenuStack::takeOutToMove(GenericScreen* screen, ScreenList& target)
{
    auto found = stackOf_.find(screen);
    if (found == stackOf_.end())
        return true;
    ScreenList& stack = *found->second;
    if (&stack == &target && !stack.empty() && stack.back() == screen)
        return false;
    auto at = std::find(stack.begin(), stack.end(), screen);
    const bool wasTop = at + 1 == stack.end();
    if (at != stack.end())
        stack.erase(at);
    stackOf_.erase(found);
    // The screen below shows again, unless the screen goes back on top of it.
    if (wasTop && !stack.empty() && &stack != &target)
        stack.back()->show();
    return true;
}

bool MenuStack::remove(GenericScreen* screen)
{
    auto found = stackOf_.find(screen);
    if (found == stackOf_.end())
        return false;
    ScreenList& stack = *found->second;
    auto at = std::find(stack.begin(), stack.end(), screen);
    if (at == stack.end())
        return false;
    // Keeps the screen alive through the erase, the signal and hide.
    RefPtr<GenericScreen> hold(screen);
    const bool wasTop = at + 1 == stack.end();
    stack.erase(at);
    if (wasTop && !stack.empty())
        stack.back()->show();
    refresh();
    // Emitted after refresh but before the stackOf_ entry goes, so handlers still see
    // contains(screen) as true.
    screenRemoved.emit(screen);
    stackOf_.erase(screen);
    screen->hide(false);
    return true;
}

void MenuStack::refresh()
{
    // Every screen is switched off first, so at most one ends up interactive.
    for (ScreenList* stack : {&popups_, &menus_, &underMenus_})
        for (const RefPtr<GenericScreen>& screen : *stack)
            screen->setInteractive(false);
    // While inactive, darkening, noneOpen_ and the signal are left as they were.
    if (!active_)
        return;

    if (!popups_.empty())
        popups_.back()->setInteractive(true);
    else if (!menus_.empty())
        menus_.back()->setInteractive(true);
    else if (!underMenus_.empty())
        underMenus_.back()->setInteractive(true);

    const bool popupDarken = !popups_.empty();
    // Menu darkening is on only when menus sit over under-menus and no pop-up is open. One
    // under-menu plus one menu turns it on; adding a pop-up turns it off and turns pop-up
    // darkening on.
    const bool menuDarken = popups_.empty() && !menus_.empty() && !underMenus_.empty();
    const bool wasNoneOpen = noneOpen_;
    noneOpen_ = popups_.empty() && menus_.empty() && underMenus_.empty();

    IMenuScene* gameScene = scene();
    // An empty name would mean the scene's default darkening: a stack
    // without a darkening layer darkens nothing.
    if (gameScene && !darkenLayer_.empty())
        gameScene->darken(menuDarken, darkenLayer_);
    if (gameScene && !popupDarkenLayer_.empty())
        gameScene->darken(popupDarken, popupDarkenLayer_);
    // Emits true when the first screen opens and false when the last one closes.
    if (noneOpen_ != wasNoneOpen)
        menuOpenChanged.emit(!noneOpen_);
    if (gameScene)
        gameScene->setInputExclusive(popupDarken);
}

void MenuStack::checkRegion()
{
    bool wanted = true;
    if (!region_.empty()) {
        IMenuScene* gameScene = scene();
        // The distance must be exactly 0, so a camera still moving toward the region leaves the
        // stack inactive.
        wanted = gameScene && gameScene->regionDistance(region_) == 0.0f;
    }
    if (wanted != active_)
        setActive(wanted);
}

void MenuStack::setActive(bool active)
{
    active_ = active;
    refresh();
    IMenuScene* gameScene = scene();
    if (!gameScene)
        return;
    for (const std::string* name : {&menuLayer_, &underMenuLayer_, &popupLayer_}) {
        // layerNamed is fatal for a name the scene's class lacks, so undeclared and empty names
        // are skipped.
        if (name->empty() || !gameScene->declaresLayer(*name))
            continue;
        if (engine::Component* layer = gameScene->layerNamed(*name))
            layer->setInteractive(active);
    }
}
