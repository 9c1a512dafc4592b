// The program's own process: its executable, the single-instance rule with
// the notify that raises the first copy, and message boxes.
// Back ends: SystemProcess (real) and FakeProcess (tests).
#pragma once

#include "platform/SingleInstance.h"

#include <string>

namespace plat {

class Process {
public:
    using Instance = SingleInstance::Result;

    virtual ~Process() = default;

    // The absolute path of the running executable.
    virtual std::string executablePath() const = 0;
    // Claims the product's single-instance lock. AlreadyRunning: another copy
    // runs and has been notified; the caller exits with 0 before any window.
    virtual Instance claimSingleInstance(const std::string& product) = 0;
    // True when another copy asked this one to restore and raise its window
    // since the last call (several requests count as one). Never blocks.
    virtual bool takeNotify() = 0;
    // Shows a modal box with an OK button and returns when it is closed. With
    // VH_UNATTENDED set it writes caption and text to stderr and returns at once.
    virtual void messageBox(const std::string& caption, const std::string& text) = 0;
    virtual const std::string& errorText() const = 0;
};

} // namespace plat
