// Two test-only data classes and their loaders, registered by the tests that
// read them ("testwidget", "testshelf"):
//
// - a widget with a scalar of each kind, two list attributes (list and set
//   forms), "baseclass" inheritance, and a grammar with a grouping element:
//   "parts" holds "part" children, "note" stands directly in the element;
// - a shelf whose "testwidget" children are whole widget elements, handed to
//   widget loaders of their own and stored in the shelf's private set; its
//   "label" children show that the shelf's element goes on after each.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/AttributeLists.h"
#include "source/data/DataClassLoader.h"
#include "source/data/DataSet.h"
#include "source/data/IBaseDataItem.h"

#include <set>
#include <string>
#include <vector>

class TestWidgetClass : public engine::Object, public IBaseDataItem {
public:
    std::string colour = "grey";
    int size = 1;
    bool shiny = true;
    std::vector<std::string> tags{"plain"};
    std::set<std::string> kinds{"basic"};
    std::vector<std::string> parts;
    std::vector<std::string> notes;
};

class TestWidgetClassLoader : public DataClassLoader<TestWidgetClassLoader, TestWidgetClass> {
public:
    explicit TestWidgetClassLoader(DataSet* dataSet) : DataClassLoader(dataSet) { ++made; }

    static void registerTagHandlers()
    {
        DataClassLoader::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "parts", nullptr);
        Dispatcher::addOpenTagHandler("parts", "part", &TestWidgetClassLoader::onPart);
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "note", &TestWidgetClassLoader::onNote);
    }

    void startItem(const engine::Params& attributes) override
    {
        DataClassLoader::startItem(attributes);
        inheritBaseClass(attributes, "TESTWIDGET CLASS %s CANNOT FIND BASE CLASS %s");
        typedItem->colour = attributes.getString("colour", typedItem->colour);
        typedItem->size = attributes.getInt("size", typedItem->size);
        typedItem->shiny = attributes.getBool("shiny", typedItem->shiny);
        readStringListOverride(typedItem->tags, attributes, "tags");
        readStringListOverride(typedItem->kinds, attributes, "kinds", true, false);
    }

    bool finishItem() override
    {
        ++finished;
        return DataClassLoader::finishItem();
    }

    bool onPart(const engine::Params& attributes)
    {
        typedItem->parts.push_back(attributes.getString("name", ""));
        return true;
    }
    bool onNote(const engine::Params& attributes)
    {
        typedItem->notes.push_back(attributes.getString("text", ""));
        return true;
    }

    int finished = 0;
    // How many widget loaders were made (reset by the tests that count).
    static inline int made = 0;
};

class TestShelfClass : public engine::Object, public IBaseDataItem {
public:
    RefPtr<DataSet> privateSet;
    std::vector<std::string> labels;
};

class TestShelfClassLoader : public DataClassLoader<TestShelfClassLoader, TestShelfClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers()
    {
        DataClassLoader::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "testwidget", &TestShelfClassLoader::onWidget);
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "label", &TestShelfClassLoader::onLabel);
    }

    bool onWidget(const engine::Params& attributes)
    {
        return handOffNestedElement<TestWidgetClass>("testwidget", attributes, typedItem->privateSet,
                                                     "__testshelfprivate/");
    }
    bool onLabel(const engine::Params& attributes)
    {
        typedItem->labels.push_back(attributes.getString("text", ""));
        return true;
    }

    bool finishItem() override
    {
        if (typedItem->privateSet)
            typedItem->privateSet->setParent(nullptr);
        return DataClassLoader::finishItem();
    }
};
