// The choreography of the board program, shared by the program and its
// test: where the board and the meter are put, the frames at which the meter
// advances and the picture is held, and the lines the program logs. Time
// runs in fixed steps of 1/30 s per frame, so every picture is known in
// advance.
#pragma once

namespace boardapp {

constexpr float kStep = 1.0f / 30.0f;
constexpr unsigned kSeed = 20261213u;
constexpr const char* kBoard = "standard";
constexpr const char* kMeter = "std";
constexpr const char* kCursors = "std";
// The level the program plays its board on (a class of its own) and the
// level screen that puts the board and the meter where this file says.
constexpr const char* kLevel = "boardlevel";
constexpr const char* kLevelLayout = "config/screens/test/boardlevel.xml";

// The centre of pot (0, 0) in the window, and the board's pot spacing (the
// program checks it against the board's class).
constexpr int kBoardX = 220, kBoardY = 470;
constexpr int kSpacingX = 48, kSpacingY = 56;
// The board "standard": five columns of four pots under a feeder (row 4),
// the bottom pot of the middle column plugged.
constexpr int kColumns = 5;
constexpr int kFeederRow = 4;
constexpr int kPlugColumn = 2, kPlugRow = 0;

// The meter's upper left corner in the window, and its rank lamps in order
// (copper, silver, gold) relative to it (checked against the meter's class).
constexpr int kMeterX = 600, kMeterY = 190;
struct Lamp {
    int x, y;
};
constexpr Lamp kLamps[] = {{31, 228}, {31, 204}, {31, 180}, {31, 150}, {31, 128}, {31, 106},
                           {31, 84},  {31, 62},  {31, 50},  {31, 38},  {31, 26},  {31, 14}};
constexpr int kLampCount = 12;

// The meter advances once a frame from kFirstAdvance, kAdvances times: the
// three copper ranks and two silver ones light (far within the decay's
// grace).
constexpr int kFirstAdvance = 5;
constexpr int kAdvances = 5;

// The cell the test points at, hovers and turns with a right click.
constexpr int kTurnColumn = 1, kTurnRow = 1;

// Frames (steps taken) at which the picture is held: the board with the
// meter dark, then with its lamps lit (the test then points at the cell),
// then with the cell under the pointer (the test then right-clicks it),
// then with the cell turned a side (a side takes 1/6 s, five steps).
constexpr int kHolds[] = {3, 15, 18, 30};
constexpr int kHoldCount = 4;

// Every host pot holds a test cell of its class (the cells' own kinds come
// later); they turn, show their hover ring and ask the cursor manager for
// "overcell" themselves.
//
// Log lines (each followed by a line end): "READY" once the board is up and
// the first frame drawn; "POINTER <image>" whenever the cursor manager
// shows another cursor; "HOVER <column>,<row>" or "HOVER none" when the
// pointer comes to another pot or off the pots (after the cursor is chosen
// for it); "RING <column>,<row>" when the cell there takes the mouse-over;
// "CLICK <column>,<row> <left|right>" for a click on a pot, then
// "TURNS <n>" with the turns the level has counted.
//
// Hand-shake in the folder named by VH_E2E_OUT: at each hold the program
// stops time, saves its back surface as hold<k>_000.png once the held frame
// is drawn and writes ready<k> once it is presented (the picture stays until
// go<k>, whatever the pointer does); it goes on when go<k> exists and quits (0)
// when quit exists. It gives up with exit code 3 after two minutes, 4 when
// the game's data does not load, 5 when the board or the meter is not as the
// choreography expects.

// The column scene (the environment's VH_BOARD_SCENE is "column"): the
// board "column" of the game's data with real cells, built as the board
// scenario's column: the gold energiser "eup" (side 0) at (0, 0), a normal
// cell "14" at (0, 1), the gold energiser "edown" (side 3) at (0, 2), both of
// the unlock colour "red", under the feeder at (0, 3). The completed path goes to the game's unlock processor
// "default", which previews it, sends its sparkle along it, pays the cells
// and pops them; the feeder refills the column.
// Holds: the column settled (the test then left-clicks the middle cell,
// which turns it to "03"), then the column lit at frame 24; then the first
// frame in which the sparkle has reached the middle cell's centre (logged
// "SPARKLE 0,1"); then the first frame in which the processor is gone and
// the feeder has filled the column again with idle cells (logged
// "REFILLED", then "COINS <n>" for the coins the level threw to the HUD
// and "TALLIES <n>" for the tally events fired). Every path the energy cells
// hand the level is logged "PATH <segments>", every pop sound
// played "POPSOUND <name>".
constexpr const char* kSceneVariable = "VH_BOARD_SCENE";
constexpr const char* kColumnScene = "column";
constexpr const char* kColumnBoard = "column";
constexpr int kColumnMiddleRow = 1;
constexpr int kColumnHolds[] = {6, 24};
constexpr int kColumnHoldCount = 4;

// The spinner scene (VH_BOARD_SCENE "spinner"): the board "column" with real
// cells, the game's "spinner" at (0, 1) between two normal "03" cells. It
// turns by itself from its first frame. Holds: two while it turns (the test
// then left-clicks it, which stops it after the click's turn), then two a
// second apart while it stands still (its pause lasts five seconds). At each
// hold the program logs "SPINNER <orientation> <turning|still>".
constexpr const char* kSpinnerScene = "spinner";
constexpr int kSpinnerRow = 1;
constexpr int kSpinnerHolds[] = {6, 12, 40, 70};
constexpr int kSpinnerHoldCount = 4;

} // namespace boardapp
