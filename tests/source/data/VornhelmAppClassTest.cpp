// The application class's store location: which vendor names and game keys
// may become parts of the store path.

#include "source/data/VornhelmAppClass.h"

#include <gtest/gtest.h>

#include <string>

// Empty names, names over 64 chars, "..", a leading dot or space, slashes, tabs, colons and
// non-ASCII bytes (the UTF-8 é) are refused. Dots, spaces and dashes inside a name, including
// "a..b", pass, and 64 chars is the longest accepted.
TEST(VornhelmAppClass, StoreNamesAreOneSafePathPart)
{
    struct Case {
        std::string name;
        bool safe;
    };
    for (const Case& c : {Case{"Glimmerock", true}, Case{"My Game-2_v1.0", true}, Case{"a..b", true},
                          Case{std::string(64, 'x'), true}, Case{"", false}, Case{std::string(65, 'x'), false},
                          Case{"..", false}, Case{".hidden", false}, Case{" lead", false}, Case{"a/b", false},
                          Case{"a\\b", false}, Case{"tab\there", false}, Case{"colon:", false},
                          Case{"caf\xc3\xa9", false}})
        EXPECT_EQ(VornhelmAppClass::isSafeStoreName(c.name), c.safe) << c.name;
}

TEST(VornhelmAppClass, StorePathJoinsVendorAndGameKey)
{
    VornhelmAppClass app;
    app.vendorName = "Glimmerock";
    app.gameKey = "Game";
    // The store path is "Software\" + vendor + "\" + gameKey.
    EXPECT_EQ(app.getStorePath(), "Software\\Glimmerock\\Game");
    EXPECT_TRUE(app.hasSafeStorePath());
    // An empty gameKey is not a safe name, so the whole path is refused.
    app.gameKey = "";
    EXPECT_FALSE(app.hasSafeStorePath());
}
