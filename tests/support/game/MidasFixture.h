// The commenting character's smallest test set-up, for HUD fixtures (the HUD
// always makes him) and for his own tests.
//
// The layout: the visual groups "midasanim" and "midasimage" at (0, 0), and
// the quote group "quote" holding the bubble's group "midasquotebubbleattach"
// and the texts "quotetext" (the default) and "othertext", in the test font
// "fonts/f.xml" (each printable character 10 pixels wide). The theme's bubble pieces: caps
// 6 wide, a filler 10 wide, all 20 high.
#pragma once

#include "engine/RefPtr.h"
#include "resources/Theme.h"
#include "source/data/MidasDudeClass.h"
#include "tests/support/TestSurface.h"

#include <string>

namespace testsupport {

inline const char* midasLayout()
{
    return R"xml(<screen name="midas" screenSize="800, 600">
  <group name="midasanim" x="0" y="0"/>
  <group name="midasimage" x="0" y="0"/>
  <group name="quote" x="-20" y="-60">
    <group name="midasquotebubbleattach" x="0" y="0"/>
    <text name="quotetext" string="" font="fonts/f.xml"/>
    <text name="othertext" string="" font="fonts/f.xml"/>
  </group>
</screen>)xml";
}

inline void addQuoteBubblePieces(Theme& theme)
{
    theme.addSurface("quotebubbleleft", new TestSurface(6, 20));
    theme.addSurface("quotebubbleright", new TestSurface(6, 20));
    theme.addSurface("quotebubblefiller", new TestSurface(10, 20));
}

// A class over the layout at that path (relative to the data folder), with
// the state "__base" that shows and says nothing.
inline void fillMidasClass(MidasDudeClass& c, const std::string& layoutPath)
{
    c.quoteLayout = layoutPath;
    c.layoutQuoteGroupName = "quote";
    c.layoutDefaultQuoteTextAttach = "quotetext";
    c.midasAnimAttach = "midasanim";
    c.midasImageAttach = "midasimage";
    c.visualLayoutElements = {"midasanim", "midasimage"};
    c.states["__base"] = new MidasDudeStateClass;
}

} // namespace testsupport
