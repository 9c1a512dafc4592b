// What every class loader has in the same form, for the loader class TLoader
// of the data class TClass: its factory, its tag dispatcher, beginItem, and
// the document events of the element's content fed to the dispatcher. A
// class loader is then its attribute parser and its grammar:
//
//     class GameStringClassLoader : public DataClassLoader<GameStringClassLoader, GameStringClass> {
//     public:
//         using DataClassLoader::DataClassLoader;
//         void startItem(const engine::Params& attributes) override;  // runs the base first
//     };
//
// The default grammar takes no sub-elements: "__root" closes with
// finishItem. A class with sub-elements declares its own static
// registerTagHandlers, which registers "__root" the same way and adds its
// open (and close) handlers; see docs/data.md.
#pragma once

#include "source/data/DataItemLoader.h"
#include "source/data/TagDispatcher.h"

template <class TLoader, class TClass>
class DataClassLoader : public DataItemLoader<TClass> {
public:
    using Dispatcher = TagDispatcher<TLoader>;

    explicit DataClassLoader(DataSet* dataSet) : DataItemLoader<TClass>(dataSet) {}
    ~DataClassLoader() override = default;

    // The registry's factory of this loader.
    static AbstractDataItemLoader* create(DataSet* dataSet) { return new TLoader(dataSet); }

    static void registerTagHandlers() { Dispatcher::addCloseTagHandler(kDispatcherRoot, &TLoader::finishItem); }

    void beginItem(const engine::Params& attributes) override
    {
        // The class's own tag opening again inside its element reaches the
        // master as the loader's root tag; it is content, which the grammar
        // refuses, not a new item over the unfinished one.
        if (dispatcher.isInElement()) {
            dispatcher.onOpenTag(this->getRootTag(), attributes);
            return;
        }
        dispatcher.begin(static_cast<TLoader*>(this), this->getRootTag());
        this->startItem(attributes);
    }

    void startElement(const std::string& name, const engine::Params& attributes) override
    {
        dispatcher.onOpenTag(name, attributes);
    }
    void endElement(const std::string& name) override { dispatcher.onCloseTag(name); }
    void characters(const std::string& text) override { dispatcher.onText(text); }

    const Dispatcher& getDispatcher() const { return dispatcher; }

protected:
    Dispatcher dispatcher;
};
