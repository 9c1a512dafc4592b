// What the menus program and its test agree on: the places of the widgets the
// test works, the lines the program logs and the files of the hand-shake.
// Time runs in fixed steps of 1/30 s per frame and stops while a picture is
// held.
#pragma once

namespace menus {

constexpr float kStep = 1.0f / 30.0f;
constexpr unsigned kSeed = 20261213u;
// The menu under the pop-ups: the kitchen-sink layout with the starter theme.
constexpr const char* kMenuLayout = "config/screens/test/kitchensink.xml";
// The score added in the first run.
constexpr const char* kNewName = "Ada";
constexpr int kNewScore = 12340;

// Window coordinates of the menu's image button "play", and of the score
// tablet (the timed table's pop-up).
constexpr int kPlayX = 40, kPlayY = 96, kPlayWidth = 160, kPlayHeight = 40;
constexpr int kTabletX = 180, kTabletY = 40, kTabletWidth = 440, kTabletHeight = 520;
// A place over nothing that answers the mouse, left of the tablet.
constexpr int kRestX = 10, kRestY = 580;

// Log lines (each followed by a line end):
//   "READY" once the data is loaded and the menu pushed on the land stack;
//   "SCORES <table>: <name> <score>, ..." for each table after its restore
//     and after every change;
//   "SHOWN <screen>" / "HIDDEN <screen>" when a screen ("menu", "timed")
//     comes to rest shown or hidden;
//   "ACTION <name>" for every action of the menu, "TABLE <name>" for the
//     table's;
//   "DARKENED" / "CLEAR" once the pop-up darkening has faded fully in / out.
//
// Requests, as files in the folder named by VH_E2E_OUT (each acted on once):
// "add" adds kNewName with kNewScore to the timed table; "open" pushes the
// timed table on the land stack as a pop-up. The table's "ok" (its button,
// Enter or Escape) takes it off again.
//
// Hand-shake as in the other programs (HeldWindowProgram.h): hold<k>,
// ready<k>, go<k>, quit. Exit codes: 3 after two minutes, 4 when the data
// does not load, 5 when a screen or table cannot be made.

} // namespace menus
