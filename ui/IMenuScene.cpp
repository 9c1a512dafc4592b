/*
 * Keeps the registered menu-scene host in one file-level pointer, which starts out null.
 */
#include "ui/IMenuScene.h"

namespace {

IMenuSceneHost* g_menuSceneHost = nullptr;

} // namespace

IMenuSceneHost* getMenuSceneHost()
{
    return g_menuSceneHost;
}

void setMenuSceneHost(IMenuSceneHost* host)
{
    g_menuSceneHost = host;
}
