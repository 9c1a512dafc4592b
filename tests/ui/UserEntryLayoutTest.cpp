// The game's name entry layout drawn by the real renderer: a name that fills
// the field stays inside the field, from the data folder and from the
// archive.
#include "dxdriver/DXDrawContext.h"
#include "engine/Font.h"
#include "engine/Image.h"
#include "engine/Surface.h"
#include "tests/support/RealSurfaceEngine.h"
#include "ui/EditBox.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kUserEntry = "config/screens/users/entry.xml";

class UserEntryLayout : public testsupport::GameDataSourceTest {
protected:
    // The screen drawn onto a new 800 x 600 surface.
    RefPtr<engine::Surface> render(GenericScreen* screen)
    {
        RefPtr<engine::Surface> target(engine().createSurface(800, 600));
        RefPtr<dxdriver::DXDrawContext> context = new dxdriver::DXDrawContext(target.get());
        screen->draw(context.get());
        screen->drawContent(context.get());
        return target;
    }
};

// The name is of the font's widest letter, as many as the field takes, which
// is wider than the field: drawn, it changes pixels inside the field only
// (the caret after it included).
TEST_P(UserEntryLayout, RegressionANameThatFillsTheFieldIsDrawnInsideIt)
{
    RefPtr<GenericScreen> screen = new GenericScreen(kUserEntry, nullptr);
    auto* box = dynamic_cast<EditBox*>(screen->findComponent("nameEntry"));
    ASSERT_NE(box, nullptr);
    engine::Image* field = box->getBackground();
    ASSERT_NE(field, nullptr);
    engine::Font* font = box->getTextItem()->getFont();
    ASSERT_NE(font, nullptr);
    char widest = 'W';
    for (char c = 'A'; c <= 'Z'; ++c)
        if (font->getTextWidth(std::string(1, c).c_str()) > font->getTextWidth(std::string(1, widest).c_str()))
            widest = c;
    const std::string name(static_cast<std::size_t>(box->getMaxLength()), widest);
    field->updateBounds();
    const engine::Rect<float> bounds = field->getBounds();
    ASSERT_GT(font->getTextWidth(name.c_str()), bounds.right - bounds.left) << "the name overflows the field";

    screen->updateBounds();
    const engine::Vector2<float> at = box->getPositionIn(screen.get());
    const engine::Rect<int> inside(static_cast<int>(at.x + bounds.left), static_cast<int>(at.y + bounds.top),
                                   static_cast<int>(at.x + bounds.right), static_cast<int>(at.y + bounds.bottom));
    box->setString("");
    RefPtr<engine::Surface> empty = render(screen.get());
    box->setString(name);
    RefPtr<engine::Surface> named = render(screen.get());

    int changedInside = 0;
    int changedOutside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (testsupport::pixelAt(empty.get(), x, y) == testsupport::pixelAt(named.get(), x, y))
                continue;
            if (engine::rectContains(inside, x, y))
                ++changedInside;
            else
                ++changedOutside;
        }
    EXPECT_GT(changedInside, 0) << "the name shows";
    EXPECT_EQ(changedOutside, 0) << "nothing of it outside the field";
}

INSTANTIATE_TEST_SUITE_P(Sources, UserEntryLayout, ::testing::Values(false, true),
                         testsupport::GameDataSourceTest::sourceName);

} // namespace
