// The middles of the buttons the game's window tests and its benchmark click,
// on the game's own 800x600 layouts. Header-only, no dependencies.
#pragma once

namespace testsupport {

struct Point {
    int x;
    int y;
};

// The title's "Story" and "Leave" (config/screens/menus/mainmenu.xml) and the
// quit question's "Leave" (quitconfirm.xml).
constexpr Point kStory{400, 252};
constexpr Point kLeave{400, 502};
constexpr Point kQuitYes{310, 346};
// The game journal's "Next", and "Close" in its place on the last page
// (config/screens/journal.xml).
constexpr Point kJournalNext{570, 504};
// The one button of the panels: the chapters' intro and outro, the hero-mode
// notice, the coin meter, the post-level panel and the bonus round's intro and
// after-round panels (config/screens/chapters/*.xml, heromodeunlocked.xml,
// postlevelcoinmeter.xml, levelcomplete/levelcomplete.xml, bonus/*.xml).
constexpr Point kPanelButton{400, 372};
// The world map's "ok" (config/screens/map/std.xml).
constexpr Point kMapOk{400, 550};

} // namespace testsupport
