/*
 * Holds the registered host in one file-local pointer, null until set.
 */
#include "resources/IEffectHost.h"

namespace {

IEffectHost* g_effectHost = nullptr;

} // namespace

IEffectHost* getEffectHost()
{
    return g_effectHost;
}

void setEffectHost(IEffectHost* host)
{
    g_effectHost = host;
}
