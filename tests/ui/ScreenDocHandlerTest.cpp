// The screen layout document: the root's attributes, the detail rule, the
// grouping elements and their end tags, includes (both forms, nesting,
// cycles, refused paths), colours, scale forms, the shared lookups and the
// warning for unknown elements.
#include "engine/ClipPane.h"
#include "engine/Exception.h"
#include "engine/MasterDocHandler.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/CompositeContainer.h"
#include "ui/DetailSelector.h"
#include "ui/ScreenDocHandler.h"
#include "ui/Selector.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

using Documents = uitest::LayoutTest;

// Each search restarts one character past the last match, so overlapping matches count separately:
// "aaa" holds "aa" twice.
int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(Documents, TheRootSetsActionsScreenSizeAndAWorkingName)
{
    // The third argument holds attributes for the root element; the space after the comma in
    // screenSize '800, 600' is accepted.
    RefPtr<ScreenLayout> layout = load("<rect name='r'/>", nullptr,
                                       "defaultAction='ok' cancelAction='back' screenSize='800, 600' name='Menu'");
    EXPECT_EQ(layout->getDefaultAction(), "ok");
    EXPECT_EQ(layout->getCancelAction(), "back");
    EXPECT_EQ(layout->getScreenSize(), engine::Vector2<int>(800, 600));
    // The root's name='Menu' is expected to lose to the file name the layout was loaded from.
    EXPECT_EQ(layout->getName(), "screen.xml") << "a loaded layout is named after its file";
}

TEST_F(Documents, TheDetailRuleBuildsElementsWhoseDetailNamesTheLevel)
{
    // The detail value works as a set of level digits: the element is built when the current
    // level's digit appears in it, or when the attribute is absent or empty. For example "12" at
    // level 1 holds '1' and is built, "01" at level 2 lacks '2' and is dropped, and "x" matches no
    // level.
    const struct {
        const char* detail;
        int level;
        bool built;
    } cases[] = {
        {nullptr, 2, true}, {"", 0, true},    {"2", 2, true},    {"01", 2, false}, {"12", 1, true},
        {"0", 1, false},    {"012", 0, true}, {"012", 2, true},  {"x", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.detail ? c.detail : "(none)") + " at " + std::to_string(c.level));
        // The level is set before each load because the detail rule is applied while the document
        // is read.
        engine().setDetailLevel(c.level);
        const std::string detail = c.detail ? std::string(" detail='") + c.detail + "'" : std::string();
        RefPtr<ScreenLayout> layout = load("<group name='g'" + detail + "><rect name='inner'/></group>");
        // A dropped group is missing from both the group and the component lookups.
        EXPECT_EQ(layout->findGroup("g") != nullptr, c.built);
        EXPECT_EQ(layout->findComponent("inner") != nullptr, c.built) << "the subtree goes with it";
    }
}

TEST_F(Documents, GroupsTakeTheirLocalBoundsFromLocalboundsOrTheirSize)
{
    // Width and height alone give bounds from the origin; a localbounds of '10, 10, 10, 50' is
    // expected to leave those size bounds, while '-5, -5, 15, 25' replaces them; with neither, the
    // bounds are empty.
    const struct {
        const char* attributes;
        engine::Rect<float> local;
    } cases[] = {
        {"width='200' height='100'", {0, 0, 200, 100}},
        {"width='200' height='100' localbounds='10, 10, 10, 50'", {0, 0, 200, 100}},
        {"width='200' height='100' localbounds='-5, -5, 15, 25'", {-5, -5, 15, 25}},
        {"", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The shared attributes check that x and y set the position, opacity becomes alpha, and
        // scaleX alone leaves the Y scale at 1.
        RefPtr<ScreenLayout> layout =
            load(std::string("<group name='g' x='10' y='20' opacity='0.5' scaleX='2' ") + c.attributes + "/>");
        engine::Container* group = layout->findGroup("g");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getLocalBounds(), c.local);
        EXPECT_EQ(group->getPosition(), engine::Vector2<float>(10, 20));
        EXPECT_EQ(group->getScale(), engine::Vector2<float>(2, 1));
        EXPECT_FLOAT_EQ(group->getAlpha(), 0.5f);
        EXPECT_EQ(group->getParent(), layout.get());
    }
}

TEST_F(Documents, EachGroupKindBuildsItsContainerAndCollectsTheElementsInside)
{
    // One element of each group kind, then a rect after every end tag to show that each kind
    // closes properly.
    RefPtr<ScreenLayout> layout = load(
        "<group name='plain'><rect name='a'/></group>"
        "<compositeGroup name='composite'><rect name='b' bounds='0,0,4,4'/></compositeGroup>"
        "<clipGroup name='clip' bounds='0, 0, 50, 60'><rect name='c'/></clipGroup>"
        "<selector name='choice' width='30' height='40'><rect name='d'/><rect name='e'/></selector>"
        "<detailSelector name='detail' details='1,0'><rect name='f'/><rect name='g'/></detailSelector>"
        "<rect name='after'/>");
    const struct {
        const char* group;
        const char* child;
        const char* className;
    } cases[] = {{"plain", "a", "Container"},      {"clip", "c", "Container"},
                 {"choice", "d", "Selector"},       {"choice", "e", "Selector"},
                 {"detail", "f", "DetailSelector"}, {"detail", "g", "DetailSelector"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        engine::Component* group = layout->findComponent(c.group);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getClassName(), c.className);
        EXPECT_EQ(layout->findComponent(c.child)->getParent(), group);
    }
    EXPECT_EQ(layout->findComponent("after")->getParent(), layout.get()) << "end tags close their groups";
    auto* composite = dynamic_cast<CompositeContainer*>(layout->findGroup("composite"));
    ASSERT_NE(composite, nullptr);
    // Freezing at the end tag leaves the composite with no children, so its rect is not counted
    // here.
    EXPECT_TRUE(composite->isFrozen()) << "frozen at its end tag";
    EXPECT_EQ(composite->getChildCount(), 0);
    // Selectors of both kinds are only in the component registry, so the group lookup returns
    // null.
    EXPECT_EQ(layout->findGroup("choice"), nullptr) << "selectors are components, not groups";
    EXPECT_EQ(layout->findGroup("detail"), nullptr);
    // A selector's width and height give its local bounds from the origin, while the clip group
    // takes its bounds attribute as they stand.
    EXPECT_EQ(dynamic_cast<Selector*>(layout->findComponent("choice"))->getLocalBounds(),
              engine::Rect<float>(0, 0, 30, 40));
    EXPECT_EQ(dynamic_cast<engine::ClipPane*>(layout->findGroup("clip"))->getLocalBounds(),
              engine::Rect<float>(0, 0, 50, 60));
}

TEST_F(Documents, AnUnnamedClipGroupIsAComponentButNotAGroup)
{
    // An unnamed clip group is registered under "_ClipGroup_" as a component only.
    RefPtr<ScreenLayout> layout = load("<clipGroup bounds='0,0,10,10'/>");
    EXPECT_NE(layout->findComponent("_ClipGroup_"), nullptr);
    EXPECT_EQ(layout->findGroup("_ClipGroup_"), nullptr);
}

TEST_F(Documents, CompositeAlphaWords)
{
    // The default is blending with threshold 5. An alphaThresh of '128.9' is truncated to 128, and
    // '300' is expected to give 44, which is 300 minus 256. The alpha words are case-sensitive:
    // 'AlphaTest' is not recognised, leaving blending but a threshold of 0 rather than 5.
    const struct {
        const char* attributes;
        int mode;
        int threshold;
    } cases[] = {
        {"", engine::ALPHA_BLEND, 5},
        {"alphaType='alphaTest' alphaThresh='128.9'", engine::ALPHA_TEST, 128},
        {"alphaType='alphaTest' alphaThresh='300'", engine::ALPHA_TEST, 44},
        {"alphaType='alphaAdd'", engine::ALPHA_ADDITIVE, 5},
        {"alphaType='none'", engine::ALPHA_OPAQUE, 5},
        {"alphaType='AlphaTest'", engine::ALPHA_BLEND, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        RefPtr<ScreenLayout> layout =
            load(std::string("<compositeGroup name='c' ") + c.attributes + "><rect bounds='0,0,2,2'/></compositeGroup>");
        auto* composite = dynamic_cast<CompositeContainer*>(layout->findGroup("c"));
        ASSERT_NE(composite, nullptr);
        EXPECT_EQ(composite->getAlphaMode(), c.mode);
        EXPECT_EQ(composite->getAlphaThreshold(), c.threshold);
    }
}

TEST_F(Documents, RadioGroupsPutTheirButtonsIntoTheEnclosingGroup)
{
    // The image is created before the log is cleared, so only messages from the load itself are
    // checked.
    image("up.png", 10, 10);
    engine().clearLog();
    RefPtr<ScreenLayout> layout = load("<group name='g'><radioGroup><imageButton name='one' upImg='up.png'/>"
                                       "<imageButton name='two' upImg='up.png'/></radioGroup></group>");
    engine::Container* group = layout->findGroup("g");
    // A radio group makes no container of its own: both buttons become direct children of g,
    // giving a count of two.
    EXPECT_EQ(group->getChildCount(), 2);
    EXPECT_EQ(layout->findComponent("two")->getParent(), group);
    // Neither radioGroup nor imageButton is treated as an unknown element.
    EXPECT_THAT(engine().getLog(), ::testing::Not(HasSubstr("WARNING")));
}

TEST_F(Documents, ARootOtherThanScreenBuildsItsElementsButNotItsAttributes)
{
    // The root is "Screen" with a capital letter, so its attributes are not read, yet the elements
    // inside are still built.
    write("other.xml", "<Screen defaultAction='ok' defaultTheme='themes/none.xml'><rect name='r'/></Screen>");
    RefPtr<ScreenLayout> layout = loadFile("other.xml");
    EXPECT_NE(layout->findComponent("r"), nullptr);
    EXPECT_EQ(layout->getDefaultAction(), "");
}

TEST_F(Documents, AColumnOutsideATableIsIgnored)
{
    engine().clearLog();
    // Both columns stand outside any table (the table closes itself), so they are dropped without
    // a warning and only the table is added.
    RefPtr<ScreenLayout> layout = load("<column name='stray'/><table name='t'/><column name='late'/>");
    EXPECT_EQ(layout->getChildCount(), 1);
    EXPECT_THAT(engine().getLog(), ::testing::Not(HasSubstr("WARNING")));
}

TEST_F(Documents, DetailSelectorsReadTheirMap)
{
    // The map is read as comma-separated numbers: a trailing empty entry is dropped ("3," gives
    // {3}), an empty middle entry or a non-number becomes 0 ("1,,2" gives {1, 0, 2}, "x, 4" gives
    // {0, 4}), and an empty value gives an empty map.
    const struct {
        const char* details;
        std::vector<int> map;
    } cases[] = {
        {"2", {2}}, {"0,1,1", {0, 1, 1}}, {"3,", {3}}, {"", {}}, {"1,,2", {1, 0, 2}}, {"x, 4", {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details);
        RefPtr<ScreenLayout> layout = load(std::string("<detailSelector details='") + c.details + "'/>");
        // An unnamed detail selector is registered as "(DetailSelector)".
        auto* selector = dynamic_cast<DetailSelector*>(layout->findComponent("(DetailSelector)"));
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->getDetailMap(), c.map);
    }
}

TEST_F(Documents, ColoursAreNumbersOrThemeNames)
{
    // Numbers are 0 to 255 per channel, with alpha 1 when only three are given; theme names match
    // regardless of case ("Gold"). An unknown name, a name without a theme, an empty value and a
    // two-number value all fall back to opaque white.
    RefPtr<Theme> theme = new Theme;
    theme->addColor("gold", engine::Color(1.0f, 0.8f, 0.2f, 0.5f));
    const struct {
        const char* value;
        bool withTheme;
        engine::Color color;
    } cases[] = {
        {"255,0,0", false, {1, 0, 0, 1}},
        {"0, 0, 255, 51", false, {0, 0, 1, 51 * (1.0f / 255.0f)}},
        {"gold", true, {1.0f, 0.8f, 0.2f, 0.5f}},
        {"Gold", true, {1.0f, 0.8f, 0.2f, 0.5f}},
        {"silver", true, {1, 1, 1, 1}},
        {"gold", false, {1, 1, 1, 1}},
        {"", true, {1, 1, 1, 1}},
        {"12,34", false, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        RefPtr<ScreenLayout> layout =
            load(std::string("<rect name='r' color='") + c.value + "'/>", c.withTheme ? theme.get() : nullptr);
        EXPECT_EQ(layout->findComponent("r")->getColor(), c.color);
    }
}

TEST_F(Documents, ScaleIsOneOrTwoNumbersElsePerAxis)
{
    // A single number scales both axes and two numbers scale each axis. When scale does not read
    // fully, the per-axis attributes fill in: 'x,3' with scaleX 4 gives 4, 3, and '2,' with scaleY
    // 5 gives 2, 5.
    const struct {
        const char* attributes;
        engine::Vector2<float> scale;
    } cases[] = {
        {"scale='2'", {2, 2}},
        {"scale='2,3'", {2, 3}},
        {"scaleX='4' scaleY='5'", {4, 5}},
        {"scale='x,3' scaleX='4'", {4, 3}},
        {"scale='2,' scaleY='5'", {2, 5}},
        {"scale='' scaleX='4' scaleY='5'", {4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        RefPtr<ScreenLayout> layout = load(std::string("<rect name='r' ") + c.attributes + "/>");
        EXPECT_EQ(layout->findComponent("r")->getScale(), c.scale);
    }
}

TEST_F(Documents, BothIncludeFormsBuildTheIncludedElementsInPlace)
{
    // Three roots are covered: a screen root reached by include file=, an xmlincluded root reached
    // by xmlinclude xmlpath=, and a plain group as the root of an included file. The last include
    // in the body has an empty file and must neither fail nor warn.
    write("part.xml", "<screen defaultAction='ignored'><rect name='fromInclude'/></screen>");
    write("keys.xml", "<xmlincluded><rect name='fromXmlInclude'/></xmlincluded>");
    write("group.xml", "<group name='includedGroup'><rect name='deep'/></group>");
    engine().clearLog();
    RefPtr<ScreenLayout> layout = load("<group name='g'><include file='part.xml'/><xmlinclude xmlpath='keys.xml'/>"
                                       "<include file='group.xml'/></group><include file=''/>");
    engine::Container* group = layout->findGroup("g");
    // Included elements land in the group that held the include element, not at the layout's top.
    EXPECT_EQ(layout->findComponent("fromInclude")->getParent(), group);
    EXPECT_EQ(layout->findComponent("fromXmlInclude")->getParent(), group);
    EXPECT_EQ(layout->findComponent("deep")->getParent(), layout->findGroup("includedGroup"));
    EXPECT_EQ(layout->getDefaultAction(), "") << "an included root's attributes are not read";
    EXPECT_THAT(engine().getLog(), ::testing::Not(HasSubstr("WARNING"))) << "an included screen root is no stranger";
}

TEST_F(Documents, AnIncludeInADisabledGroupIsNotRead)
{
    // The include sits in a group that its detail rule drops, so the missing file is never opened
    // and nothing is built.
    RefPtr<ScreenLayout> layout = load("<group detail='5'><include file='missing.xml'/></group>");
    EXPECT_EQ(layout->getChildCount(), 0);
}

TEST_F(Documents, AMissingOrOutsideIncludeIsAnError)
{
    // outside.xml does exist, so these refusals come from the form of each path, not from a
    // missing file; each is reported with the same message followed by the path as written.
    dir.write("outside.xml", "<screen/>");
    for (const char* file : {"missing.xml", "../outside.xml", "/etc/hosts", "sub/../../outside.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_THAT(loadError(std::string("<include file='") + file + "'/>"),
                    HasSubstr(std::string("Unable to open XML include file: ") + file));
    }
}

TEST_F(Documents, ASelfIncludeIsACycleErrorNotAStackOverflow)
{
    write("self.xml", "<screen><include file='self.xml'/></screen>");
    write("a.xml", "<screen><include file='b.xml'/></screen>");
    write("b.xml", "<screen><include file='a.xml'/></screen>");
    // The cycle message lists the chain from the main file screen.xml through to the file that
    // repeats.
    EXPECT_THAT(loadError("<include file='self.xml'/>"), HasSubstr("XML include cycle: screen.xml -> self.xml -> self.xml"));
    EXPECT_THAT(loadError("<include file='a.xml'/>"), HasSubstr("XML include cycle: screen.xml -> a.xml -> b.xml -> a.xml"));
    // Including the main file itself also counts as a cycle.
    EXPECT_THAT(loadError("<include file='screen.xml'/>"), HasSubstr("XML include cycle"));
}

TEST_F(Documents, IncludesNestAtMost32Deep)
{
    // Forty files each include the next, so the chain from f0 goes past the limit and the load
    // fails.
    for (int i = 0; i < 40; ++i)
        write("f" + std::to_string(i) + ".xml",
              "<screen><rect name='r" + std::to_string(i) + "'/><include file='f" + std::to_string(i + 1) +
                  ".xml'/></screen>");
    EXPECT_THAT(loadError("<include file='f0.xml'/>"), HasSubstr("XML includes nested deeper than 32"));
    // With f31 ending the chain, f0 through f31 make 32 nested includes below screen.xml, which is
    // exactly at the limit and loads.
    write("f31.xml", "<screen><rect name='r31'/></screen>");
    RefPtr<ScreenLayout> layout = load("<include file='f0.xml'/>");
    EXPECT_NE(layout->findComponent("r31"), nullptr);
}

TEST_F(Documents, AMismatchedEndGroupIsAnError)
{
    // The handler is driven by hand so that a group's end tag can arrive while the innermost open
    // element is a rect; each group kind must throw the same message.
    RefPtr<ScreenLayout> layout = new ScreenLayout;
    RefPtr<ScreenDocHandler> handler = new ScreenDocHandler(layout.get(), 0, nullptr);
    handler->startDocument();
    for (const char* group : {"group", "compositeGroup", "clipGroup", "selector", "detailSelector"}) {
        handler->startElement("rect", engine::Params());
        // The placeholder makes a missing throw fail with a readable value instead of an empty
        // string.
        std::string error = "<nothing thrown>";
        try {
            handler->endElement(group);
        } catch (const engine::Exception& e) {
            error = e.getMessage();
        }
        EXPECT_EQ(error, "Mis-matched end group") << group;
    }
}

TEST_F(Documents, AnElementAfterTheRootsEndIsBuiltNotReadFromAnEmptyStack)
{
    RefPtr<ScreenLayout> layout = new ScreenLayout;
    RefPtr<ScreenDocHandler> handler = new ScreenDocHandler(layout.get(), 0, nullptr);
    handler->startDocument();
    handler->startElement("screen", engine::Params());
    handler->endElement("screen");
    // The extra end tag must not pop from an empty stack; the rect that follows is still built
    // into the layout.
    handler->endElement("screen");  // one end more than starts
    engine::Params rect;
    rect.set("name", "late");
    handler->startElement("rect", rect);
    handler->endElement("rect");
    handler->endDocument();
    EXPECT_NE(layout->findComponent("late"), nullptr);
}

TEST_F(Documents, UnknownElementsAreWarnedAboutOncePerNameAndFile)
{
    // Warnings are issued once per element name in each file: "Image" twice in one file warns
    // once, the same name in part.xml warns again, and "imagebutton" differs from imageButton by
    // case, giving four warnings in all.
    write("part.xml", "<screen><Image/><Image/><sprite/></screen>");
    engine().clearLog();
    RefPtr<ScreenLayout> layout = load("<Image/><imagebutton/><Image/><include file='part.xml'/><rect name='r'/>");
    const std::string log = engine().getLog();
    EXPECT_EQ(countOf(log, "WARNING"), 4) << log;
    EXPECT_EQ(countOf(log, "screen layout screen.xml: unknown element \"Image\" ignored"), 1) << log;
    EXPECT_EQ(countOf(log, "screen layout screen.xml: unknown element \"imagebutton\" ignored"), 1) << log;
    EXPECT_EQ(countOf(log, "screen layout part.xml: unknown element \"Image\" ignored"), 1) << log;
    EXPECT_EQ(countOf(log, "screen layout part.xml: unknown element \"sprite\" ignored"), 1) << log;
    EXPECT_NE(layout->findComponent("r"), nullptr) << "and the rest is built";
}

TEST_F(Documents, ADefaultThemeServesALayoutLoadedWithoutOne)
{
    image("images/star.png", 8, 8);
    write("themes/one.xml", "<theme basePath='images'><image name='star' file='star.png'/></theme>");
    write("themes/two.xml", "<theme><color name='gold' value='255,200,0,255'/></theme>");
    // The default theme list is comma-separated: the blank entry is skipped, and 'themes/TWO.xml'
    // is expected to reach the file written as themes/two.xml. The image comes from the first
    // theme through its basePath, and the colour from the second.
    RefPtr<ScreenLayout> layout =
        load("<image name='i' file='star'/><rect name='r' color='gold'/>", nullptr,
             "defaultTheme='themes/one.xml, ,themes/TWO.xml'");
    ASSERT_NE(layout->findComponent("i"), nullptr);
    // The green channel of 200 becomes 200 divided by 255.
    EXPECT_EQ(layout->findComponent("r")->getColor(), engine::Color(1.0f, 200 * (1.0f / 255.0f), 0.0f, 1.0f));

    // Given a theme, the default theme is not read.
    RefPtr<Theme> given = new Theme;
    // The given theme has no gold, so the colour falls back to white.
    RefPtr<ScreenLayout> plain = load("<rect name='r' color='gold'/>", given.get(), "defaultTheme='themes/x.xml'");
    EXPECT_EQ(plain->findComponent("r")->getColor(), engine::Color(1, 1, 1, 1));
}

TEST_F(Documents, ADefaultThemeOutsideTheDataIsNotRead)
{
    dir.write("outside.xml", "<theme/>");
    // The main file names a theme outside the data, and loading it is expected to throw rather
    // than return false.
    write("screen.xml", "<screen defaultTheme='../outside.xml'/>");
    RefPtr<ScreenLayout> layout = new ScreenLayout;
    std::string error;
    try {
        layout->loadLayout("screen.xml");
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_THAT(error, HasSubstr("COULD NOT PARSE THEME FILE \"../outside.xml\""));
}
