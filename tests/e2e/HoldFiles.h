// The program's side of the hold hand-shake of the end-to-end tests (the
// test's side is tests/support/HeldWindowProgram.h): the output folder named
// by VH_E2E_OUT ("." without it), the files the test writes there, the state
// of the holds (0 first), the messages the test sends, and the frames the program draws, of which the
// first of each hold is saved and then kept on the screen until the hold ends.
#pragma once

#include <string>

namespace engine {
class Component;
class DrawContext;
class Engine;
}

class HoldFiles {
public:
    HoldFiles();

    const std::string& folder() const { return folder_; }
    // Whether the file exists in the output folder.
    bool has(const std::string& name) const;
    void touch(const std::string& name) const;
    // A message the test wrote (HeldWindowProgram::send): when the file
    // exists, its text and the file goes; false without it.
    bool take(const std::string& name, std::string& text) const;

    // The hold the program is at or comes to next.
    int current() const { return hold_; }
    bool isHolding() const { return holding_; }
    // Whether the test asks for the current hold (hold<k> exists).
    bool isRequested() const;
    // Stops time for the current hold.
    void hold();
    // While holding: once ready<k> is written and go<k> exists, time goes
    // on towards the next hold. False while the hold lasts.
    bool letGo();
    // Draws the root over black; the first frame of a hold is then saved as
    // hold<k>_000.png. The frames after it leave the back surface as it is,
    // so the held picture stays on the screen whatever the program takes in
    // meanwhile (pointer moves, keys), and the first of them writes ready<k>:
    // by then the engine has presented the held picture.
    void drawFrame(engine::Engine* engine, engine::DrawContext* context, engine::Component* root);

private:
    std::string folder_;
    int hold_ = 0;
    bool holding_ = false;
    bool saved_ = false;
    bool announced_ = false;  // ready<k> written
};
