// What the menus program and its test agree on: the places of the widgets the
// test works, the lines the program logs and the files of the hand-shake.
// Time runs in fixed steps of 1/30 s per frame and stops while a picture is
// held.
#pragma once

namespace menus {

constexpr float kStep = 1.0f / 30.0f;
constexpr unsigned kSeed = 20261213u;
// The under-menu: the kitchen-sink layout with the starter theme. The menu
// over it: the player choice of the game's data.
constexpr const char* kMenuLayout = "config/screens/test/kitchensink.xml";
constexpr const char* kUsersLayout = "config/screens/users/select.xml";
// The names "new" adds, one a click, in this order (the list sorts them).
constexpr const char* kNewUsers[] = {"Morwen", "Bryn", "Alys"};
// The score added in the first run.
constexpr const char* kNewName = "Ada";
constexpr int kNewScore = 12340;

// Window coordinates of the player choice's buttons "new" and "delete" (each
// kButtonWidth x kButtonHeight), of its list's first row (rows kRowHeight
// apart), and of the score tablet (the timed table's pop-up).
constexpr int kNewX = 440, kNewY = 200, kDeleteX = 440, kDeleteY = 252;
constexpr int kButtonWidth = 160, kButtonHeight = 40;
constexpr int kListX = 198, kListY = 202, kListWidth = 212, kListHeight = 176;
constexpr int kTabletX = 180, kTabletY = 40, kTabletWidth = 440, kTabletHeight = 520;
// A place over nothing that answers the mouse, left of the tablet.
constexpr int kRestX = 10, kRestY = 580;

// Log lines (each followed by a line end):
//   "READY" once the data is loaded and the menu pushed on the land stack;
//   "SCORES <table>: <name> <score>, ..." for each table after its restore
//     and after every change;
//   "SHOWN <screen>" / "HIDDEN <screen>" when a screen ("menu", "users",
//     "timed") comes to rest shown or hidden;
//   "BUTTONS new:<on|off> delete:<on|off> select:<on|off>" when the player
//     choice comes to rest shown and after each change of the list (off: the
//     button is dimmed and takes no input);
//   "USERS: <name>, ..." after the store is opened and after each change;
//   "ACTIVE: <name>" with the store's "activeUser" value (empty when none)
//     after the store is opened and after each choice;
//   "ACTION <name>" for every action of the menus, "TABLE <name>" for the
//     table's;
//   "SOUND <name>" / "EFFECT <name>" for each sound played and effect
//     spawned through the application;
//   "HUD <mode>" when the debug display's mode changes;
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
