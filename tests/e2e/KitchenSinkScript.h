// What the kitchen-sink program and its test agree on: where the layout puts
// the widgets the test works (they are checked by the program at start), the
// lines the program logs, and the files of the hand-shake. Time runs in fixed
// steps of 1/30 s per frame, and stops while a picture is held.
#pragma once

namespace kitchensink {

constexpr float kStep = 1.0f / 30.0f;
constexpr unsigned kSeed = 20260214u;
constexpr const char* kLayout = "config/screens/test/kitchensink.xml";

// Window coordinates of the widgets the test works, and their sizes.
constexpr int kPlayX = 40, kPlayY = 96, kPlayWidth = 160, kPlayHeight = 40;      // image button "play"
constexpr int kSoundX = 40, kSoundY = 192, kSoundSize = 32;                       // check box "sound"
constexpr int kFieldX = 330, kFieldY = 92, kFieldWidth = 240, kFieldHeight = 36;  // edit box "player"
// A place over nothing that answers the mouse.
constexpr int kRestX = 310, kRestY = 30;

// Log lines (each followed by a line end): "ACTION <name>" for every action
// of the layout, "HOVER <name>" when a button starts to be hovered, "TEXT
// <text>" after every change of the edit box, "CHECK on" or "CHECK off" after
// the check box's click, "READY" once the layout is up.
//
// Hand-shake in the folder named by VH_E2E_OUT: the test writes hold<k>; the
// program stops time, saves its back surface as hold<k>_000.png once the
// held frame is drawn and writes ready<k> once it is presented (the picture
// stays until go<k>, whatever the pointer does); it goes on when go<k>
// exists and quits (0) when quit exists. It gives up with exit code 3 after
// two minutes, 4 when the layout does not load, 5 when a widget is not where
// it belongs.

} // namespace kitchensink
