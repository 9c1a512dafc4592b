// The loader of the parameter-sequence classes: "item" entries directly in
// the element, "random" entries of weighted items and "selector" entries of
// cycling items, each kept where it stands in the file. Every copied
// attribute set has its values lower-cased. "pathidpoolclass" is read by
// ParamSequenceClassLoader<PathIDPoolClass> itself; a class with attributes
// of its own derives from it, naming itself as TLoader, and replaces
// startItem (CellSpawningPoolClassLoader).
#pragma once

#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "source/data/DataClassLoader.h"
#include "source/data/ParamSequenceEntrySingle.h"
#include "source/data/ParamSequenceRandom.h"
#include "source/data/ParamSequenceSelector.h"

#include <cmath>
#include <type_traits>

template <class T, class TLoader = void>
class ParamSequenceClassLoader
    : public DataClassLoader<std::conditional_t<std::is_void_v<TLoader>, ParamSequenceClassLoader<T>, TLoader>, T> {
public:
    using Self = std::conditional_t<std::is_void_v<TLoader>, ParamSequenceClassLoader<T>, TLoader>;
    using Base = DataClassLoader<Self, T>;
    using Dispatcher = typename Base::Dispatcher;

    explicit ParamSequenceClassLoader(DataSet* dataSet) : Base(dataSet) {}
    ~ParamSequenceClassLoader() override = default;

    static void registerTagHandlers()
    {
        Base::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "item", &Self::onItem);
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "random", &Self::onRandom);
        Dispatcher::addCloseTagHandler("random", &Self::onRandomEnd);
        Dispatcher::addOpenTagHandler("random", "item", &Self::onRandomItem);
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "selector", &Self::onSelector);
        Dispatcher::addCloseTagHandler("selector", &Self::onSelectorEnd);
        Dispatcher::addOpenTagHandler("selector", "item", &Self::onSelectorItem);
    }

    // "name"; no "baseclass". Forgets what an element that ended in an error
    // left pending.
    void startItem(const engine::Params& attributes) override
    {
        Base::startItem(attributes);
        pendingRandom = nullptr;
        pendingSelector = nullptr;
        this->typedItem->name = this->itemName;
    }

    // An "item" in the element: a fixed entry of all its attributes.
    bool onItem(const engine::Params& attributes)
    {
        this->typedItem->entries.emplace_back(new ParamSequenceEntrySingle(copyOf(attributes)));
        return true;
    }

    bool onRandom(const engine::Params&)
    {
        pendingRandom = new ParamSequenceRandom;
        return true;
    }
    // The random entry takes its place when it closes.
    bool onRandomEnd()
    {
        this->typedItem->entries.emplace_back(pendingRandom);
        pendingRandom = nullptr;
        return true;
    }
    // An "item" of a random entry, with its "weight"; dropped unless the
    // weight is above 0 and finite.
    bool onRandomItem(const engine::Params& attributes)
    {
        const float weight = attributes.getFloat("weight", 0.0f);
        if (weight > 0.0f && std::isfinite(weight))
            pendingRandom->addEntry(copyOf(attributes), weight);
        return true;
    }

    bool onSelector(const engine::Params&)
    {
        pendingSelector = new ParamSequenceSelector;
        return true;
    }
    bool onSelectorEnd()
    {
        this->typedItem->entries.emplace_back(pendingSelector);
        pendingSelector = nullptr;
        return true;
    }
    bool onSelectorItem(const engine::Params& attributes)
    {
        pendingSelector->addEntry(copyOf(attributes));
        return true;
    }

protected:
    // A new set of the attributes with lower-cased values.
    static engine::Params* copyOf(const engine::Params& attributes)
    {
        auto* copy = new engine::Params(attributes);
        copy->lowerCaseValues();
        return copy;
    }

    RefPtr<ParamSequenceRandom> pendingRandom;      // between "random" and its close
    RefPtr<ParamSequenceSelector> pendingSelector;  // between "selector" and its close
};
