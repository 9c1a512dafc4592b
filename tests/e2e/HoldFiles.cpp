#include "tests/e2e/HoldFiles.h"

#include "engine/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

HoldFiles::HoldFiles()
{
    const char* out = std::getenv("VH_E2E_OUT");
    folder_ = out ? out : ".";
}

bool HoldFiles::has(const std::string& name) const
{
    struct stat info;
    return stat((folder_ + "/" + name).c_str(), &info) == 0;
}

void HoldFiles::touch(const std::string& name) const
{
    if (std::FILE* f = std::fopen((folder_ + "/" + name).c_str(), "w"))
        std::fclose(f);
}

void HoldFiles::saveHeld(engine::Engine* engine, int k) const
{
    const std::string hold = std::to_string(k);
    engine->saveScreenshot(folder_ + "/hold" + hold + "_");
    touch("ready" + hold);
}
