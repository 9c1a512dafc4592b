// A clipboard in memory, with a Ctrl state the test sets.
#pragma once

#include "platform/Clipboard.h"

namespace plat {

class FakeClipboard : public Clipboard {
public:
    std::string text() override { return text_; }
    bool setText(const std::string& text) override
    {
        text_ = text;
        return true;
    }
    bool isCtrlDown() override { return ctrl_; }

    void setCtrlDown(bool down) { ctrl_ = down; }

private:
    std::string text_;
    bool ctrl_ = false;
};

} // namespace plat
