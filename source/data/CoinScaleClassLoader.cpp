/*
 * Builds a coin scale's data class from a "coinscale" element and its "stack" children. startItem
 * copies the named base class first, so every key defaults to the inherited value. Each "stack"
 * open tag then appends one stack, whose unwritten keys are taken from the last stored stack.
 */
#include "source/data/CoinScaleClassLoader.h"

#include "engine/FatalError.h"

#include <climits>
#include <cstdint>

void CoinScaleClassLoader::registerTagHandlers()
{
    // The base registration closes the root tag with finishItem; the stack handler is added to
    // that grammar.
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "stack", &CoinScaleClassLoader::onStack);
}

void CoinScaleClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    // Inheritance must come before the reads, since each read takes the current field as its
    // default; otherwise the base would overwrite the element's values.
    inheritBaseClass(a, "COIN SCALE CLASS %s CANNOT FIND BASE CLASS %s");
    CoinScaleClass& c = *typedItem;
    // Set after the copy, because the copy also brings the base's name.
    c.name = itemName;
    c.accel = a.getFloat("accel", c.accel);
    c.layout = a.getString("layout", c.layout);
    c.trayGroup = a.getString("traygroup", c.trayGroup);
    c.trayLowerBound = a.getString("traylowerbound", c.trayLowerBound);
    c.coinsTextItem = a.getString("coinstextitem", c.coinsTextItem);
    c.acidLandSound = a.getString("acidlandsound", c.acidLandSound);
    c.acidEatSound = a.getString("acideatsound", c.acidEatSound);
    c.acidChompSound = a.getString("acidchompsound", c.acidChompSound);
    c.acidOnCoinsImg = a.getString("acidoncoinsimg", c.acidOnCoinsImg);
    c.acidFx = a.getString("acidFx", c.acidFx);
    c.coinScaleTooltip = a.getString("coinscaletooltip", c.coinScaleTooltip);
    c.acidEatCoins = a.getInt("acideatcoins", c.acidEatCoins);
    c.trayWeight = a.getFloat("trayweight", c.trayWeight);
    c.springConstantMult = a.getFloat("springconstantmult", c.springConstantMult);
    c.acidTimerPerCoin = a.getFloat("acidtimerpercoin", c.acidTimerPerCoin);
    c.coinLandSound = a.getString("coinlandsound", c.coinLandSound);
    c.acidThrowFx = a.getString("acidthrowfx", c.acidThrowFx);
    c.tooltipOnNumCoins = a.getInt("tooltiponnumcoins", c.tooltipOnNumCoins);
    // Clears only the inherited stacks; the element's own stack children come after this and
    // append to the empty list.
    if (a.getBool("clearstacks", false))
        c.stacks.clear();
}

bool CoinScaleClassLoader::onStack(const engine::Params& a)
{
    std::vector<CoinScaleStackClass>& stacks = typedItem->stacks;
    // Once any stack exists, including an inherited one, this stack starts from the last one and
    // must name its own layoutattach.
    const bool follows = !stacks.empty();
    // The fixed defaults, or the last stack's values.
    CoinScaleStackClass stack;
    int compartments = 10;
    if (follows) {
        stack = stacks.back();
        stack.layoutAttach.clear();
        // Every stored stack has a positive compartment size.
        compartments = stack.maxItems / stack.compartmentSize;
    }
    stack.compartmentSize = a.getInt("compartmentsize", stack.compartmentSize);
    if (stack.compartmentSize < 1)
        engine::fatalErrorNoBox("COIN SCALE %s: STACK NEEDS A POSITIVE \"compartmentsize\"", itemName.c_str());
    stack.itemHeight = a.getInt("itemheight", stack.itemHeight);
    compartments = a.getInt("maxcompartments", compartments);
    // The capacity is reserved whole when the level starts: one slip of a
    // digit must stop the load, not take the memory.
    const int64_t items = static_cast<int64_t>(compartments) * stack.compartmentSize;
    // The product is taken in 64 bits so it cannot wrap an int before the check: 100000
    // compartments of 5 is 500000, above kMaxCapacity.
    if (items > CoinScaleStackClass::kMaxCapacity)
        engine::fatalErrorNoBox(
            "COIN SCALE %s: A STACK HOLDS AT MOST %d COINS, NOT %lld (\"maxcompartments\" %d OF %d)", itemName.c_str(),
            CoinScaleStackClass::kMaxCapacity, static_cast<long long>(items), compartments, stack.compartmentSize);
    stack.maxItems = static_cast<int>(items < INT_MIN ? INT_MIN : items);
    // Defaults to empty, not to the previous stack's attach point, so each following stack must
    // name its own.
    stack.layoutAttach = a.getString("layoutattach", "");
    if (follows && stack.layoutAttach.empty())
        engine::fatalErrorNoBox("NEED LAYOUT ATTACH FOR COIN SCALE STACK!");
    stack.coinXOffsetRange = a.getRange("coinxoffsetrange", stack.coinXOffsetRange);
    stack.coinXScaleRange = a.getRange("coinxscalerange", stack.coinXScaleRange);
    stack.minGoalCoinsToUse = a.getInt("mingoalcoinstouse", stack.minGoalCoinsToUse);
    stack.extraCompartments = a.getInt("extracompartments", stack.extraCompartments);
    stacks.push_back(stack);
    return true;
}
