/*
 * Keeps the registered title host in one global pointer, which is null until it is set.
 */
#include "source/game/ITitleHost.h"

namespace {

ITitleHost* g_host = nullptr;

} // namespace

ITitleHost* getTitleHost()
{
    return g_host;
}

void setTitleHost(ITitleHost* host)
{
    g_host = host;
}
