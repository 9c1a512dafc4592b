#include "source/game/IVornhelmGameMgr.h"

#include "source/game/IVornhelmTooltip.h"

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

void releaseTooltipFocus(ITooltipFocus* focus, IVornhelmTooltip* held)
{
    if (held) {
        // Dismissing lets the focus forget the tooltip, which may drop the
        // focus's last reference to it.
        RefPtr<IVornhelmTooltip> keep(held);
        held->dismiss();
    }
    if (g_manager)
        g_manager->forgetTooltipFocus(focus);
}
