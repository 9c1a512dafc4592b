// The kitchen sink layout of the game's data: it loads without a warning at
// detail levels 0, 1 and 2, from the data folder and from the archive, and
// every element it names is there as the right kind of widget.
#include "engine/ClipPane.h"
#include "engine/Image.h"
#include "engine/ListBox.h"
#include "engine/Table.h"
#include "resources/AnimatedImage.h"
#include "resources/ParticleSystem.h"
#include "tests/support/RealSurfaceEngine.h"
#include "ui/CheckBox.h"
#include "ui/ComboButton.h"
#include "ui/CompositeContainer.h"
#include "ui/DetailSelector.h"
#include "ui/EditBox.h"
#include "ui/ImageButton.h"
#include "ui/RectangleItem.h"
#include "ui/ScreenLayout.h"
#include "ui/Selector.h"
#include "ui/TextButton.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// The path is resolved against the engine's base directory, whether the layout comes from loose
// files or from the archive.
const char* const kKitchenSink = "config/screens/test/kitchensink.xml";

// dynamic_cast lets a subclass of T pass too, so an element only needs to be at least the named
// kind.
template <class T>
bool isA(engine::Component* component)
{
    return dynamic_cast<T*>(component) != nullptr;
}

enum class Source { LooseFiles, Archive };

// Each instance runs with one data source and one detail level, taken from the parameter tuple.
class KitchenSink : public testsupport::GameDataTest, public ::testing::WithParamInterface<std::tuple<Source, int>> {
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // For the archive case, the base moves to the archive folder and files-only is turned off
        // before Glimmerock.saf is added. The check below proves the test screens are not lying
        // loose there, so the layout must come from the archive.
        if (std::get<0>(GetParam()) == Source::Archive) {
            engine().setBaseDirectory(VH_GAMEDATA_ARCHIVE_DIR);
            engine().setFilesOnly(false);
            ASSERT_TRUE(engine().addArchive("Glimmerock.saf"));
            // Only the loading screen's files lie loose beside the archive.
            ASSERT_FALSE(fs::exists(fs::path(VH_GAMEDATA_ARCHIVE_DIR) / "config/screens/test"));
        }
        // The detail level is set before the test loads the layout, so the layout's detail rules
        // are read at this level.
        engine().setDetailLevel(std::get<1>(GetParam()));
    }

    void TearDown() override
    {
        // The layout is released first, so its components are freed while the engine set up by
        // GameDataTest still exists.
        layout = nullptr;
        GameDataTest::TearDown();
    }

    RefPtr<ScreenLayout> layout;
};

} // namespace

TEST_P(KitchenSink, LoadsWithoutAWarningWithEveryElementInPlace)
{
    // Clearing the log leaves only messages from this load for logProblems, which must return an
    // empty string.
    engine().clearLog();
    layout = new ScreenLayout(kKitchenSink, nullptr);
    EXPECT_EQ(layout->getName(), kKitchenSink);
    EXPECT_TRUE(engine().getMessageBoxes().empty());
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");

    using Is = bool (*)(engine::Component*);
    // Each row has an element name, a kind used only in the failure message, and the type check
    // that must hold.
    const struct {
        const char* name;
        const char* kind;
        Is is;
    } elements[] = {
        {"background", "image", isA<engine::Image>},
        {"title", "text", isA<TextItem>},
        {"buttons", "group", isA<engine::Container>},
        {"buttonsBack", "rectangle", isA<RectangleItem>},
        {"play", "image button", isA<ImageButton>},
        {"options", "text button", isA<TextButton>},
        {"sound", "check box", isA<CheckBox>},
        {"close", "combo button", isA<ComboButton>},
        {"previous", "image button", isA<ImageButton>},
        {"next", "image button", isA<ImageButton>},
        {"detailAll", "text", isA<TextItem>},
        {"detailShow", "detail selector", isA<DetailSelector>},
        {"detail0", "text", isA<TextItem>},
        {"detail2", "text", isA<TextItem>},
        {"texts", "group", isA<engine::Container>},
        {"player", "edit box", isA<EditBox>},
        {"players", "list box", isA<engine::ListBox>},
        {"scores", "table", isA<engine::Table>},
        {"wrapped", "text", isA<TextItem>},
        {"secret", "text", isA<TextItem>},
        {"pictures", "group", isA<engine::Container>},
        {"logo", "image", isA<engine::Image>},
        {"pivotLowerRight", "image", isA<engine::Image>},
        {"alphaTest", "image", isA<engine::Image>},
        {"alphaNone", "image", isA<engine::Image>},
        {"videoFrame", "image", isA<engine::Image>},
        {"runeSpin", "animation", isA<AnimatedImage>},
        {"runeFlare", "animation", isA<AnimatedImage>},
        {"glimmer", "particle system", isA<ParticleSystem>},
        {"plaque", "composite", isA<CompositeContainer>},
        {"window", "clip pane", isA<engine::ClipPane>},
        {"windowView", "image", isA<engine::Image>},
        {"gems", "selector", isA<Selector>},
    };
    // A missing element stops the test at its name. A wrong kind reports the class it actually is.
    for (const auto& e : elements) {
        engine::Component* component = layout->findComponent(e.name);
        ASSERT_NE(component, nullptr) << e.name;
        EXPECT_TRUE(e.is(component)) << e.name << " is a " << component->getClassName() << ", not a " << e.kind;
    }
    // The rule and the selector of detail: one of the two texts at each level.
    const int level = std::get<1>(GetParam());
    // detailLow exists only at level 0, and detailHigh exists only at levels 1 and 2.
    EXPECT_EQ(layout->findComponent("detailLow") != nullptr, level == 0);
    EXPECT_EQ(layout->findComponent("detailHigh") != nullptr, level != 0);
    // At each of levels 0, 1 and 2, the detail selector shows the child with the same index as the
    // level.
    EXPECT_EQ(dynamic_cast<DetailSelector*>(layout->findComponent("detailShow"))->childForLevel(level), level);
    // Substituted text, actions and keys, the frozen plaque, the missing image.
    EXPECT_EQ(layout->findTextItem("status")->getString(), "Ready");
    EXPECT_EQ(layout->getDefaultAction(), "confirm");
    EXPECT_EQ(layout->getCancelAction(), "back");
    // One key action is bound by character and the other by numeric code.
    EXPECT_EQ(layout->getKeyActions().count('H'), 1u);
    EXPECT_EQ(layout->getKeyActions().count(112), 1u);
    EXPECT_TRUE(dynamic_cast<CompositeContainer*>(layout->findGroup("plaque"))->isFrozen());
    EXPECT_EQ(layout->findComponent("optional"), nullptr);
    EXPECT_EQ(dynamic_cast<Selector*>(layout->findComponent("gems"))->getChoiceCount(), 3);
}

// Two sources times three levels give six instances, named for example LooseDetail0 or
// ArchiveDetail2.
INSTANTIATE_TEST_SUITE_P(Content, KitchenSink,
                         ::testing::Combine(::testing::Values(Source::LooseFiles, Source::Archive),
                                            ::testing::Values(0, 1, 2)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Source::Archive ? "Archive" : "Loose") +
                                    "Detail" + std::to_string(std::get<1>(info.param));
                         });
