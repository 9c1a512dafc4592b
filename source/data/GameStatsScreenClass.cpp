/*
 * Holds the stats-screen data class: rows of displayed statistics, each with named formulas that
 * combine two terms by an operation. parseDisplayStat appends a row and parseFormula adds to the
 * last one, so formulas must follow their row; checkLastRow rejects a row whose formulas form a
 * cycle. evaluateTerm reads a term as a number, a formula of the row, or a statistic from the
 * caller's StatLookup. showValue writes the clamped whole value in the row's format.
 */
#include "source/data/GameStatsScreenClass.h"

#include "engine/FatalError.h"
#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "source/data/FactorySlot.h"
#include "ui/TextItem.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Shared by the check at load time and the evaluation at display time; both stop on a cycle.
constexpr const char* kCircularFormula = "CIRCULAR REFERENCE IN STAT FORMULA \"%s\"";

} // namespace

void GameStatsScreenClass::Stat::readAttributes(const engine::Params& attributes)
{
    // Each attribute gets a fixed default; a new row takes nothing from earlier rows.
    displayFormat = parseStatDisplayFormat(attributes.getString("displayformat", "normal"));
    countSpeed = attributes.getFloat("countspeed", 1.0f);
    countTime = attributes.getFloat("counttime", 0.0f);
    layoutAttach = attributes.getString("layoutattach", "");
    medalAttach = attributes.getString("medalattach", "");
    medalScoreEvent = attributes.getString("medalscoreevent", "");
    medalThreshold = attributes.getString("medalthreshold", "");
    medalImgDelay = attributes.getFloat("medalimgdelay", 0.0f);
    postCountDelay = attributes.getFloat("postcountdelay", 0.0f);
    preCountDelay = attributes.getFloat("precountdelay", 0.0f);
    pointsPerScoreUnit = attributes.getFloat("pointsperscoreunit", 0.0f);
    soundTickTimer = attributes.getFloat("soundticktimer", 0.1f);
    soundPitchRange = attributes.getRange("soundpitchrange", {1.0f, 1.0f});
    tickSound = attributes.getString("ticksound", "");
    failScoreEvent = attributes.getString("failscoreevent", "");
}

const StatFormula* GameStatsScreenClass::Stat::formulaOfTerm(const std::string& term) const
{
    // A term that parses as a non-zero number is a literal and never a formula name: "2" is a
    // number, while "0" or "x" is looked up among the formulas.
    if (term.empty() || std::atof(term.c_str()) != 0.0)
        return nullptr;
    auto it = formulas.find(term);
    return it == formulas.end() ? nullptr : &it->second;
}

float GameStatsScreenClass::Stat::evaluateTerm(const std::string& term, const StatLookup& stats) const
{
    std::set<std::string> open;
    return evaluateTerm(term, stats, open);
}

float GameStatsScreenClass::Stat::evaluateTerm(const std::string& term, const StatLookup& stats,
                                               std::set<std::string>& open) const
{
    if (term.empty())
        return 0.0f;
    // Only a non-zero parse counts as a literal; "0" and "0.0" go on to the formula and statistic
    // lookups.
    const double number = std::atof(term.c_str());
    if (number != 0.0)
        return static_cast<float>(number);
    const StatFormula* formula = formulaOfTerm(term);
    if (!formula)
        return stats(term);
    // open holds the formulas being evaluated on the current path, so meeting one again means a
    // cycle. For example, a = b + c with b = a * 2 stops here when a is met the second time.
    if (!open.insert(term).second)
        engine::fatalError(kCircularFormula, term.c_str());
    const float a = evaluateTerm(formula->statName1, stats, open);
    const float b = evaluateTerm(formula->statName2, stats, open);
    // Erased after both operands, so a formula used twice side by side, not inside itself, is no
    // cycle.
    open.erase(term);
    return formula->operation->apply(a, b);
}

// The formula's own name is not put in open, so a term that leads back to it is caught one step
// later, when that name is met a second time.
float GameStatsScreenClass::Stat::evaluateFormula(const StatFormula& formula, const StatLookup& stats) const
{
    std::set<std::string> open;
    const float a = evaluateTerm(formula.statName1, stats, open);
    const float b = evaluateTerm(formula.statName2, stats, open);
    return formula.operation->apply(a, b);
}

// A depth-first walk from every formula of the row; returns the first name found on a cycle, or an
// empty string when there is none.
std::string GameStatsScreenClass::Stat::findCircularFormula() const
{
    std::set<std::string> open;
    std::set<std::string> done;
    std::string circular;
    for (const auto& entry : formulas) {
        if (reachesOpenFormula(entry.first, open, done, circular))
            return circular;
    }
    return "";
}

bool GameStatsScreenClass::Stat::reachesOpenFormula(const std::string& term, std::set<std::string>& open,
                                                    std::set<std::string>& done, std::string& circular) const
{
    const StatFormula* formula = formulaOfTerm(term);
    // done holds formulas already shown to be free of cycles, so a shared sub-formula is walked
    // once; a term that is not a formula ends the walk.
    if (!formula || done.count(term))
        return false;
    if (!open.insert(term).second) {
        circular = term;
        return true;
    }
    if (reachesOpenFormula(formula->statName1, open, done, circular) ||
        reachesOpenFormula(formula->statName2, open, done, circular))
        return true;
    open.erase(term);
    done.insert(term);
    return false;
}

int GameStatsScreenClass::Stat::wholeValue(float value)
{
    // Statistics can grow past what an int holds (a percentage of a tiny
    // total, a product of large counts): such values are written at the
    // limit instead of converting out of range.
    if (std::isnan(value))
        return 0;
    // Floor, not truncation: -2.5 gives -3. The comparison is in double because the int maximum is
    // not exact as a float; 3e9 gives 2147483647.
    const double whole = std::floor(static_cast<double>(value));
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

void GameStatsScreenClass::Stat::showValue(TextItem* item, StatDisplayFormat format, float value)
{
    const int whole = wholeValue(value);
    // The value is not scaled for Percent, so 0.5 shows as "0%". Time passes the whole value to
    // setTime, and Normal and any other enum value end at setNumber.
    switch (format) {
    case StatDisplayFormat::Percent:
        item->setString(formatString("%d%%", whole));
        return;
    case StatDisplayFormat::Time:
        item->setTime(whole, true);
        return;
    case StatDisplayFormat::Normal:
        break;
    }
    item->setNumber(whole, "");
}

AbstractClassInstance* GameStatsScreenClass::createInstance()
{
    return FactorySlot<GameStatsScreenClass>::create(this, nullptr);
}

AbstractClassInstance* GameStatsScreenClass::createInstance(void*)
{
    return createInstance();
}

void GameStatsScreenClass::readAttributes(const engine::Params& attributes)
{
    layout = attributes.getString("layout", "");
    scoreAttach = attributes.getString("scoreattach", "");
    finalScoreEvent = attributes.getString("finalscoreevent", "");
}

void GameStatsScreenClass::parseDisplayStat(const engine::Params& attributes)
{
    Stat row;
    row.readAttributes(attributes);
    rows.push_back(row);
}

void GameStatsScreenClass::parseFormula(const engine::Params& attributes, const std::string& fixedName)
{
    // A name fixed by the caller comes before the "name" attribute; an empty result stops the
    // load.
    const std::string name = fixedName.empty() ? attributes.getString("name", "") : fixedName;
    if (name.empty())
        engine::fatalErrorNoBox("NAMELESS NUMBER!");
    if (rows.empty())
        return;  // the grammar admits formulas only inside a row
    // operator[] creates or overwrites the entry, so a name repeated in one row keeps the later
    // formula.
    StatFormula& formula = rows.back().formulas[name];
    formula.statName1 = attributes.getString("statname1", "");
    formula.statName2 = attributes.getString("statname2", "");
    formula.operation = &statOperationByName(attributes.getString("operation", ""));
}

// Looks only at the newest row; a row that is no longer last when this runs is not checked by it.
void GameStatsScreenClass::checkLastRow() const
{
    if (rows.empty())
        return;
    const std::string circular = rows.back().findCircularFormula();
    if (!circular.empty())
        engine::fatalErrorNoBox(kCircularFormula, circular.c_str());
}
