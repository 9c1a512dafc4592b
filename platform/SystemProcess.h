// The real process services: /proc for the executable, SingleInstance in the
// user's runtime folder, SDL's simple message box.
#pragma once

#include "platform/Process.h"

#include <functional>
#include <memory>

namespace plat {

class SdlWindow;

class SystemProcess : public Process {
public:
    static constexpr const char* kUnattendedVariable = "VH_UNATTENDED";

    SystemProcess();
    ~SystemProcess() override;

    std::string executablePath() const override;
    Instance claimSingleInstance(const std::string& product) override;
    bool takeNotify() override;
    void messageBox(const std::string& caption, const std::string& text) override;
    const std::string& errorText() const override { return error_; }

    // The box's parent window (none by default).
    void setMessageBoxParent(SdlWindow* window) { parent_ = window; }
    // Also told about every box of an unattended run (the log plugs in here).
    void setUnattendedSink(std::function<void(const std::string& caption, const std::string& text)> sink)
    {
        sink_ = std::move(sink);
    }
    static bool isUnattended();

private:
    std::unique_ptr<SingleInstance> instance_;
    SdlWindow* parent_ = nullptr;
    std::function<void(const std::string&, const std::string&)> sink_;
    std::string error_;
};

} // namespace plat
