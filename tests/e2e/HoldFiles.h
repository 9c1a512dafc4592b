// The program's side of the hold hand-shake of the end-to-end tests (the
// test's side is tests/support/HeldWindowProgram.h): the output folder named
// by VH_E2E_OUT ("." without it), the files the test writes there, and the
// held picture the program saves.
#pragma once

#include <string>

namespace engine {
class Engine;
}

class HoldFiles {
public:
    HoldFiles();

    const std::string& folder() const { return folder_; }
    // Whether the file exists in the output folder.
    bool has(const std::string& name) const;
    void touch(const std::string& name) const;
    // Saves the back surface as hold<k>_000.png, then writes ready<k>.
    void saveHeld(engine::Engine* engine, int k) const;

private:
    std::string folder_;
};
