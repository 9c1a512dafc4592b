/*
 * Program side of the hold hand-shake, with every file kept in folder_. hold() starts a hold, and
 * drawFrame draws and saves its first frame. Later frames keep that picture and write ready<k>
 * once. letGo ends the hold only after both ready<k> and the test's go<k>, then moves on to the
 * next hold.
 */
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
    // Read once here, so the variable must be set before construction, as the tests do.
    folder_ = out ? out : ".";
}

bool HoldFiles::has(const std::string& name) const
{
    struct stat info;
    // Any path that stat succeeds on counts, whatever its type.
    return stat((folder_ + "/" + name).c_str(), &info) == 0;
}

void HoldFiles::touch(const std::string& name) const
{
    // Mode "w" creates the file or empties an existing one, and a failed open is ignored.
    if (std::FILE* f = std::fopen((folder_ + "/" + name).c_str(), "w"))
        std::fclose(f);
}

bool HoldFiles::take(const std::string& name, std::string& text) const
{
    const std::string path = folder_ + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    text.clear();
    char buffer[256];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    std::fclose(f);
    // Removing the file after the read means each message is taken at most once.
    std::remove(path.c_str());
    return true;
}

bool HoldFiles::isRequested() const
{
    return has("hold" + std::to_string(hold_));
}

void HoldFiles::hold()
{
    holding_ = true;
    saved_ = false;
    announced_ = false;
}

bool HoldFiles::letGo()
{
    if (!holding_)
        return true;
    // go<k> alone is not enough: a go0 written before ready0 keeps returning false until the frame
    // after the saved one.
    if (!announced_ || !has("go" + std::to_string(hold_)))
        return false;
    holding_ = false;
    // The next hold then watches hold1, ready1 and go1.
    ++hold_;
    return true;
}

void HoldFiles::drawFrame(engine::Engine* engine, engine::DrawContext* context, engine::Component* root)
{
    const std::string hold = std::to_string(hold_);
    if (holding_ && saved_) {
        // The back surface keeps the held picture, which the engine presented
        // at the end of the frame that saved it: the test may take the
        // window's screenshot now.
        if (!announced_)
            touch("ready" + hold);
        announced_ = true;
        return;
    }
    context->pushState();
    context->getState().color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    context->clear();
    context->popState();
    if (root)
        root->drawContent(context);
    if (!holding_)
        return;
    // Saved under the prefix hold<k>_ in the output folder, and only for the first frame of a
    // hold.
    engine->saveScreenshot(folder_ + "/hold" + hold + "_");
    saved_ = true;
}
