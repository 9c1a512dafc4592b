// Image layers of cells and rewards read through the real loaders: adding,
// replacing and deleting inherited layers, insertion points, repeated copies,
// the named containers and the reward's differences.

#include "source/data/CellClass.h"
#include "source/data/CellRewardClass.h"
#include "source/data/DataAccess.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;

// Copies the order into a vector so EXPECT_EQ can compare it and print it on failure.
// CellImageLayerOrder only needs to be iterable.
Names orderOf(const CellImageLayerOrder& order)
{
    return Names(order.begin(), order.end());
}

class CellImageLayers : public datatest::DataElementsTest {
protected:
    // Loads base cell "a" (layers a1, a2) and the given element after it;
    // returns the cell class named b.
    CellClass* derived(const std::string& element)
    {
        // Base "a" comes first in the same document, so a following element with baseclass="a" can
        // find it. Each call loads a fresh document.
        load(R"xml(<cellclass name="a"><layers><layer name="a1" resource="r1"/><layer name="a2" resource="r2"/></layers></cellclass>
            )xml" + element);
        return item<CellClass>("b");
    }

    // Wraps the given layer elements in a cellreward named "w" and returns it.
    CellRewardClass* reward(const std::string& layers)
    {
        load("<cellreward name=\"w\"><layers>" + layers + "</layers></cellreward>");
        return item<CellRewardClass>("w");
    }
};

TEST_F(CellImageLayers, ADerivedClassDeletesAddsAndInsertsFromItsGroupsPoint)
{
    struct Case {
        const char* group;
        Names order;
    };
    // layerOrder runs from bottom to top, so a layer placed "on top" is the last entry. Each group
    // starts from base order a1, a2.
    const Case cases[] = {
        // a1 written with a name alone deletes it; c goes on top.
        {R"xml(<layers><layer name="a1"/><layer name="c" resource="r"/></layers>)xml", {"a2", "c"}},
        // From the bottom, each next layer right after the one before.
        {R"xml(<layers insertafter="__bottom"><layer name="a1"/><layer name="c" resource="r"/><layer name="d" anim="x"/></layers>)xml",
         {"c", "d", "a2"}},
        // Right after a named layer; a name that is not there puts it on top.
        {R"xml(<layers insertafter="a1"><layer name="c" resource="r"/></layers><layers insertafter="zz"><layer name="d" resource="r"/></layers>)xml",
         {"a1", "c", "a2", "d"}},
        // A new name without content adds nothing.
        {R"xml(<layers><layer name="e"/></layers>)xml", {"a1", "a2"}},
        // Replacing moves the layer, unless it is overwritten in place.
        {R"xml(<layers><layer name="a1" resource="n"/></layers>)xml", {"a2", "a1"}},
        {R"xml(<layers><layer name="a1" resource="n" overwriteinplace="true"/></layers>)xml", {"a1", "a2"}},
        // Cleared layers leave only the group's own.
        {R"xml(<layers clearbaselayers="true"><layer name="c" fx="spark"/></layers>)xml", {"c"}},
    };
    // Every case reloads through derived(), so no case sees another's changes.
    for (const Case& c : cases) {
        CellClass* b = derived(std::string(R"xml(<cellclass name="b" baseclass="a">)xml") + c.group + "</cellclass>");
        ASSERT_NE(b, nullptr) << c.group;
        EXPECT_EQ(orderOf(b->layerOrder), c.order) << c.group;
        // The description map must hold exactly the layers in the order: none is left behind after
        // a deletion or replacement.
        EXPECT_EQ(b->layers.size(), c.order.size()) << c.group;
    }
    // The base keeps its own layers and descriptions.
    const CellClass* a = findDataItemAs<CellClass>("a", set_.get());
    EXPECT_EQ(orderOf(a->layerOrder), (Names{"a1", "a2"}));
    // a1 was replaced or deleted in several derived cases, yet the base still has resource "r1".
    EXPECT_EQ(a->layers.at("a1")->resource, "r1");
}

TEST_F(CellImageLayers, RepeatMakesNumberedCopiesWithGrowingOffsetsAndSuffixedViewModes)
{
    // b has no base class, so only its own layers count. g repeats three times with offset (0,
    // 10). n has repeat -1 and is expected to add no layer at all.
    CellClass* b = derived(R"xml(<cellclass name="b"><layers>
        <layer name="g" resource="r" repeat="3" offset="0,10" viewmodes="gold" randoffsetx="(1,2)" norandonzeroth="true"/>
        <layer name="n" resource="r" repeat="-1"/>
    </layers></cellclass>)xml");
    ASSERT_NE(b, nullptr);
    // Copy k is named with k exclamation marks: g, g!, g!!.
    EXPECT_EQ(orderOf(b->layerOrder), (Names{"g", "g!", "g!!"}));
    const struct {
        const char* name;
        float y;
        const char* mode;
        float randMax;
    } copies[] = {{"g", 0, "gold", 0}, {"g!", 10, "gold!", 2}, {"g!!", 20, "gold!!", 2}};
    for (const auto& copy : copies) {
        const CellImageLayerDesc& d = *b->layers.at(copy.name);
        EXPECT_EQ(d.offset, engine::Vector2<float>(0.0f, copy.y)) << copy.name;
        EXPECT_EQ(d.viewModes, NameSet{copy.mode}) << copy.name;
        EXPECT_EQ(d.randOffsetX.second, copy.randMax) << copy.name;
    }
}

// Copy k of a repeated layer is named with k exclamation marks, so a huge
// count once ran the load out of memory on the names alone.
TEST_F(CellImageLayers, AHugeRepeatCountIsRefusedInsteadOfExhaustingMemory)
{
    // Exactly 1000 is accepted and yields 1000 descriptions. The limit is inclusive.
    load(R"xml(<cellclass name="b"><layers><layer name="g" resource="r" repeat="1000"/></layers></cellclass>)xml");
    EXPECT_EQ(item<CellClass>("b")->layers.size(), 1000u);
    EXPECT_EQ(error(R"xml(<cellclass name="b"><layers><layer name="g" repeat="1001"/></layers></cellclass>)xml"),
              datatest::inFile("LAYER g: \"repeat\" 1001 IS MORE THAN 1000", "data.xml"));
    // The same limit applies in a cellreward, and a value near the int maximum is reported with
    // its count rather than attempted.
    EXPECT_EQ(error(R"xml(<cellreward name="w"><layers><layer name="g" repeat="2000000000"/></layers></cellreward>)xml"),
              datatest::inFile("LAYER g: \"repeat\" 2000000000 IS MORE THAN 1000", "data.xml"));
}

TEST_F(CellImageLayers, NamedContainersDifferBetweenCellsAndRewards)
{
    // In a cell, "path" and "reward" are kept as containers even without content. "box" is a
    // container only because it is marked so, and "glow" is an ordinary layer. The group's
    // viewmodes is "normal".
    CellClass* b = derived(R"xml(<cellclass name="b"><layers viewmodes="normal">
        <layer name="path"/><layer name="reward"/><layer name="glow" resource="g"/><layer name="box" container="true"/>
    </layers></cellclass>)xml");
    ASSERT_NE(b, nullptr);
    const CellImageLayerDesc& path = *b->layers.at("path");
    EXPECT_TRUE(path.container);
    EXPECT_EQ(path.onClick, CellImageLayerDesc::ONCLICK_ROTATESNAP);
    // "path" gets rotate-snap clicking and the code-controlled view mode, overriding the group's
    // "normal".
    EXPECT_EQ(path.viewModes, NameSet{"__codecontrolled"});
    // "reward" is kept with only a name, unlike the new name "e" without content in the earlier
    // test, which added nothing.
    ASSERT_EQ(b->layers.count("reward"), 1u);
    EXPECT_EQ(b->layers.at("box")->onClick, CellImageLayerDesc::ONCLICK_ROTATE);
    const CellImageLayerDesc& glow = *b->layers.at("glow");
    EXPECT_FALSE(glow.container);
    EXPECT_EQ(glow.onClick, CellImageLayerDesc::ONCLICK_NOTHING);
    EXPECT_EQ(glow.viewModes, NameSet{"normal"});

    // In a reward "reward" is no container (so without content it is
    // ignored), and "smooth" is not read.
    CellRewardClass* w = reward(R"xml(<layer name="reward"/><layer name="s" resource="r" smooth="all"/>)xml");
    ASSERT_NE(w, nullptr);
    // Nothing in the cellreward sets viewmodes, so the default "__all" applies there.
    EXPECT_EQ(orderOf(w->layerOrder), (Names{"s"}));
    EXPECT_EQ(w->layers.at("s")->smooth, 0);
    EXPECT_EQ(w->layers.at("s")->viewModes, NameSet{"__all"});
}

TEST_F(CellImageLayers, EveryKeyOfADescriptionAndItsDefault)
{
    // "plain" sets only a resource to show the defaults. "full" sets every key and uses
    // insertafter on the layer itself.
    CellClass* b = derived(R"xml(<cellclass name="b"><layers>
        <layer name="plain" resource="r"/>
        <layer name="full" resource="r" anim="an" animmode="shuttle" autohidetime="2" viewgroupsonhide="G1,g2"
               fx="A,b" overlayfx="false" opacity="0.5" scale="2" offset="3,4" rotation="1" delay="0.5"
               insertafter="__bottom" revealsounds="S" randoffsety="5" randscalemult="(1,3)" trackpos="true"
               rotspeed="90" screenshakepulsemag="1" screenshakepulsefalloff="7" scalepulsegrowspeed="8"
               scalepulsespeedmult="9" scalepulseminspeed="6" plmspecial="true" viewgroups="V"
               viewgroupcombine="and" onclick="animate" viewmodes="Gold,,x" viewantimodes="y" smooth="all"/>
    </layers></cellclass>)xml");
    ASSERT_NE(b, nullptr);
    const CellImageLayerDesc& p = *b->layers.at("plain");
    EXPECT_EQ(p.animMode, CellImageLayerDesc::ANIM_ONCE);
    EXPECT_TRUE(p.overlayFx);
    EXPECT_EQ(p.opacity, 1.0f);
    // An unset delay is -1, so it can be told apart from an explicit 0.
    EXPECT_EQ(p.delay, -1.0f);
    EXPECT_EQ(p.randScaleMult, std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(p.screenShakePulseFalloff, 100000.0f);
    EXPECT_EQ(p.scalePulseGrowSpeed, 10000.0f);
    // With no scale written, both pulse scales are 1.
    EXPECT_EQ(p.scalePulseMag, 1.0f);
    EXPECT_EQ(p.scalePulseStartScale, 1.0f);
    EXPECT_EQ(p.viewGroupCombine, CellImageLayerDesc::COMBINE_OR);
    EXPECT_EQ(p.viewModes, NameSet{"__all"});
    EXPECT_EQ(p.smooth, 0);

    const CellImageLayerDesc& f = *b->layers.at("full");
    // full has insertafter="__bottom", so it sits below plain although it is written after it.
    EXPECT_EQ(orderOf(b->layerOrder), (Names{"full", "plain"}));
    EXPECT_EQ(f.anim, "an");
    EXPECT_EQ(f.animMode, CellImageLayerDesc::ANIM_SHUTTLE);
    EXPECT_EQ(f.autoHideTime, 2.0f);
    // Name lists are split on commas and lowercased: "G1,g2" becomes g1 and g2.
    EXPECT_EQ(f.viewGroupsOnHide, (NameSet{"g1", "g2"}));
    EXPECT_EQ(f.fx, (NameSet{"a", "b"}));
    EXPECT_FALSE(f.overlayFx);
    EXPECT_EQ(f.opacity, 0.5f);
    EXPECT_EQ(f.offset, engine::Vector2<float>(3.0f, 4.0f));
    EXPECT_EQ(f.rotation, 1.0f);
    EXPECT_EQ(f.delay, 0.5f);
    EXPECT_EQ(f.revealSounds, NameSet{"s"});
    // A single number as a range gives the pair (5, 5).
    EXPECT_EQ(f.randOffsetY, std::make_pair(5.0f, 5.0f));
    EXPECT_EQ(f.randScaleMult, std::make_pair(1.0f, 3.0f));
    EXPECT_TRUE(f.trackPos);
    // rotspeed is stored multiplied by a constant factor: 90 is read as 90 × 0.017453279.
    EXPECT_FLOAT_EQ(f.rotSpeed, 90.0f * 0.017453279f);
    EXPECT_EQ(f.screenShakePulseMag, 1.0f);
    EXPECT_EQ(f.screenShakePulseFalloff, 7.0f);
    EXPECT_EQ(f.scalePulseGrowSpeed, 8.0f);
    // The pulse scales default to the layer's scale.
    EXPECT_EQ(f.scalePulseMag, 2.0f);
    EXPECT_EQ(f.scalePulseStartScale, 2.0f);
    EXPECT_EQ(f.scalePulseSpeedMult, 9.0f);
    EXPECT_EQ(f.scalePulseMinSpeed, 6.0f);
    EXPECT_TRUE(f.plmSpecial);
    EXPECT_EQ(f.viewGroups, NameSet{"v"});
    EXPECT_EQ(f.viewGroupCombine, CellImageLayerDesc::COMBINE_AND);
    EXPECT_EQ(f.onClick, CellImageLayerDesc::ONCLICK_ANIMATE);
    // "Gold,,x" drops its empty piece and lowercases the rest.
    EXPECT_EQ(f.viewModes, (NameSet{"gold", "x"}));
    EXPECT_EQ(f.viewAntiModes, NameSet{"y"});
    // smooth="all" reads as 1 in a cell, while the reward above leaves 0.
    EXPECT_EQ(f.smooth, 1);
}

TEST_F(CellImageLayers, ARewardCannotClearInheritedLayers)
{
    // Loads the full document by hand with loadText and stores it in set_, instead of using the
    // fixture's load.
    set_ = loadText(R"xml(<vornhelmdata>
        <cellreward name="a"><layers><layer name="a1" resource="r"/></layers></cellreward>
        <cellreward name="b" baseclass="a"><layers clearbaselayers="true"><layer name="c" resource="r"/></layers></cellreward>
    </vornhelmdata>)xml");
    const CellRewardClass* b = findDataItemAs<CellRewardClass>("b", set_.get());
    ASSERT_NE(b, nullptr);
    // clearbaselayers is ignored in a reward: a1 stays and c goes on top.
    EXPECT_EQ(orderOf(b->layerOrder), (Names{"a1", "c"}));
}

} // namespace
