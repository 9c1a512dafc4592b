// Class loaders and their registry: item keys with and without a namespace,
// one loader per tag for a whole load, a repeated key replacing, a nested
// class element read into the outer item's private set, and the registry's
// rows and lookups.

#include "source/data/DataAccess.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/DataSetLoaderClassLoader.h"
#include "source/data/GameStringClass.h"
#include "source/data/GameStringClassLoader.h"
#include "source/data/LoaderRegistry.h"
#include "source/data/VornhelmSoundClass.h"
#include "source/data/VornhelmSoundClassLoader.h"
#include "tests/source/data/DataFileTest.h"

#include <gtest/gtest.h>

namespace {

using datatest::DataFileTest;

class LoaderRegistryTest : public DataFileTest {};

TEST_F(LoaderRegistryTest, ItemKeysJoinClassPrefixAndLowerCasedName)
{
    struct Case {
        const char* prefix;
        const char* key;
    };
    // One loader and one set are reused across the cases. Each pass follows the startItem, itemKey
    // and finishItem order, and finishItem stores the item in the set under the full key.
    RefPtr<DataSet> set = new DataSet("target", false);
    RefPtr<TestWidgetClassLoader> loader = new TestWidgetClassLoader(set.get());
    engine::Params named;
    named.set("name", "RedGem");
    // The prefix and the lowercased name are joined with a dot. A prefix that already ends in a
    // dot does not get a second one, and a dotted prefix such as "a.b" is kept whole.
    for (const Case& c : {Case{"", "testwidgetclass / redgem"}, Case{"gems", "testwidgetclass / gems.redgem"},
                          Case{"gems.", "testwidgetclass / gems.redgem"},
                          Case{"a.b", "testwidgetclass / a.b.redgem"}}) {
        loader->setNamePrefix(c.prefix);
        loader->startItem(named);
        EXPECT_EQ(loader->itemKey(), c.key) << c.prefix;
        // The short key leaves out the prefix, so it is the same in every case.
        EXPECT_EQ(loader->shortItemKey(), "testwidgetclass / redgem");
        loader->finishItem();
        EXPECT_NE(set->findItem(c.key), nullptr) << c.prefix;
    }
}

TEST_F(LoaderRegistryTest, OneLoaderReadsEveryElementOfItsTagInAllFilesOfALoad)
{
    write("one.xml", R"(<vornhelmdata><testwidget name="a"/><testwidget name="b"/></vornhelmdata>)");
    write("two.xml", R"(<vornhelmdata><testwidget name="c"/><testwidget name="d"/></vornhelmdata>)");
    RefPtr<DataSet> set = load({"one.xml", "two.xml"});
    // Four elements across two files still create exactly one widget loader, so the loader is made
    // once per tag for the whole load.
    EXPECT_EQ(TestWidgetClassLoader::made, 1);
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_NE(findDataItemAs<TestWidgetClass>(name, set.get()), nullptr) << name;

    DataSetLoaderBase loader;
    DataSetLoaderClass list;
    // A base built from an empty loader list still finds the testwidget tag. Asking for it twice
    // returns the same object, and the failed lookup adds nothing, so the count stays at 1.
    loader.makeDataSet(list);
    AbstractDataItemLoader* first = loader.getLoaderForTag("testwidget");
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(loader.getLoaderForTag("testwidget"), first);
    EXPECT_EQ(loader.getLoaderForTag("nosuchtag"), nullptr);
    EXPECT_EQ(loader.getLoaderCount(), 1u);
}

TEST_F(LoaderRegistryTest, ARepeatedKeyReplacesTheEarlierItem)
{
    write("one.xml", R"(<vornhelmdata><testwidget name="Same" colour="red"/></vornhelmdata>)");
    write("two.xml", R"(<vornhelmdata><testwidget name="same" colour="blue"/></vornhelmdata>)");
    RefPtr<DataSet> set = load({"one.xml", "two.xml"});
    // "Same" and "same" lowercase to one key, and the file loaded later wins.
    EXPECT_EQ(findDataItemAs<TestWidgetClass>("same", set.get())->colour, "blue");
}

TEST_F(LoaderRegistryTest, ANestedClassElementIsReadIntoThePrivateSetWhoseParentIsCutAfterTheOuterFinish)
{
    // The shelf sits in namespace "ns", so its key is "ns.top". Its labels come both before and
    // after the nested widgets.
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata namespace="ns">
        <testshelf name="Top">
            <label text="before"/>
            <testwidget name="Inner" colour="green"><note text="n"/></testwidget>
            <label text="after"/>
            <testwidget name="second"/>
        </testshelf>
    </vornhelmdata>)");
    TestShelfClass* shelf = findDataItemAs<TestShelfClass>("ns.top", set.get());
    ASSERT_NE(shelf, nullptr);
    // Both labels are collected in order, so a nested class element does not end the reading of
    // the shelf's own children.
    EXPECT_EQ(shelf->labels, (std::vector<std::string>{"before", "after"}));
    ASSERT_NE(shelf->privateSet, nullptr);
    // The private set is named from the lowercased outer name without the namespace.
    EXPECT_EQ(shelf->privateSet->getName(), "__testshelfprivate/top");
    EXPECT_EQ(shelf->privateSet->getParent(), nullptr) << "the parent link is cut when the shelf is finished";

    // Keyed without the namespace, in the private set only.
    TestWidgetClass* inner = findDataItemAs<TestWidgetClass>("inner", shelf->privateSet.get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->colour, "green");
    // The nested widget reads its own "note" child, not the shelf's.
    EXPECT_EQ(inner->notes, (std::vector<std::string>{"n"}));
    EXPECT_NE(shelf->privateSet->findItem("testwidgetclass / second"), nullptr);
    // Neither the plain key nor the namespaced key reaches the outer set.
    EXPECT_EQ(set->findItem("testwidgetclass / inner"), nullptr);
    EXPECT_EQ(set->findItem("testwidgetclass / ns.inner"), nullptr);
    // Two nested elements give two new loaders, unlike the single loader per tag used at the top
    // level.
    EXPECT_EQ(TestWidgetClassLoader::made, 2) << "a fresh loader for each nested element";
}

TEST_F(LoaderRegistryTest, ANestedClassWithoutALoaderStopsLoadingWithItsName)
{
    // The registry is emptied and given back only the shelf row, so the nested testwidget has no
    // loader. The error names the class, the element, and the key of the outer item being loaded.
    getLoaderRegistry() = LoaderRegistry();
    rows.add<TestShelfClassLoader>("testshelf");
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><testshelf name="s"><testwidget name="w"/></testshelf></vornhelmdata>)"),
              datatest::inFile("NO LOADER FOR CLASS testwidgetclass (element testwidget while loading "
                               "testshelfclass / s)",
                               "data.xml"));
}

TEST_F(LoaderRegistryTest, RowsAreFoundByTagAndByClassNameAndLookupsAddNothing)
{
    const LoaderRegistry& registry = getLoaderRegistry();
    // Two calls return the same object, so the registry is a single shared instance.
    EXPECT_EQ(&getLoaderRegistry(), &registry);
    struct Row {
        const char* tag;
        std::string className;
        LoaderFactory factory;
    };
    // Each row is checked both ways: its tag and its class name must lead to the same factory
    // function.
    for (const Row& row : {Row{"datasetloader", "datasetloaderclass", &DataSetLoaderClassLoader::create},
                           Row{"gamestring", "gamestringclass", &GameStringClassLoader::create},
                           Row{"sound", "vornhelmsoundclass", &VornhelmSoundClassLoader::create}}) {
        EXPECT_EQ(registry.findByTag(row.tag), row.factory) << row.tag;
        EXPECT_EQ(registry.findByClassName(row.className), row.factory) << row.tag;
    }
    // The sizes are taken before the failed lookups and compared after them, to show that lookups
    // never insert rows.
    const std::size_t tags = registry.getByTag().size();
    const std::size_t classes = registry.getByClassName().size();
    EXPECT_EQ(registry.findByTag("Sound"), nullptr) << "tags match exactly";
    EXPECT_EQ(registry.findByTag("nosuchtag"), nullptr);
    EXPECT_EQ(registry.findByClassName("nosuchclass"), nullptr);
    EXPECT_EQ(registry.getByTag().size(), tags);
    EXPECT_EQ(registry.getByClassName().size(), classes);
}

TEST_F(LoaderRegistryTest, CreateLoaderForClassMakesTheClassLoaderOrNull)
{
    RefPtr<DataSet> set = new DataSet("target", false);
    // The loader is made for the template class's class name and bound to the set that was passed
    // in.
    RefPtr<AbstractDataItemLoader> made = createLoaderForClass<GameStringClass>(getLoaderRegistry(), set.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), "gamestringclass");
    EXPECT_EQ(made->getDataSet(), set.get());
    // An empty registry and a class with no registered row both give null.
    EXPECT_EQ(createLoaderForClass<TestShelfClass>(LoaderRegistry(), set.get()), nullptr);
    class Unregistered : public engine::Object, public IBaseDataItem {};
    EXPECT_EQ(createLoaderForClass<Unregistered>(getLoaderRegistry(), set.get()), nullptr);
}

} // namespace
