// The layout items the game's code cannot do without, in one table: each
// part that builds itself from a layout checks its own rows when it is made,
// and the start-up validation checks every layout the data names against the
// same rows before the title shows.
#pragma once

#include <string>
#include <vector>

class RequiredLayoutItems {
public:
    // The part of the game that reads the items, and so the layout they live in.
    enum class User {
        LoadingScreen,      // the app class's "loadingscreenlayout"
        Hud,                // the HUD class's layout
        JackpotChest,       // the HUD's layout, when it holds the chest's first item
        GameTimer,          // each game timer class's layout
        FrenzyMeter,        // each click-frenzy meter class's layout
        CoinScale,          // each coin scale class's layout
        CoinMeter,          // the money count's layout
        Journal,            // each journal class's layout
        Building,           // each building's layout
        TooltipBackground,  // the four layouts of each tooltip background set
        StatsScreen,        // each statistics screen class's layout
    };

    // How the code finds the item, and so what the layout must make of it.
    enum class Kind {
        Component,  // any named element
        Group,      // "group", "compositeGroup" or a named "clipGroup"
        TextItem,   // a named "text"
        Animation,  // an "animation"
    };

    // Where the item's name comes from.
    enum class Naming {
        Fixed,     // name is the item's name
        DataKey,   // name is a key of the user's data class; its value names the item
        Numbered,  // name is a prefix; the class's count numbers the items from 0
    };

    struct Item {
        User user;
        const char* name;
        Kind kind;
        Naming naming = Naming::Fixed;
    };

    // The whole table, each user's rows in the order its construction checks them.
    static const std::vector<Item>& all();
    // One user's rows.
    static std::vector<Item> of(User user);
    // The user's fixed items' names, in order.
    static std::vector<std::string> fixedNames(User user);
    // "HUD", "JOURNAL", ...: for messages.
    static const char* userName(User user);
    static const char* kindName(Kind kind);

    // The money count's layout, a fixed path.
    static constexpr const char* kCoinMeterLayout = "config/screens/postlevelcoinmeter.xml";

    // The names the code also reads by name.
    static constexpr const char* kLoadBar = "loadbar";
    static constexpr const char* kFrenzyMeterAttach = "clickfrenzymeterattach";
    static constexpr const char* kJackpotGroup = "jackpotgroup";
    static constexpr const char* kChestLock = "chestlock";
    static constexpr const char* kChestAnim = "chestanim";
    static constexpr const char* kChestFreeze = "chestfreeze";
    static constexpr const char* kTimeText = "timetext";
    static constexpr const char* kFreezeImage = "freezeimg";
    static constexpr const char* kFrenzyBars[3] = {"bar_notready", "bar_ready", "bar_active"};
    static constexpr const char* kFrenzyButtons[3] = {"button_notready", "button_ready", "button_active"};
    static constexpr const char* kNormalSlots = "normalslots";
    static constexpr const char* kFrenzySlots = "frenzyslots";
    static constexpr const char* kTooltipFocus = "tooltipfocus";
    static constexpr const char* kOverflowStars = "overflowstars";
    static constexpr const char* kStarSlot = "starslot";
    static constexpr const char* kTrayGroupKey = "traygroup";
    static constexpr const char* kTrayLowerBoundKey = "traylowerbound";
    static constexpr const char* kCountUpBar = "countupbar";
    static constexpr const char* kBarStart = "barstart";
    static constexpr const char* kBarEnd = "barend";
    static constexpr const char* kScrollTop = "scrolltop";
    static constexpr const char* kScrollBottom = "scrollbottom";
    static constexpr const char* kClientArea = "clientarea";
    static constexpr const char* kMainOffset = "mainoffset";
    static constexpr const char* kCompositeAttach = "compositeattach";
    static constexpr const char* kClientAreaAttach = "clientareaattach";
    static constexpr const char* kMedalAttachKey = "medalattach";
};
