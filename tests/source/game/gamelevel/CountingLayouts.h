// The three post-level screens as small test layouts in a temporary data
// folder that the engine reads its files from:
//
// - the time counter: the text "timestring" (font "fonts/f.xml") at (400,
//   300) and the group "stargrow" at (400, 200);
// - the jackpot counter: the text "jackpotstring" at (400, 300) and the
//   group "jackpotsplatattach" at (350, 250);
// - the coin meter: the group "meter" at (100, 300) holding the bar image
//   "countupbar" (50 wide), "barstart" at x 0, "barend" at x 500, the marker
//   rectangles "copper", "silver" and "gold" (20 high) and the groups
//   "activecopper", "activesilver" and "activegold"; the landing spot
//   "coinland" at (400, 100) and "stargrow" at (300, 200).
#pragma once

#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

#include <string>

namespace gameleveltest {

class CountingLayouts {
public:
    static constexpr float kBarLength = 500.0f;
    static constexpr float kBarImageWidth = 50.0f;

    explicit CountingLayouts(testsupport::HeadlessEngine& engine)
    {
        engine.setBaseDirectory(dir.file("data"));
        engine.setFilesOnly(true);
        std::string glyphs;
        for (int c = '0'; c <= '9'; ++c)
            glyphs += "<glyph char='" + std::to_string(c) + "' b='10'/>";
        glyphs += "<glyph char='58' b='10'/>";
        dir.write("data/fonts/f.xml",
                  "<glyphs><font image='fonts/f.png' height='12' spaceWidth='10'/>" + glyphs + "</glyphs>");
        dir.write("data/fonts/f.png", "image");
        engine.setImageSize("fonts/f.png", 110, 12);
        dir.write("data/images/bar.png", "image");
        engine.setImageSize("images/bar.png", static_cast<int>(kBarImageWidth), 10);
        dir.write("data/config/screens/postleveltimecounter.xml", R"xml(<screen name="time">
  <text name="timestring" font="fonts/f.xml" string="" x="400" y="300"/>
  <group name="stargrow" x="400" y="200"/>
</screen>)xml");
        dir.write("data/config/screens/postleveljackpotcounter.xml", R"xml(<screen name="jackpot">
  <text name="jackpotstring" font="fonts/f.xml" string="" x="400" y="300"/>
  <group name="jackpotsplatattach" x="350" y="250"/>
</screen>)xml");
        dir.write("data/config/screens/postlevelcoinmeter.xml", R"xml(<screen name="meter">
  <group name="meter" x="100" y="300">
    <image name="countupbar" file="images/bar.png" pivotPoint="upperleft" x="0" y="0"/>
    <group name="barstart" x="0" y="0"/>
    <group name="barend" x="500" y="0"/>
    <rect name="copper" bounds="0, 0, 10, 20" y="30"/>
    <rect name="silver" bounds="0, 0, 10, 20" y="30"/>
    <rect name="gold" bounds="0, 0, 10, 20" y="30"/>
    <group name="activecopper" x="0" y="-40"/>
    <group name="activesilver" x="165" y="-40"/>
    <group name="activegold" x="330" y="-40"/>
  </group>
  <group name="coinland" x="400" y="100"/>
  <group name="stargrow" x="300" y="200"/>
</screen>)xml");
    }

    testsupport::TempDir dir;
};

} // namespace gameleveltest
