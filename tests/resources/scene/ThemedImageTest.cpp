// Themed images: the current theme's surface by name, hidden without a name,
// and the centred form that centres the theme's shared surface.

#include "engine/Exception.h"
#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "tests/support/FakeEffectHost.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

using engine::Component;
using engine::Vector2;

namespace {

// Each test gets a fresh theme holding a 32 x 16 surface under "coin", installed as the fake
// host's theme, so every ThemedImage built in a test resolves its name through app.theme.
class ThemedImages : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        theme = new Theme;
        coin = new testsupport::TestSurface(32, 16, "coin");
        theme->addSurface("coin", coin.get());
        app.theme = theme.get();
    }

    RefPtr<Theme> theme;
    RefPtr<testsupport::TestSurface> coin;
    testsupport::FakeEffectHost app;
};

} // namespace

TEST_F(ThemedImages, ShowTheThemesSurfaceOfTheName)
{
    // The name is capitalised, unlike the key "coin", yet the test expects the same surface. The
    // plain form leaves the shared surface's pivot at (0, 0).
    RefPtr<ThemedImage> image = new ThemedImage("Coin");
    EXPECT_EQ(image->getSurface(), coin.get());
    EXPECT_TRUE(image->getEffectiveSubtreeFlags() & Component::FLAG_VISIBLE);
    EXPECT_EQ(image->getClassName(), "Image");
    EXPECT_EQ(*coin->getPivot(), Vector2<float>(0.0f, 0.0f));
}

TEST_F(ThemedImages, AnEmptyNameGivesAHiddenImageWithoutSurface)
{
    // An empty name yields no surface, and the visible flag ends up set in the mask flags.
    RefPtr<ThemedImage> image = new ThemedImage("");
    EXPECT_EQ(image->getSurface(), nullptr);
    EXPECT_TRUE(image->getMaskFlags() & Component::FLAG_VISIBLE);
}

TEST_F(ThemedImages, TheCentredFormCentresTheSharedSurfaceForEveryone)
{
    RefPtr<ThemedImage> plain = new ThemedImage("coin");
    // The centred form sets the pivot on the surface itself, not on the image. The coin is 32 x
    // 16, so the pivot becomes (16, 8).
    RefPtr<ThemedImage> centred = new ThemedImage("coin", ThemedImage::Pivot::Centred);
    EXPECT_EQ(plain->getSurface(), centred->getSurface());
    EXPECT_EQ(*coin->getPivot(), Vector2<float>(16.0f, 8.0f));
    plain->updateBounds();
    // Because the pivot lives on the shared surface, the plain image is centred too. Its bounds
    // run from -16 to 16 across and -8 to 8 down.
    EXPECT_EQ(plain->getBounds(), engine::Rect<float>(-16.0f, -8.0f, 16.0f, 8.0f));
}

TEST_F(ThemedImages, AnUnknownNameOrAMissingThemeIsFatal)
{
    EXPECT_THROW(ThemedImage("nothing"), engine::Exception);
    app.theme = nullptr;
    EXPECT_THROW(ThemedImage("coin"), engine::Exception);
    // An empty name never consults the theme, so it does not throw even with no theme installed.
    EXPECT_NO_THROW(ThemedImage(""));
}
