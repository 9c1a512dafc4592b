/*
 * Implements the steps every class loader shares. startItem records the item's lower-cased name
 * and creates the item. finishItem files the item in the target set under its key, then clears
 * both. The helpers build keys, report a missing base, and hand nested elements to loaders that
 * read into a private set. The key, error and private-set helpers all read itemName, so startItem
 * must run before them for each element.
 */
#include "source/data/AbstractDataItemLoader.h"

#include "engine/FatalError.h"
#include "engine/MasterDocHandler.h"
#include "engine/StringUtil.h"
#include "source/data/DataSet.h"

AbstractDataItemLoader::AbstractDataItemLoader(DataSet* dataSet) : dataSet(dataSet) {}

AbstractDataItemLoader::~AbstractDataItemLoader() = default;

void AbstractDataItemLoader::startItem(const engine::Params& attributes)
{
    // A missing "name" leaves itemName empty, so the key ends with " / " followed by the prefix
    // alone.
    itemName = toLowerCopy(attributes.getString("name", ""));
    currentItem = createItem(attributes);
}

bool AbstractDataItemLoader::finishItem()
{
    // Clearing the item and the name after storing restores the between-elements state the next
    // startItem expects.
    dataSet->addItem(itemKey(), currentItem.get());
    currentItem.reset();
    itemName.clear();
    return true;
}

void AbstractDataItemLoader::setNamePrefix(const std::string& prefix)
{
    namePrefix = prefix;
    // Example: "gems" becomes "gems.", while "gems." and "" stay as written, so a key never gets a
    // doubled or stray dot.
    if (!namePrefix.empty() && namePrefix.back() != '.')
        namePrefix += '.';
}

std::string AbstractDataItemLoader::itemKey() const
{
    return className() + " / " + namePrefix + itemName;
}

std::string AbstractDataItemLoader::shortItemKey() const
{
    return className() + " / " + itemName;
}

void AbstractDataItemLoader::reportMissingBase(const char* format, const std::string& baseName,
                                               bool baseNameFirst) const
{
    // Only the two references are swapped, so one call serves messages that name either the base
    // or the item first.
    const std::string& first = baseNameFirst ? baseName : itemName;
    const std::string& second = baseNameFirst ? itemName : baseName;
    engine::fatalErrorNoBox(format, first.c_str(), second.c_str());
}

bool AbstractDataItemLoader::handOffNested(LoaderFactory factory, const std::string& nestedClass,
                                           const std::string& tag, const engine::Params& attributes,
                                           RefPtr<DataSet>& privateSet, const std::string& setPrefix)
{
    if (!factory)
        engine::fatalErrorNoBox("NO LOADER FOR CLASS %s (element %s while loading %s)", nestedClass.c_str(),
                                tag.c_str(), shortItemKey().c_str());
    // The set is made once per item and reused by that item's later nested elements, so they all
    // fill the same private set.
    if (!privateSet) {
        privateSet = new DataSet(setPrefix + itemName, dataSet->isVerbose());
        privateSet->setParent(dataSet);
    }
    // The master holds the nested loader from here until the element closes;
    // every event up to then goes to it.
    getMaster()->pushAndStart(tag, factory(privateSet.get()), attributes);
    return false;
}

void AbstractDataItemLoader::ownInheritedPrivateSet(RefPtr<DataSet>& privateSet, const std::string& setPrefix) const
{
    RefPtr<DataSet> own = new DataSet(setPrefix + itemName, dataSet->isVerbose());
    // Without a base set the new set starts empty, but it is still linked to this loader's set.
    if (privateSet)
        own->addItemsOf(*privateSet);
    own->setParent(dataSet);
    privateSet = own;
}
