/*
 * Builds a GameboardClass from a "board" element. startItem may first copy a base board. The tag
 * handlers then add pools, the pot size, span classes and placements in document order. A
 * "vspanclass" is assembled in pendingSpan between its open and close tags, with its "pot"
 * children appended in order, and is stored under its name on close. Positions are parsed strictly
 * by readPlacementPos through the helpers below. A missing or malformed position, or an
 * out-of-range "repeat", stops the load.
 */
#include "source/data/GameboardClassLoader.h"

#include "engine/FatalError.h"
#include "engine/Params.h"

#include <cerrno>
#include <cstdlib>

namespace {

// One integer from p on (leading blanks skipped), within the extent.
bool readCoordinate(const char*& p, int& out)
{
    char* end = nullptr;
    // strtol sets errno only on overflow, so a stale ERANGE left by earlier code would otherwise
    // reject a valid number.
    errno = 0;
    const long value = std::strtol(p, &end, 10);
    // end == p means no digits were read, as in "" or "x,3". strtol itself skips leading blanks.
    if (end == p || errno == ERANGE)
        return false;
    // "100" and "-100" pass, while "101" parses but is rejected.
    if (value < -GameboardClassLoader::kMaxLayoutExtent || value > GameboardClassLoader::kMaxLayoutExtent)
        return false;
    out = static_cast<int>(value);
    // p moves only on success, so the next step resumes right after the digits.
    p = end;
    return true;
}

bool skipComma(const char*& p)
{
    // Blanks before the comma are allowed; blanks after it are skipped by the next strtol.
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != ',')
        return false;
    ++p;
    return true;
}

bool onlyBlanksLeft(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    // Trailing blanks are allowed, but "3,4x" fails here.
    return *p == '\0';
}

// Stores the pool under its name when both "name" and "class" are written.
void readPoolEntry(const engine::Params& attributes, std::map<std::string, std::string>& pools)
{
    const std::string name = attributes.getString("name", "");
    const std::string className = attributes.getString("class", "");
    // A pool missing either attribute is skipped without error, and a repeated name replaces the
    // earlier class.
    if (!name.empty() && !className.empty())
        pools[name] = className;
}

} // namespace

void GameboardClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "cellspawningpool", &GameboardClassLoader::onCellSpawningPool);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "pathidpool", &GameboardClassLoader::onPathIdPool);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "potprops", &GameboardClassLoader::onPotProps);
    // "layout" gets a null handler; only its children below carry handlers.
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "layout", nullptr);
    Dispatcher::addOpenTagHandler("layout", "vspanclass", &GameboardClassLoader::onVSpanClass);
    Dispatcher::addCloseTagHandler("vspanclass", &GameboardClassLoader::onVSpanClassEnd);
    // "pot" under "vspanclass" and "pot" under "layout" reach different handlers, chosen by their
    // parent.
    Dispatcher::addOpenTagHandler("vspanclass", "pot", &GameboardClassLoader::onSpanPot);
    Dispatcher::addOpenTagHandler("layout", "vspan", &GameboardClassLoader::onPlaceSpan);
    Dispatcher::addOpenTagHandler("layout", "pot", &GameboardClassLoader::onPlacePot);
}

void GameboardClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    // Span state left over from a previous board is cleared before this element's children arrive.
    pendingSpan = nullptr;
    spanName.clear();
    spanPoolName.clear();
    typedItem->offset = {0, 0};
    // A base that cannot be found is reported by the lookup; while data
    // errors are suppressed the board keeps its defaults.
    const std::string baseName = attributes.getString("baseboard", "");
    if (!baseName.empty()) {
        if (GameboardClass* base = findDataItemAs<GameboardClass>(baseName, dataSet))
            *typedItem = *base;
    }
    // Without "offset" the board keeps the base's offset, or {0,0} when there is no base.
    typedItem->offset = attributes.getVector2i("offset", typedItem->offset);
}

bool GameboardClassLoader::onCellSpawningPool(const engine::Params& attributes)
{
    readPoolEntry(attributes, typedItem->cellSpawningPools);
    return true;
}

bool GameboardClassLoader::onPathIdPool(const engine::Params& attributes)
{
    readPoolEntry(attributes, typedItem->pathIdPools);
    return true;
}

bool GameboardClassLoader::onPotProps(const engine::Params& attributes)
{
    // A "potprops" without "size" sets {75, 34}, not the {48, 56} the class starts with.
    typedItem->potSize = attributes.getVector2i("size", {75, 34});
    return true;
}

bool GameboardClassLoader::onVSpanClass(const engine::Params& attributes)
{
    // Cleared so a pool taken by the previous span class is not carried into this one.
    spanPoolName.clear();
    pendingSpan = new VSpanClass;
    spanName = attributes.getString("name", "");
    spanGetsFromPool = attributes.getBool("getfromspawningpool", false);
    return true;
}

bool GameboardClassLoader::onVSpanClassEnd()
{
    if (!spanPoolName.empty()) {
        for (PotClass& pot : pendingSpan->pots) {
            // Only pots with no spawning pool of their own, an initial cell class other than
            // "normal", and a source pool still at "__default" take the span's pool. For example,
            // if one pot names pool "A", such pots take "A" as their source.
            if (pot.spawningPoolId.empty() && pot.initialCellClass != "normal" && pot.sourcePoolId == "__default")
                pot.sourcePoolId = spanPoolName;
        }
    }
    // A repeated name replaces the earlier span class, including one copied from the base board.
    typedItem->vspanClasses[spanName] = pendingSpan;
    pendingSpan = nullptr;
    spanName.clear();
    return true;
}

bool GameboardClassLoader::onSpanPot(const engine::Params& attributes)
{
    // "repeat" must lie from 0 to kMaxLayoutExtent. A value of 0 adds no pots, but the pot's
    // spawning pool can still become the span's pool below.
    const int repeat = attributes.getInt("repeat", 1);
    if (repeat < 0)
        engine::fatalErrorNoBox("BOARD %s: \"repeat\" CANNOT BE NEGATIVE", itemName.c_str());
    if (repeat > kMaxLayoutExtent)
        engine::fatalErrorNoBox("BOARD %s: \"repeat\" CANNOT BE ABOVE %d", itemName.c_str(), kMaxLayoutExtent);
    const PotClass pot(attributes);
    pendingSpan->pots.insert(pendingSpan->pots.end(), static_cast<std::size_t>(repeat), pot);
    // Each later pot with a spawning pool overrides the earlier one, so the last such pot in the
    // span wins.
    if (spanGetsFromPool && !pot.spawningPoolId.empty())
        spanPoolName = pot.spawningPoolId;
    return true;
}

bool GameboardClassLoader::onPlaceSpan(const engine::Params& attributes)
{
    RefPtr<VSpanInstance> placement(new VSpanInstance);
    // The class name is not checked here. An unknown one makes findSpanClass return null and the
    // entry's height 0.
    placement->spanClass = attributes.getString("class", "");
    placement->pos = readPlacementPos(attributes);
    typedItem->layout.push_back(placement);
    return true;
}

bool GameboardClassLoader::onPlacePot(const engine::Params& attributes)
{
    RefPtr<VSpanInstance> placement(new VSpanInstance);
    placement->pos = readPlacementPos(attributes);
    placement->pot = PotClass(attributes);
    // Marked so height and span lookups treat the entry as one pot and skip the span classes.
    placement->singlePot = true;
    typedItem->layout.push_back(placement);
    return true;
}

engine::Vector2<int> GameboardClassLoader::readPlacementPos(const engine::Params& attributes) const
{
    // Checked separately so a missing "pos" gets its own message instead of the format error.
    if (!attributes.has("pos"))
        engine::fatalErrorNoBox("BOARD %s: A PLACEMENT NEEDS \"pos\"", itemName.c_str());
    const std::string text = attributes.getString("pos", "");
    const char* p = text.c_str();
    engine::Vector2<int> pos;
    // Accepts "3,-2" and " 3 , -2 ", but rejects "3", "3,4,5" and "3.5,4" (the "." stops the first
    // number before the comma).
    if (!readCoordinate(p, pos.x) || !skipComma(p) || !readCoordinate(p, pos.y) || !onlyBlanksLeft(p))
        engine::fatalErrorNoBox("BOARD %s: \"pos\" MUST BE TWO INTEGERS FROM %d TO %d, NOT \"%s\"", itemName.c_str(),
                                -kMaxLayoutExtent, kMaxLayoutExtent, text.c_str());
    return pos;
}
