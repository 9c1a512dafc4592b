// The clipboard over SDL2 (needs the video subsystem, which it holds).
#pragma once

#include "platform/Clipboard.h"

namespace plat {

class SdlClipboard : public Clipboard {
public:
    SdlClipboard();
    ~SdlClipboard() override;
    SdlClipboard(const SdlClipboard&) = delete;
    SdlClipboard& operator=(const SdlClipboard&) = delete;

    std::string text() override;
    bool setText(const std::string& text) override;
    bool isCtrlDown() override;

private:
    bool videoReady_ = false;
};

} // namespace plat
