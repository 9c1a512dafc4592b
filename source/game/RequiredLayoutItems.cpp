/*
 * Keeps, in one table, which layout items each part of the game needs (the part, the item's name
 * constant, its kind and how the name is formed), and answers from it: of() and fixedNames()
 * filter the table by part, while userName() and kindName() give printable labels for a part and a
 * kind.
 */
#include "source/game/RequiredLayoutItems.h"

using R = RequiredLayoutItems;

const std::vector<R::Item>& RequiredLayoutItems::all()
{
    // The table is a function-local static, built once on the first call and returned by
    // reference, so the reference stays valid for the rest of the program; of() and fixedNames()
    // keep this row order.
    static const std::vector<Item> table = {
        {User::LoadingScreen, kLoadBar, Kind::Component},

        {User::Hud, kFrenzyMeterAttach, Kind::Group},

        // The chest's group first: its presence asks for the rest.
        {User::JackpotChest, kJackpotGroup, Kind::Component},
        {User::JackpotChest, kChestLock, Kind::Component},
        {User::JackpotChest, kChestAnim, Kind::Animation},
        {User::JackpotChest, kChestFreeze, Kind::Component},

        {User::GameTimer, kTimeText, Kind::TextItem},
        {User::GameTimer, kFreezeImage, Kind::Component},

        {User::FrenzyMeter, kFrenzyBars[0], Kind::Component},
        {User::FrenzyMeter, kFrenzyButtons[0], Kind::Component},
        {User::FrenzyMeter, kFrenzyBars[1], Kind::Component},
        {User::FrenzyMeter, kFrenzyButtons[1], Kind::Component},
        {User::FrenzyMeter, kFrenzyBars[2], Kind::Component},
        {User::FrenzyMeter, kFrenzyButtons[2], Kind::Component},
        {User::FrenzyMeter, kNormalSlots, Kind::Component},
        {User::FrenzyMeter, kFrenzySlots, Kind::Component},
        {User::FrenzyMeter, kTooltipFocus, Kind::Component},
        {User::FrenzyMeter, kOverflowStars, Kind::Group},
        {User::FrenzyMeter, kStarSlot, Kind::Group, Naming::Numbered},

        {User::CoinScale, kTrayGroupKey, Kind::Group, Naming::DataKey},
        {User::CoinScale, kTrayLowerBoundKey, Kind::Component, Naming::DataKey},

        {User::CoinMeter, kCountUpBar, Kind::Component},
        {User::CoinMeter, kBarStart, Kind::Component},
        {User::CoinMeter, kBarEnd, Kind::Component},

        {User::Journal, kScrollTop, Kind::Component},
        {User::Journal, kScrollBottom, Kind::Component},
        {User::Journal, kClientArea, Kind::Group},

        {User::Building, kMainOffset, Kind::Component},
        {User::Building, kCompositeAttach, Kind::Component},

        {User::TooltipBackground, kClientAreaAttach, Kind::Group},

        {User::StatsScreen, kMedalAttachKey, Kind::Component, Naming::DataKey},
    };
    return table;
}

// Copies the part's rows in table order; the result is empty when the part has no row.
std::vector<R::Item> RequiredLayoutItems::of(User user)
{
    std::vector<Item> rows;
    for (const Item& item : all())
        if (item.user == user)
            rows.push_back(item);
    return rows;
}

// Only rows whose naming is Naming::Fixed give a name; Numbered and DataKey rows are skipped. For
// example, StatsScreen's one row is DataKey, so its list is empty.
std::vector<std::string> RequiredLayoutItems::fixedNames(User user)
{
    std::vector<std::string> names;
    for (const Item& item : all())
        if (item.user == user && item.naming == Naming::Fixed)
            names.emplace_back(item.name);
    return names;
}

const char* RequiredLayoutItems::userName(User user)
{
    switch (user) {
    case User::LoadingScreen: return "LOADING SCREEN";
    case User::Hud: return "HUD";
    case User::JackpotChest: return "JACKPOT CHEST";
    case User::GameTimer: return "GAME TIMER";
    case User::FrenzyMeter: return "CLICK FRENZY METER";
    case User::CoinScale: return "COIN SCALE";
    case User::CoinMeter: return "POSTLEVEL COIN METER";
    case User::Journal: return "JOURNAL";
    case User::Building: return "BUILDING";
    case User::TooltipBackground: return "TOOLTIP BACKGROUND";
    case User::StatsScreen: return "STATISTICS SCREEN";
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to User.
    return "?";
}

const char* RequiredLayoutItems::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Component: return "item";
    case Kind::Group: return "group";
    case Kind::TextItem: return "text item";
    case Kind::Animation: return "animation";
    }
    // As in userName(), "?" answers a Kind value that matches none of the four cases.
    return "?";
}
