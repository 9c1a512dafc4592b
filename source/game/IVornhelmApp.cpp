#include "source/game/IVornhelmApp.h"

namespace {

IVornhelmApp* g_app = nullptr;

} // namespace

IVornhelmApp* getVornhelmApp()
{
    return g_app;
}

void setVornhelmApp(IVornhelmApp* app)
{
    g_app = app;
}
