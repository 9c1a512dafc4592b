// Path IDs: validity, rotation, side masks and side removal.
#include "source/game/board/PathID.h"

#include <gtest/gtest.h>

namespace {

TEST(PathID, StartsAsNoPathWithAStaleMask)
{
    const PathID none;
    // A default ID reads "invalid", fails the validity check, and starts dirty, like any new ID,
    // until updateSideMask runs.
    EXPECT_EQ(none.text(), "invalid");
    EXPECT_TRUE(none.dirty);
    EXPECT_FALSE(isValidPathID(none));
    const PathID given("024");
    EXPECT_EQ(given.text(), "024");
    EXPECT_TRUE(given.dirty);
}

TEST(PathID, Validity)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},        {"0", true},        {"9", true},         {"03", true},  {"012345", true},
        {"0123456", false}, {"0a", false},     {"invalid", false},  {" 3", false}, {"-1", false},
    };
    // Digits are accepted without a check on their range, since "9" is valid. So "0123456" fails
    // on its seven characters, not on the digit 6. An empty ID is valid.
    for (const auto& c : cases)
        EXPECT_EQ(isValidPathID(PathID(c.text)), c.valid) << '"' << c.text << '"';
}

TEST(PathID, RotationMovesEverySideAndSorts)
{
    const struct {
        const char* text;
        Direction rotation;
        const char* rotated;
    } cases[] = {
        {"05", Direction::upRight, "01"},
        {"03", Direction::upRight, "14"},
        {"03", Direction::fromSide(7), "14"},
        {"03", Direction::fromSide(-1), "25"},
        {"14", Direction::down, "14"},
        {"0", Direction::upLeft, "5"},
        {"024", Direction::none, "024"},
        {"", Direction::downRight, ""},
        {"310", Direction::up, "013"},
    };
    // Every digit moves by the rotation and the digits are re-sorted ("310" by up gives "013").
    // The same object is returned and marked dirty again. Rotating by none, or rotating an empty
    // ID, leaves the text alone.
    for (const auto& c : cases) {
        PathID id(c.text);
        id.updateSideMask();
        PathID& result = rotatePathID(id, c.rotation);
        EXPECT_EQ(&result, &id);
        EXPECT_EQ(id.text(), c.rotated) << c.text << " by " << c.rotation.value;
        EXPECT_TRUE(id.dirty);
    }
}

TEST(PathID, RawRotationsWrapAllTheSame)
{
    PathID id("03");
    // rawSide(7) is not wrapped when it is made, but the rotation still wraps it like side 1.
    rotatePathID(id, Direction::rawSide(7));
    EXPECT_EQ(id.text(), "14");
}

TEST(PathID, SideMask)
{
    const struct {
        const char* text;
        uint32_t mask;
    } cases[] = {{"03", 9u}, {"00", 1u}, {"", 0u}, {"135", 42u}};
    // Side n sets bit n: "03" gives 1 + 8 = 9, "135" gives 2 + 8 + 32 = 42, and a repeated digit
    // sets its bit once. updateSideMask also clears dirty.
    for (const auto& c : cases) {
        PathID id(c.text);
        id.updateSideMask();
        EXPECT_EQ(id.sideMask, c.mask) << c.text;
        EXPECT_FALSE(id.dirty);
    }
}

TEST(PathID, RemoveSide)
{
    PathID id("035");
    id.updateSideMask();
    PathID::removeSide(id, Direction::down);
    EXPECT_EQ(id.text(), "05");
    EXPECT_TRUE(id.dirty);

    // Every copy of the side's digit is removed, so "3033" keeps only "0". none removes nothing.
    PathID twice("3033");
    PathID::removeSide(twice, Direction::down);
    EXPECT_EQ(twice.text(), "0");

    PathID kept("035");
    PathID::removeSide(kept, Direction::none);
    EXPECT_EQ(kept.text(), "035");
}

} // namespace
