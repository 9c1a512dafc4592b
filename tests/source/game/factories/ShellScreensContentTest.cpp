// The game's own journals and tooltips, from the built data as loose files
// and from the archive, made through the game layer's registration: both
// books build on their parchment without a warning, the plain book's pages
// each fit its view and it pages by itself, and every tooltip class
// shows in each corner with its content, its check box and its reveal
// sound, its pointer's tip on the anchor; every tooltip a cell class
// names exists.

#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "engine/Surface.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/VornhelmTooltipClass.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/VornhelmToolTip.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "ui/CheckBox.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

// The images are decoded for real: the books measure their parchment.
class ShellScreensContent : public datatest::GameContent {
protected:
    ShellScreensContent() { scene = new engine::Scene; }
    ~ShellScreensContent() override
    {
        scene->removeAllChildren();
        scene = nullptr;
    }

    RefPtr<engine::Scene> scene;
};

TEST_P(ShellScreensContent, BothBooksBuildOnTheirParchment)
{
    struct Case {
        const char* name;
        float viewHeight;
    };
    for (const Case& c : {Case{"naked", 300.0f}, Case{"std", 300.0f}}) {
        RefPtr<VornhelmJournal> journal(
            instantiateWithArgAs<VornhelmJournal>(nullptr, dataItemKey<VornhelmJournalClass>(c.name)));
        ASSERT_TRUE(journal) << c.name;
        EXPECT_EQ(journal->getViewHeight(), c.viewHeight) << c.name;
        for (const char* button : {"okbutton", "upbutton", "downbutton"})
            EXPECT_TRUE(journal->findComponent(button)) << c.name << " " << button;
    }
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(ShellScreensContent, ThePlainBooksPagesFitItsViewAndItPagesByItself)
{
    RefPtr<VornhelmJournal> journal(
        instantiateWithArgAs<VornhelmJournal>(nullptr, dataItemKey<VornhelmJournalClass>("naked")));
    ASSERT_TRUE(journal);
    scene->addChild(journal.get());
    // Each of the title's pages fits one view: the next page starts one view on.
    for (const char* file : {"config/screens/highscores.xml", "config/screens/menus/storycredits.xml"}) {
        const float before = journal->getContentHeight();
        ASSERT_TRUE(journal->addPageByName(file, false)) << file;
        EXPECT_EQ(journal->getContentHeight(), before + journal->getViewHeight()) << file;
    }
    journal->clearPages();
    GenericScreen* page = journal->addPageByName("config/screens/highscores.xml", false);
    ASSERT_TRUE(page);
    engine::Component* firstRow = page->findComponent("name1");
    ASSERT_TRUE(firstRow);

    // The title leaves the paging to the book.
    journal->addPageByName("config/screens/highscores.xml", false);
    journal->show();
    for (int i = 0; i < 20 && !journal->canScroll(); ++i) {
        engine::UpdateContext context;
        context.timeStep = 0.25f;
        scene->update(&context);
    }
    const auto settle = [&] {
        for (int i = 0; i < 40 && !journal->canScroll(); ++i) {
            engine::UpdateContext context;
            context.timeStep = 0.1f;
            scene->update(&context);
        }
    };
    // Open, a page's top left corner lies on the scroll's, between the rollers.
    EXPECT_EQ(firstRow->getWorldPosition(), (engine::Vector2<float>{150.0f + 36.0f, 150.0f + 86.0f}));
    journal->fireAction("scrolldown");
    settle();
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
    journal->fireAction("scrollup");
    settle();
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
}

TEST_P(ShellScreensContent, EveryTooltipShowsInEachCornerWithItsTipOnTheAnchor)
{
    const struct {
        const char* code;
        engine::Vector2<float> tip;  // the pointer's tip in the frame
    } corners[] = {{"ul", {4.0f, 4.0f}}, {"ur", {336.0f, 4.0f}}, {"ll", {4.0f, 156.0f}}, {"lr", {336.0f, 156.0f}}};
    const char* const names[] = {"scoremult",      "bonuschesttooltip", "clickfrenzymetertooltip",
                                 "clickfrenzytooltip", "coinscaletooltip", "timecell",
                                 "sidecell",       "copperendpoint",    "silverendpoint",
                                 "goldendpoint",   "bonuscell",         "siren",
                                 "spinner",        "acidglob",          "starglob",
                                 "kraken",         "medusa",            "minotaur",
                                 "pandora",        "timernoon",         "timerdusk"};
    for (const char* name : names) {
        for (const auto& corner : corners) {
            RefPtr<VornhelmTooltip> tooltip(
                instantiateWithArgAs<VornhelmTooltip>(nullptr, dataItemKey<VornhelmTooltipClass>(name)));
            ASSERT_TRUE(tooltip) << name;
            scene->addChild(tooltip->getSceneItem());
            tooltip->setPlacement(corner.code);
            tooltip->setAnchor({400.0f, 300.0f});
            ASSERT_TRUE(tooltip->show()) << name;
            GenericScreen* frame = tooltip->getBackground();
            EXPECT_EQ(frame->getPosition() + corner.tip, (engine::Vector2<float>{400.0f, 300.0f}))
                << name << " " << corner.code;
            auto* image = dynamic_cast<engine::Image*>(frame->findComponent("frame"));
            ASSERT_TRUE(image && image->getSurface()) << corner.code;
            EXPECT_EQ(image->getSurface()->getWidth(), 340);
            auto* check = dynamic_cast<CheckBox*>(frame->findComponent("tooltipCheck"));
            ASSERT_TRUE(check);
            EXPECT_TRUE(check->isChecked());
            ASSERT_TRUE(tooltip->getContent()->findTextItem("hint")) << name;
            EXPECT_FALSE(tooltip->getContent()->findTextItem("hint")->getString().empty()) << name;
            EXPECT_FALSE(tooltip->update(0.1f));
            scene->removeChild(tooltip->getSceneItem());
        }
    }
    EXPECT_EQ(app.playedSounds.size(), std::size(names) * std::size(corners));
    EXPECT_EQ(app.playedSounds.front(), "tooltipreveal");
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

// A cell class names the tooltip shown when its first cell lands; a name
// without a tooltip class stops the game at that moment.
TEST_P(ShellScreensContent, EveryTooltipACellClassNamesExists)
{
    std::set<IBaseDataItem*> items;
    ASSERT_GT(findDataItems(items, dataClassTypeName<CellClass>() + " / ", ""), 0);
    RefPtr<DataSet> top = getDataSetStack().getTop();
    ASSERT_TRUE(top);
    int named = 0;
    for (IBaseDataItem* item : items) {
        auto* cellClass = dynamic_cast<CellClass*>(item);
        if (!cellClass || cellClass->tooltip.empty())
            continue;
        ++named;
        const std::string key = dataItemKey<VornhelmTooltipClass>(cellClass->tooltip);
        EXPECT_TRUE(dynamic_cast<VornhelmTooltipClass*>(top->findItem(key))) << key;
    }
    EXPECT_GT(named, 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, ShellScreensContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
