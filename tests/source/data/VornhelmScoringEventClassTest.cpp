// "scoringevent" elements through the real loader: the list attributes and
// the timed items written as children.

#include "source/data/DataAccess.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datatest::inFile;
using Item = VornhelmScoringEventClass::ItemDesc;

// Returns the item names in their stored order.
std::vector<std::string> namesOf(const std::vector<Item>& items)
{
    std::vector<std::string> names;
    for (const Item& item : items)
        names.push_back(item.name);
    return names;
}

class ScoringEvents : public datatest::DataElementsTest {
protected:
    // Loads the element, then returns the item named "e" as a scoring event.
    VornhelmScoringEventClass* load(const std::string& element)
    {
        DataElementsTest::load(element);
        return item<VornhelmScoringEventClass>("e");
    }
};

TEST_F(ScoringEvents, ListAttributesComeFirstThenTheChildrenInOrder)
{
    const VornhelmScoringEventClass* e = load(R"xml(
        <scoringevent name="e" sounds="A, b,,c" splats="Big" fx="f" points="50" instantpoints="true"
                      randoffsetbounds="-5,-6,5,6" offset="1,2">
            <sound name="D" delay="0.5"/><sound/>
            <msgdispatch message=" Hi There " delay="2"/><msgdispatch/>
            <subevent name="sub" offset="3,4" delay="1"/><subevent offset="1,1"/>
            <fx name="glow" offset="0,1" killevent="k"/>
            <splat name="s" overridelifetime="2.5" killevent="gone" delay="0.25"/><splat overridelifetime="9"/>
            <star/><star offs="1,2" randoffsradius="3" startscale="0.5" velocity="40" delay="1"/>
            <coin anim="flip" value="3" offs="1,1" randoffsradius="2" startscale="0.5" coinfx="shine" delay="0.1"/>
        </scoringevent>)xml");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->randOffsetBounds.left, -5);
    EXPECT_EQ(e->randOffsetBounds.bottom, 6);
    EXPECT_EQ(e->offset, engine::Vector2<float>(1.0f, 2.0f));
    EXPECT_EQ(e->points, 50);
    EXPECT_TRUE(e->instantPoints);
    // Items are not trimmed; children keep their names as written.
    EXPECT_EQ(namesOf(e->sounds), (std::vector<std::string>{"a", " b", "c", "D"}));
    EXPECT_EQ(e->sounds[3].delay, 0.5f);
    EXPECT_EQ(namesOf(e->splats), (std::vector<std::string>{"big", "s"}));
    // The splat from the attribute list has no override lifetime, so it is 0. The nameless splat
    // child is not kept.
    EXPECT_EQ(e->splats[0].overrideLifetime, 0.0f);
    EXPECT_EQ(e->splats[1].overrideLifetime, 2.5f);
    EXPECT_EQ(e->splats[1].killEvent, "gone");
    EXPECT_EQ(e->splats[1].delay, 0.25f);
    EXPECT_EQ(namesOf(e->fx), (std::vector<std::string>{"f", "glow"}));
    EXPECT_EQ(e->fx[1].killEvent, "k");
    EXPECT_EQ(e->fx[1].offset, engine::Vector2<float>(0.0f, 1.0f));
    ASSERT_EQ(e->messages.size(), 1u);
    // " Hi There " is trimmed and lower-cased, and the message without text is dropped.
    EXPECT_EQ(e->messages[0].name, "hi there");
    EXPECT_EQ(e->messages[0].delay, 2.0f);
    // The subevent without a name is not kept.
    ASSERT_EQ(e->subEvents.size(), 1u);
    EXPECT_EQ(e->subEvents[0].offset, engine::Vector2<float>(3.0f, 4.0f));
    EXPECT_EQ(e->subEvents[0].delay, 1.0f);

    // Stars need no name, so both are kept. The first one shows the defaults: scale 1, velocity
    // 100, offset 0 and delay 0.
    ASSERT_EQ(e->stars.size(), 2u);
    EXPECT_EQ(e->stars[0].startScale, 1.0f);
    EXPECT_EQ(e->stars[0].velocity, 100.0f);
    EXPECT_EQ(e->stars[0].offs, engine::Vector2<float>(0.0f, 0.0f));
    EXPECT_EQ(e->stars[0].delay, 0.0f);
    EXPECT_EQ(e->stars[1].velocity, 40.0f);
    EXPECT_EQ(e->stars[1].randOffsRadius, 3.0f);
    ASSERT_EQ(e->coins.size(), 1u);
    const VornhelmScoringEventClass::CoinDesc& coin = e->coins[0];
    EXPECT_EQ(coin.anim, "flip");
    EXPECT_EQ(coin.value, 3);
    EXPECT_EQ(coin.startScale, 0.5f);
    EXPECT_EQ(coin.coinFx, "shine");
    EXPECT_EQ(coin.delay, 0.1f);
}

TEST_F(ScoringEvents, AnEventWithANameAloneIsEmpty)
{
    // A baseclass that names nothing defined still loads as an empty event.
    const VornhelmScoringEventClass* e = load(R"xml(<scoringevent name="e" baseclass="other"/>)xml");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->points, 0);
    EXPECT_FALSE(e->instantPoints);
    EXPECT_TRUE(e->sounds.empty() && e->splats.empty() && e->fx.empty() && e->coins.empty() && e->stars.empty());
}

TEST_F(ScoringEvents, ACoinNeedsAnAnimationAndAPositiveValue)
{
    // A negative value, a missing value and a missing animation each give the same error.
    for (const char* coin : {R"xml(<coin anim="x" value="-1"/>)xml", R"xml(<coin anim="x"/>)xml",
                             R"xml(<coin value="2"/>)xml"})
        EXPECT_EQ(loadTextError(std::string(R"xml(<vornhelmdata><scoringevent name="e">)xml") + coin +
                                "</scoringevent></vornhelmdata>"),
                  inFile("NEED ANIM AND POSITIVE VALUE FOR COINS IN SCORING EVENTS!", "data.xml"))
            << coin;
}

} // namespace
