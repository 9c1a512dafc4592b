#include "tests/e2e/HoldFiles.h"

#include "engine/Component.h"
#include "engine/DrawContext.h"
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

bool HoldFiles::isRequested() const
{
    return has("hold" + std::to_string(hold_));
}

void HoldFiles::hold()
{
    holding_ = true;
    saved_ = false;
}

bool HoldFiles::letGo()
{
    if (!holding_)
        return true;
    if (!saved_ || !has("go" + std::to_string(hold_)))
        return false;
    holding_ = false;
    ++hold_;
    return true;
}

void HoldFiles::drawFrame(engine::Engine* engine, engine::DrawContext* context, engine::Component* root)
{
    context->pushState();
    context->getState().color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    context->clear();
    context->popState();
    if (root)
        root->drawContent(context);
    if (!holding_ || saved_)
        return;
    // The held picture is in the back surface now, and stays the same in
    // every frame until go<k>.
    const std::string hold = std::to_string(hold_);
    engine->saveScreenshot(folder_ + "/hold" + hold + "_");
    touch("ready" + hold);
    saved_ = true;
}
