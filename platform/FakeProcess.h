// Process services for tests: a scripted single-instance answer, notifies
// queued by the test, and message boxes recorded instead of shown.
#pragma once

#include "platform/Process.h"

#include <utility>
#include <vector>

namespace plat {

class FakeProcess : public Process {
public:
    std::string executablePath() const override { return executable_; }
    Instance claimSingleInstance(const std::string& product) override;
    bool takeNotify() override;
    void messageBox(const std::string& caption, const std::string& text) override;
    const std::string& errorText() const override { return error_; }

    void setExecutablePath(std::string path) { executable_ = std::move(path); }
    void setInstanceResult(Instance result) { result_ = result; }
    void notify() { ++notifies_; }
    const std::string& claimedProduct() const { return product_; }
    const std::vector<std::pair<std::string, std::string>>& boxes() const { return boxes_; }

private:
    std::string executable_ = "/opt/game/game";
    Instance result_ = Instance::First;
    std::string product_;
    int notifies_ = 0;
    std::vector<std::pair<std::string, std::string>> boxes_;
    std::string error_;
};

} // namespace plat
