#include "source/game/IVornhelmGameMgr.h"

namespace {

IVornhelmGameMgr* g_manager = nullptr;

} // namespace

IVornhelmGameMgr* getVornhelmGameMgr()
{
    return g_manager;
}

void setVornhelmGameMgr(IVornhelmGameMgr* manager)
{
    g_manager = manager;
}
