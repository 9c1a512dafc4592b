// Records the engine's input and window signals as short lines ("keydown 65",
// "leftup 399,199", ...), in the order they were emitted.
#pragma once

#include "engine/Engine.h"
#include "engine/Mouse.h"
#include "engine/sigslot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace enginetest {

// Each slot appends exactly one line, so a test can compare whole sequences or look lines up with
// has and starting.
class SignalRecorder : public sigslot::HasSlots {
public:
    // Public so tests read or clear it directly; it grows until cleared.
    std::vector<std::string> lines;

    void connect(engine::Engine* engine)
    {
        // One slot per engine signal, twelve in all; mouse signals need connectMouse as well.
        engine->keyDownSignal.connect(this, &SignalRecorder::keyDown);
        engine->keyRepeatSignal.connect(this, &SignalRecorder::keyRepeat);
        engine->keyUpSignal.connect(this, &SignalRecorder::keyUp);
        engine->charSignal.connect(this, &SignalRecorder::typed);
        engine->leftDownSignal.connect(this, &SignalRecorder::leftDown);
        engine->leftUpSignal.connect(this, &SignalRecorder::leftUp);
        engine->rightDownSignal.connect(this, &SignalRecorder::rightDown);
        engine->rightUpSignal.connect(this, &SignalRecorder::rightUp);
        engine->mouseMoveSignal.connect(this, &SignalRecorder::moved);
        engine->wheelSignal.connect(this, &SignalRecorder::wheel);
        engine->displayChangeSignal.connect(this, &SignalRecorder::displayChanged);
        engine->maximiseSignal.connect(this, &SignalRecorder::maximised);
    }

    void connectMouse(engine::Mouse* mouse)
    {
        // Motion carries a relative change, so "motion" lines hold a delta, not a position.
        mouse->motionSignal.connect(this, &SignalRecorder::motion);
        mouse->buttonDownSignal.connect(this, &SignalRecorder::buttonDown);
        mouse->buttonUpSignal.connect(this, &SignalRecorder::buttonUp);
    }

    // Matches whole lines only: "keydown 6" does not find "keydown 65".
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // The recorded lines that start with the prefix.
    std::vector<std::string> starting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            // rfind from position 0 can only match at the start, making this a starts-with test;
            // an empty prefix matches every line.
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        }
        return out;
    }

private:
    // Formats as "x,y" with no space, e.g. "399,199".
    static std::string at(const engine::Vector2<int>& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

    void keyDown(int key) { lines.push_back("keydown " + std::to_string(key)); }
    // For example key 65 repeated 3 times gives "repeat 65 3".
    void keyRepeat(int key, int count) { lines.push_back("repeat " + std::to_string(key) + " " + std::to_string(count)); }
    void keyUp(int key) { lines.push_back("keyup " + std::to_string(key)); }
    // The character is appended raw, so a space or control character appears as is.
    void typed(char c) { lines.push_back(std::string("char ") + c); }
    void leftDown(const engine::Vector2<int>& p) { lines.push_back("leftdown " + at(p)); }
    void leftUp(const engine::Vector2<int>& p) { lines.push_back("leftup " + at(p)); }
    void rightDown(const engine::Vector2<int>& p) { lines.push_back("rightdown " + at(p)); }
    void rightUp(const engine::Vector2<int>& p) { lines.push_back("rightup " + at(p)); }
    void moved(const engine::Vector2<int>& p) { lines.push_back("move " + at(p)); }
    // For example "wheel 10,20 -120".
    void wheel(const engine::Vector2<int>& p, int delta) { lines.push_back("wheel " + at(p) + " " + std::to_string(delta)); }
    void displayChanged() { lines.push_back("displaychange"); }
    void maximised() { lines.push_back("maximise"); }
    void motion(const engine::Vector2<int>& d) { lines.push_back("motion " + at(d)); }
    void buttonDown(int index) { lines.push_back("button down " + std::to_string(index)); }
    void buttonUp(int index) { lines.push_back("button up " + std::to_string(index)); }
};

} // namespace enginetest
