// From an archive to drawn text: fontgen makes a font, safpack packs it with
// a layout file into an archive, the engine mounts the archive, parses the
// layout and loads the font (its image decoded from the archive), and a
// scene with a clip pane and a list box built from the layout is driven by
// synthetic mouse signals and drawn into a recording context.

#include "engine/AbstractDocHandler.h"
#include "engine/ClipPane.h"
#include "engine/Font.h"
#include "engine/ListBox.h"
#include "engine/ListModel.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/StreamIO.h"
#include "tests/engine/SceneGraphHelpers.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "tools/safpack/ArchiveBuilder.h"
#include "tools/toolbase/PngImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using engine::Rect;
using engine::Vector2;
using testsupport::RecordingDrawContext;
using testsupport::TestSurface;

namespace {

// SetUp asserts that this font file exists, so on a system without it the test stops there.
const char* const kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The pane is 60 pixels tall but the list is 120, so the pane's clip cuts the list; the third
// item's character reference must reach the handler as the single byte 0xE9.
const char* const kLayout =
    "<layout>\n"
    "  <pane x='100' y='50' width='200' height='60'>\n"
    "    <list width='200' height='120' indent='4' font='fonts/ui.xml'>\n"
    "      <item text='New game'/>\n"
    "      <item text='Options'/>\n"
    "      <item text='Caf&#233;'/>\n"
    "      <item text='Quit'/>\n"
    "    </list>\n"
    "  </pane>\n"
    "</layout>\n";

// Reads the layout: the pane, the list and its items.
class LayoutHandler : public engine::AbstractDocHandler {
public:
    void startElement(const std::string& name, const engine::Params& a) override
    {
        // pane keeps the width and height in its right and bottom fields; a later element of the
        // same kind replaces the stored values, while items are appended in file order.
        if (name == "pane")
            pane = Rect<float>(a.getFloat("x"), a.getFloat("y"), a.getFloat("width"), a.getFloat("height"));
        else if (name == "list") {
            listSize = {a.getFloat("width"), a.getFloat("height")};
            indent = a.getInt("indent");
            font = a.getString("font");
        } else if (name == "item")
            items.push_back(a.getString("text"));
    }
    Rect<float> pane;  // x, y, width, height
    Vector2<float> listSize;
    int indent = 0;
    std::string font;
    std::vector<std::string> items;
};

// The glyph list of a font description, in file order.
class GlyphList : public engine::AbstractDocHandler {
public:
    // b is the width of the glyph's cell in the image, and a + b + c is the width the font reports
    // for the character, as the test's checks use them.
    struct Glyph {
        int code, a, b, c;
    };
    void startElement(const std::string& name, const engine::Params& p) override
    {
        if (name == "font") {
            gap = p.getInt("gap");
            height = p.getInt("height");
        } else if (name == "glyph")
            glyphs.push_back({p.getInt("char") & 0xFF, p.getInt("a"), p.getInt("b"), p.getInt("c")});
    }
    int gap = 0, height = 0;
    std::vector<Glyph> glyphs;
};

class Menu : public engine::ListModel {
public:
    explicit Menu(std::vector<std::string> items) : items_(std::move(items)) {}
    int getCount() override { return static_cast<int>(items_.size()); }
    // at() makes an index outside the items throw instead of reading past them.
    void getItemText(std::string& out, int index) override { out = items_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::string> items_;
};

class SceneGraphEndToEnd : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(kTrueType));
        const std::string out = dir.file("src/ui");
        std::filesystem::create_directories(dir.file("src"));
        // Runs fontgen, taken from the FONTGEN_PATH build define, through the shell with its
        // output captured in fontgen.log, so a failing exit code prints that log; its .xml and
        // .png outputs are packed below.
        const std::string command = std::string("'") + FONTGEN_PATH + "' --ttf '" + kTrueType +
                                    "' --size 14 --charset latin1 --res-dir fonts --out '" + out + "' > '" +
                                    dir.file("fontgen.log") + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::TempDir::read(dir.file("fontgen.log"));

        safpack::ArchiveBuilder archive;
        ASSERT_TRUE(archive.addFile("fonts/ui.xml", out + ".xml"));
        ASSERT_TRUE(archive.addFile("fonts/ui.png", out + ".png"));
        ASSERT_TRUE(archive.addData("layout/menu.xml", kLayout));
        ASSERT_TRUE(archive.writeFile(dir.file("Glimmerock.saf"))) << archive.error();
        std::filesystem::remove_all(dir.file("src"));  // from here on only the archive has them

        engine().setBaseDirectory(dir.path());
        ASSERT_TRUE(engine().addArchive("Glimmerock.saf"));
        // Every image load goes through decode, so the font image can only come from the archive;
        // the bool argument is ignored.
        engine().setSurfaceLoader([this](const std::string& name, bool) { return decode(name); });
    }

    // The image, read from the archive and decoded.
    engine::Surface* decode(const std::string& name)
    {
        RefPtr<engine::RandomAccessInputStream> stream = engine().openResource(name);
        // A missing resource still yields a surface, of size zero and carrying the name.
        if (!stream)
            return new TestSurface(0, 0, name);
        std::string bytes;
        char block[65536];
        // Reads in 64 KiB blocks until readFully returns zero or less.
        for (int32_t n; (n = engine::readFully(stream.get(), block, sizeof block)) > 0;)
            bytes.append(block, static_cast<std::size_t>(n));
        // PngImage loads from a path, so the bytes pass through a temporary file.
        const std::string path = dir.write("decoded.png", bytes);
        tools::PngImage png = tools::PngImage::load(path);
        TestSurface* surface = new TestSurface(png.width(), png.height(), name);
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const uint8_t* p = png.pixel(x, y);
                // Packs the RGBA bytes as ARGB, with alpha in the top byte, which the glyph check
                // reads back with >> 24.
                surface->setPixel(x, y, uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
            }
        return surface;
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(SceneGraphEndToEnd, ArchivedLayoutAndFontDriveAClippedListBox)
{
    // The layout, parsed from the archive.
    RefPtr<LayoutHandler> layout = new LayoutHandler;
    ASSERT_TRUE(engine().parseXmlResource("layout/menu.xml", layout.get()));
    ASSERT_EQ(layout->items.size(), 4u);
    EXPECT_EQ(layout->items[2], "Caf\xE9");

    // The font: every glyph placed by the packing rule, over its own pixels.
    engine::Font* font = engine().getFont(layout->font);
    ASSERT_NE(font, nullptr) << engine().getLog();
    RefPtr<GlyphList> glyphs = new GlyphList;
    // The font file is parsed a second time to get the glyph list that the loaded font is checked
    // against.
    ASSERT_TRUE(engine().parseXmlResource(layout->font, glyphs.get()));
    ASSERT_GT(glyphs->glyphs.size(), 150u) << "printable ASCII and Latin-1";
    auto* image = dynamic_cast<TestSurface*>(font->getImage());
    ASSERT_NE(image, nullptr);
    ASSERT_GT(image->getWidth(), 0);
    // Replays the packing rule: each cell is b wide with gap on every side, and a glyph that would
    // run past the image's width starts a new row 2 * gap + height lower. With gap 1, height 16
    // and b 8 at the start of a row, the cell is (1, 1, 9, 17) and cursorX moves to 10.
    int cursorX = 0, cursorY = 0;
    for (const auto& g : glyphs->glyphs) {
        if (image->getWidth() < 2 * glyphs->gap + cursorX + g.b) {
            cursorY += 2 * glyphs->gap + glyphs->height;
            cursorX = 0;
        }
        const Rect<int> cell(glyphs->gap + cursorX, glyphs->gap + cursorY, glyphs->gap + cursorX + g.b,
                             glyphs->gap + cursorY + glyphs->height);
        cursorX += g.b + 2 * glyphs->gap;
        const char c = static_cast<char>(g.code);
        ASSERT_EQ(font->getGlyphRect(c), cell) << "char " << g.code;
        ASSERT_LE(cell.bottom, image->getHeight());
        // OR-ing the alpha of every pixel in the cell is nonzero only if the glyph drew something
        // there.
        uint32_t alpha = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                alpha |= image->getPixel(x, y) >> 24;
        EXPECT_NE(alpha, 0u) << "char " << g.code << " has an empty cell";
        EXPECT_EQ(font->getCharWidth(c), g.a + g.b + g.c) << "char " << g.code;
    }
    ASSERT_TRUE(font->hasGlyph('\xE9'));
    // Space has no glyph; drawing steps over it by getSpaceWidth, as the blit check below expects.
    EXPECT_FALSE(font->hasGlyph(' '));
    EXPECT_EQ(font->getTextWidth("Caf\xE9"), font->getCharWidth('C') + font->getCharWidth('a') +
                                                 font->getCharWidth('f') + font->getCharWidth('\xE9'));
    const int lineHeight = font->getHeight();
    ASSERT_GT(lineHeight, 10);

    // The tree: scene > pane > list box, and a leaf the modal layer shuts out.
    scenetest::MouseLog log;
    RefPtr<engine::Scene> scene = new engine::Scene;
    scene->setInteractive(true);
    engine::ClipPane* pane = new engine::ClipPane("pane");
    engine::ListBox* list = new engine::ListBox;
    RefPtr<Menu> menu = new Menu(layout->items);
    scenetest::Leaf* outside = new scenetest::Leaf("outside", 50, 50, &log);
    // The leaf sits at (400, 400) with size 50, so the press at (410, 410) lands on it; only the
    // input owner keeps it from getting the press.
    outside->setFlags(engine::Component::FLAG_VISIBLE | engine::Component::FLAG_INTERACTIVE);
    outside->setPosition(400, 400);
    scene->addChild(pane);
    scene->addChild(outside);
    pane->addChild(list);
    pane->setPosition(layout->pane.left, layout->pane.top);
    // LayoutHandler stored the width and height in right and bottom, so the pane's local bounds
    // are (0, 0, 200, 60), and placed at (100, 50) its clip is (100, 50, 300, 110).
    pane->setLocalBounds(0, 0, layout->pane.right, layout->pane.bottom);
    list->setFont(font);
    list->setModel(menu.get());
    list->setSize(layout->listSize.x, layout->listSize.y);
    list->setTextIndent(layout->indent);
    // Making the pane the input owner shuts out the leaf, and the pane is what getInputStackText
    // reports.
    scene->addInputOwner(pane);
    std::vector<int> selected, activated;
    struct Receiver : sigslot::HasSlots {
        std::vector<int>* selected;
        std::vector<int>* activated;
        void onSelected(int i) { selected->push_back(i); }
        void onActivated(int i) { activated->push_back(i); }
    } receiver;
    receiver.selected = &selected;
    receiver.activated = &activated;
    list->selected.connect(&receiver, &Receiver::onSelected);
    list->activated.connect(&receiver, &Receiver::onActivated);
    engine().emitUpdate(0.02f);

    // Input: hover, select and activate the second row; the leaf gets nothing.
    const int rowY = 50 + lineHeight + 2;
    engine().mouseMoveSignal.emit(Vector2<int>(110, rowY));
    EXPECT_EQ(list->getHoverIndex(), 1);
    engine().leftDownSignal.emit(Vector2<int>(110, rowY));
    engine().leftUpSignal.emit(Vector2<int>(110, rowY));
    // A press, a release, a tick advance and a second press must give exactly one selection and
    // one activation, both of row 1.
    engine().advanceTicks(30000);
    engine().leftDownSignal.emit(Vector2<int>(110, rowY));
    EXPECT_EQ(selected, std::vector<int>{1});
    EXPECT_EQ(activated, std::vector<int>{1});
    engine().leftDownSignal.emit(Vector2<int>(410, 410));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list->getHoverIndex(), -1) << "the mouse left the list";
    // The expected text holds backslash-n pairs, not newlines.
    EXPECT_EQ(scene->getInputStackText(), "input stack:\\npane\\n");

    // Drawing: every operation of the list is clipped to the pane.
    RecordingDrawContext dc;
    engine().drawSignal.emit(&dc);
    const std::vector<Rect<int>> paneClip{{100, 50, 300, 110}};
    for (const auto& op : dc.ops())
        EXPECT_EQ(op.clip, paneClip) << dc.describe();
    const auto fills = dc.fills();
    // The first fill covers the whole list, 200 by 120 in its own coordinates, although the pane
    // shows only 60 rows of pixels; with hover already at -1, the second fill covers row 1, the
    // selected row.
    ASSERT_EQ(fills.size(), 2u) << dc.describe();
    EXPECT_EQ(fills[0].origin, Vector2<float>(100, 50));
    EXPECT_EQ(fills[0].rect, Rect<int>(0, 0, 200, 120));
    EXPECT_EQ(fills[1].rect, Rect<int>(0, lineHeight, 200, 2 * lineHeight));

    const auto texts = dc.texts();
    // These are the rows that fit in 120 pixels, at most the four items: a lineHeight of 17 gives
    // 120 / 17 = 7, so 4 rows, while 40 would give 3.
    const std::size_t shown = std::min<std::size_t>(4, static_cast<std::size_t>(120 / lineHeight));
    ASSERT_EQ(texts.size(), shown);
    EXPECT_EQ(texts[1].text, "Options");
    EXPECT_EQ(texts[1].y, static_cast<float>(lineHeight));

    // The glyphs of each text, one blit per visible character, exactly placed.
    const auto blits = dc.blits();
    // next walks the blits in order, and each visible character of each text takes the next one.
    std::size_t next = 0;
    for (const auto& t : texts) {
        // Each row's pen starts at the text indent, 4 from the layout.
        float pen = static_cast<float>(layout->indent);
        for (const char c : t.text) {
            if (!font->hasGlyph(c)) {
                pen += static_cast<float>(font->getSpaceWidth());
                continue;
            }
            ASSERT_LT(next, blits.size());
            const auto& b = blits[next++];
            // A glyph is placed at the pen plus its before width minus the font's left overlap,
            // and getTopOverlap above the row; the pen then moves on past the body and after
            // widths, less the right overlap.
            const float x = pen + static_cast<float>(font->getBefore(c) - font->getLeftOverlap());
            EXPECT_EQ(b.surface, image);
            EXPECT_EQ(b.source, font->getGlyphRect(c)) << t.text << " '" << c << "'";
            EXPECT_FLOAT_EQ(b.x, x) << t.text << " '" << c << "'";
            EXPECT_FLOAT_EQ(b.y, t.y - static_cast<float>(font->getTopOverlap()));
            EXPECT_EQ(b.origin, Vector2<float>(100, 50));
            pen = x + static_cast<float>(font->getBody(c) + font->getAfter(c) - font->getRightOverlap());
        }
    }
    // Every blit belongs to some character, so none is left over.
    EXPECT_EQ(next, blits.size());
    // The context ends unclipped, with a state count of one.
    EXPECT_TRUE(dc.getClipRegion().isUnclipped());
    EXPECT_EQ(dc.getStateCount(), 1);
}
