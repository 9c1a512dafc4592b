// The clipboard's text and the Ctrl key's state, for text fields.
// Back ends: SdlClipboard (real) and FakeClipboard (tests).
#pragma once

#include <string>

namespace plat {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // The clipboard's text (UTF-8), empty when it holds none.
    virtual std::string text() = 0;
    virtual bool setText(const std::string& text) = 0;
    // Whether either Ctrl key is held now.
    virtual bool isCtrlDown() = 0;
};

} // namespace plat
