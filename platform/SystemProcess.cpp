/*
 * Provides process services on Linux with SDL. The executable path comes from /proc. A
 * single-instance claim is held in a SingleInstance for the process's life. Message boxes fall
 * back to standard error and the optional sink when no box can be shown.
 */
#include "platform/SystemProcess.h"

#include "platform/SdlWindow.h"
#include "platform/UserDirs.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <limits.h>
#include <unistd.h>

namespace plat {

SystemProcess::SystemProcess() = default;
SystemProcess::~SystemProcess() = default;

std::string SystemProcess::executablePath() const
{
    char buffer[PATH_MAX];
    // readlink does not terminate the buffer, so one byte is kept spare and the returned length
    // builds the string; failure gives an empty path.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return std::string();
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

SystemProcess::Instance SystemProcess::claimSingleInstance(const std::string& product)
{
    // Once this process holds the claim, later calls answer First without touching the lock again.
    if (instance_) {
        return Instance::First;
    }
    UserDirs dirs(product);
    const std::string folder = dirs.runtimeDir();
    if (folder.empty()) {
        error_ = dirs.errorText();
        return Instance::Unchecked;
    }
    // The instance is kept only when this process is first; otherwise it is destroyed at the end
    // of this call, and error_ takes its text either way.
    auto instance = std::make_unique<SingleInstance>(folder, product);
    const Instance result = instance->claim();
    error_ = instance->errorText();
    if (result == Instance::First) {
        instance_ = std::move(instance);
    }
    return result;
}

bool SystemProcess::takeNotify()
{
    // False when no instance was ever claimed.
    return instance_ && instance_->takeNotify();
}

bool SystemProcess::isUnattended()
{
    const char* value = std::getenv(kUnattendedVariable);
    // A variable that is set but empty counts as attended.
    return value != nullptr && *value != '\0';
}

void SystemProcess::messageBox(const std::string& caption, const std::string& text)
{
    if (!isUnattended()) {
        SDL_Window* parent = parent_ != nullptr ? parent_->sdlWindow() : nullptr;
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), parent) == 0) {
            return;
        }
        // No display to show it on: the text must not be lost.
    }
    // Reached in unattended runs or when SDL could not show the box; only this path tells the
    // sink.
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (sink_) {
        sink_(caption, text);
    }
}

} // namespace plat
