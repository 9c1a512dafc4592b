// Reading "pathclass" and "pathimageclass": values merged over the base's,
// endpoint and connection sides, and looks that may join, resolved by name
// when asked so that looks listing each other hold nothing.

#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetStack.h"
#include "source/data/PathClass.h"
#include "source/data/PathImageClass.h"
#include "tests/source/data/DataFileTest.h"
#include "tests/support/FakeEffectHost.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using datatest::DataFileTest;
using datatest::inFile;
using Sides = std::map<int, std::string>;

// Every loadItem call wraps the items in the root tag and replaces set, so pointers from an
// earlier call belong to the earlier set.
class PathLoader : public DataFileTest {
protected:
    template <class T>
    T* loadItem(const std::string& items, const std::string& name)
    {
        set = loadText("<vornhelmdata>" + items + "</vornhelmdata>");
        return findDataItemAs<T>(name, set.get());
    }

    RefPtr<DataSet> set;
};

TEST_F(PathLoader, APathClassReadsItsKeysFromAttributesMergedOverItsBase)
{
    // b copies a's values; c overrides only type, so its rank of 2 comes from a through b.
    PathClass* b = loadItem<PathClass>(R"(<pathclass name="a" type="normal" constenergizerank="2" pathimageclass="p"/>
        <pathclass name="b" baseclass="a"/><pathclass name="c" baseclass="b" type="combo"/>)",
                                       "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, "normal");
    EXPECT_EQ(b->pathImageClass, "p");
    EXPECT_EQ(b->constEnergizeRank, 2);
    // The name is b's own and is not taken from the base.
    EXPECT_EQ(b->attributes.getString("name"), "b");
    PathClass* c = findDataItemAs<PathClass>("c", set.get());
    EXPECT_EQ(c->type, "combo");
    EXPECT_EQ(c->constEnergizeRank, 2);

    // Without constenergizerank the rank is 0.
    PathClass* unranked = loadItem<PathClass>(R"(<pathclass name="a" type="energizer"/>
        <pathclass name="b" baseclass="a"/>)",
                                              "b");
    EXPECT_EQ(unranked->type, "energizer");
    EXPECT_EQ(unranked->constEnergizeRank, 0);
}

TEST_F(PathLoader, AMissingBaseStopsTheLoadWithTheClassMessage)
{
    DataErrorSuppression quiet;
    // The class name is reported lower-cased ("B" becomes "b"), and the missing base is named as
    // written.
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><pathclass name="B" baseclass="z"/></vornhelmdata>)"),
              inFile("PATH CLASS b CANNOT FIND BASE CLASS z", "data.xml"));
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><pathimageclass name="b" baseclass="z"/></vornhelmdata>)"),
              inFile("PATHIMAGECLASS b CANNOT FIND BASE CLASS z", "data.xml"));
}

TEST_F(PathLoader, ALookReadsItsKeysWithTheirDefaultsFromTheMergedAttributes)
{
    // energizerank "2.7" is read as the integer 2; popfx="" on b replaces a's "pop" with empty;
    // "X,,y" is split on commas, lower-cased and its empty piece skipped, then b's "z" is added;
    // the endpoint comes from the base.
    PathImageClass* look = loadItem<PathImageClass>(R"(
        <pathimageclass name="a" overlaypriority="3" energizerank="2.7" energizecolour="blue" popfx="pop"
                        clashfx="clash" compatiblewith="X,,y"><endpoint direction="1" image="e1"/></pathimageclass>
        <pathimageclass name="b" baseclass="a" popfx="" compatiblewith="z"/>)",
                                                    "b");
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->overlayPriority, 3.0f);
    EXPECT_EQ(look->energizeRank, 2);
    EXPECT_EQ(look->energizeColour, "blue");
    EXPECT_EQ(look->popFx, "");
    EXPECT_EQ(look->clashFx, "clash");
    EXPECT_EQ(look->compatibleWith, (std::set<std::string>{"x", "y", "z"})) << "names add to the inherited ones";
    EXPECT_EQ(look->endpointImages, (Sides{{1, "e1"}}));

    // With no attributes, priority is 0, rank is 0 and no names are listed.
    PathImageClass* plain = loadItem<PathImageClass>(R"(<pathimageclass name="p"/>)", "p");
    EXPECT_FLOAT_EQ(plain->overlayPriority, 0.0f);
    EXPECT_EQ(plain->energizeRank, 0);
    EXPECT_TRUE(plain->compatibleWith.empty());
}

TEST_F(PathLoader, EndpointsAndConnectionsWrapTheirSideAndNeedAnImage)
{
    // Sides wrap into 0 to 5, as by modulo 6: -1 becomes 5, 7 becomes 1, -7 becomes 5, and a
    // missing direction is 0; entries without an image are left out, and a missing fx is stored as
    // empty.
    PathImageClass* look = loadItem<PathImageClass>(R"(<pathimageclass name="p">
        <endpoint direction="-1" image="e"/><endpoint direction="7" image="f" fx="spark"/>
        <endpoint direction="2" fx="f"/><endpoint image="g"/>
        <connection direction="-7" image="c"/><connection direction="3"/>
    </pathimageclass>)",
                                                    "p");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->endpointImages, (Sides{{0, "g"}, {1, "f"}, {5, "e"}}));
    EXPECT_EQ(look->endpointFx, (Sides{{0, ""}, {1, "spark"}, {5, ""}}));
    EXPECT_EQ(look->connectionImages, (Sides{{5, "c"}}));
}

TEST_F(PathLoader, LooksAreCompatibleWhenEitherListsTheOtherAndHoldNothing)
{
    // a lists b, d and e list each other, and ghostly lists "ghost", which does not exist.
    loadItem<PathImageClass>(R"(<pathimageclass name="a" compatiblewith="b"/><pathimageclass name="b"/>
        <pathimageclass name="c"/><pathimageclass name="d" compatiblewith="e"/><pathimageclass name="e" compatiblewith="d"/>
        <pathimageclass name="ghostly" compatiblewith="ghost"/>)",
                             "a");
    // Pushing the set lets findDataItemAs and isCompatibleWith find looks by name without being
    // passed a set.
    stack().push(set.get(), "paths");
    auto look = [](const char* name) { return findDataItemAs<PathImageClass>(name); };
    struct Case {
        const char* first;
        const char* second;
        bool compatible;
    };
    // Two looks are compatible when either one lists the other, so a and b match in both orders; a
    // look matches itself.
    for (const Case& c : {Case{"a", "b", true}, Case{"b", "a", true}, Case{"a", "c", false}, Case{"c", "c", true},
                          Case{"d", "e", true}})
        EXPECT_EQ(look(c.first)->isCompatibleWith(look(c.second)), c.compatible) << c.first << " " << c.second;
    EXPECT_FALSE(look("a")->isCompatibleWith(nullptr));
    // The reference count stays at 1 after the checks, so d and e listing each other do not keep
    // each other alive.
    for (const char* name : {"a", "b", "d", "e"})
        EXPECT_EQ(look(name)->getRefCount(), 1) << name << ": held by its set alone";

    // An unknown name raises the data-access error when the comparison resolves it; under
    // DataErrorSuppression the same call returns false.
    EXPECT_EQ(testsupport::errorOf([&] { look("ghostly")->isCompatibleWith(look("c")); }),
              "COULD NOT LOAD REQUESTED ITEM \"pathimageclass / ghost\"\n\n"
              "ERROR LOCATION:   source/data/DataAccess(21)");
    DataErrorSuppression quiet;
    EXPECT_FALSE(look("ghostly")->isCompatibleWith(look("c")));
}

TEST_F(PathLoader, ImagesAndEffectsComeFromTheThemeOnlyForSidesThatNameThem)
{
    PathImageClass* look = loadItem<PathImageClass>(R"(<pathimageclass name="p">
        <endpoint direction="2" image="end"/><endpoint direction="1" image="end" fx="spark"/>
        <connection direction="4" image="join"/></pathimageclass>)",
                                                    "p");
    // Surfaces are registered in the theme under the image names, and the fake host carries the
    // theme that the images are looked up in.
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> endSurface = new testsupport::TestSurface(4, 4, "end");
    RefPtr<testsupport::TestSurface> joinSurface = new testsupport::TestSurface(2, 2, "join");
    theme->addSurface("end", endSurface.get());
    theme->addSurface("join", joinSurface.get());
    testsupport::FakeEffectHost app;
    app.theme = theme.get();
    stack().push(set.get(), "paths");

    RefPtr<ThemedImage> end = look->createEndpointImage(2);
    ASSERT_NE(end.get(), nullptr);
    EXPECT_EQ(end->getSurface(), endSurface.get());
    RefPtr<ThemedImage> join = look->createConnectionImage(4);
    ASSERT_NE(join.get(), nullptr);
    EXPECT_EQ(join->getSurface(), joinSurface.get());
    // A side with no entry of that kind gives null.
    EXPECT_EQ(look->createEndpointImage(4), nullptr);
    EXPECT_EQ(look->createConnectionImage(2), nullptr);
    // The effect is null when the side names none, has no endpoint, or names an effect that the
    // theme does not provide.
    EXPECT_EQ(look->getEndpointFx(2), nullptr) << "the side names no effect";
    EXPECT_EQ(look->getEndpointFx(3), nullptr) << "no endpoint on that side";
    EXPECT_EQ(look->getEndpointFx(1), nullptr) << "no theme has the effect";
}

} // namespace
