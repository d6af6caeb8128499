// The screen table: the values of the identifiers, the records other code relies on, and what it leaves out.
#include "ui/UIRegistry.h"

#include <gtest/gtest.h>

#include <set>

namespace Game {
namespace {

// Checks the screen table without opening a screen: first the numbers behind the identifiers, then
// the lookups by identifier against the full list of records, then chosen fields of chosen
// records. All gives the records, while Get and GetConfig find one by its identifier. The expected
// values are written out here, so a deliberate change to the table has to be made in these tests
// too.
TEST(UIRegistryTest, IdentifiersKeepTheirValues) {
    struct Case {
        UIId id;
        int value;
    };
    const Case cases[] = {{UIId::None, 0},     {UIId::Game, 1},           {UIId::EditorOrderConfig, 9},
                          {UIId::Main, 16},    {UIId::Map, 17},           {UIId::ShowFlyCoin, 18},
                          {UIId::GiftBox, 19}, {UIId::PrivacyPolocy, 37}, {UIId::EditorTagSelect, 48},
                          {UIId::PayCd, 55},   {UIId::PopText, 65},       {UIId::ClearData, 67}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(c.id), c.value) << EnumName(c.id);
    // With ClearData at 67 as the highest value, 68 names mean that 0 to 67 are taken without a
    // gap.
    EXPECT_EQ(std::size(EnumNames<UIId>::entries), 68u);
}

TEST(UIRegistryTest, EveryScreenButNoneAndMapHasOneRecord) {
    std::set<UIId> seen;
    for (const UIConfig& c : UIRegistry::All()) {
        EXPECT_TRUE(seen.insert(c.id).second) << "twice: " << EnumName(c.id);
        // Addresses are compared, so Get has to return the very record that All lists and not an
        // equal copy.
        EXPECT_EQ(UIRegistry::Get(c.id, true), &c);
        EXPECT_GE(c.layer, 1);
        EXPECT_LE(c.layer, 11);
    }
    // 68 identifiers less None and Map, which have no record.
    EXPECT_EQ(seen.size(), 66u);
    EXPECT_EQ(UIRegistry::Get(UIId::None), nullptr);
    EXPECT_EQ(UIRegistry::Get(UIId::Map), nullptr);
    // 68 is one past the last identifier; the lookup has to answer null for it.
    EXPECT_EQ(UIRegistry::Get(static_cast<UIId>(68)), nullptr);
}

TEST(UIRegistryTest, RecordsThatOtherScreensRelyOn) {
    struct Case {
        UIId id;
        int layer, sort;
        bool safe, mask, back;
        PrefabName res;
    };
    const Case cases[] = {
        {UIId::ClearData, 11, 500, false, true, false, PrefabName::UI_CLEAR_DATA},
        {UIId::EntityInfo, 9, 500, false, true, true, PrefabName::UI_ENTITY_INFO},
        {UIId::ForceAwards, 9, 300, false, true, false, PrefabName::UI_FORCE_AWARDS},
        {UIId::SellConfirm, 9, 300, true, true, true, PrefabName::UI_SELL_CONFIRM},
        {UIId::SplitConfirm, 9, 300, true, true, true, PrefabName::UI_SPLIT_CONFIRM},
        {UIId::Game, 7, 0, true, false, true, PrefabName::UI_GAME},
        {UIId::GameBackground, 5, 0, false, false, false, PrefabName::UI_BACKGROUD},
        {UIId::PayCd, 9, 350, false, true, false, PrefabName::UI_PAY_CD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.id));
        const UIConfig* r = UIRegistry::GetConfig(c.id);
        // Stops before a null record is read. It ends the whole test, so the rows after a failing
        // one go unchecked.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, c.id);
        EXPECT_EQ(r->layer, c.layer);
        EXPECT_EQ(r->sort, c.sort);
        EXPECT_EQ(r->hasSafeArea, c.safe);
        EXPECT_EQ(r->hasBg, c.mask);
        EXPECT_EQ(r->goBack, c.back);
        EXPECT_EQ(r->resName, c.res);
    }
}

TEST(UIRegistryTest, OnlyTwoScreensLieOutsideLayersSevenNineAndEleven) {
    std::set<UIId> outside;
    for (const UIConfig& c : UIRegistry::All())
        if (c.layer != 7 && c.layer != 9 && c.layer != 11) outside.insert(c.id);
    // The sets must match exactly: a third screen on another layer fails, and so does moving one
    // of these two to layer 7, 9 or 11.
    EXPECT_EQ(outside, (std::set<UIId>{UIId::GameShowTxt, UIId::GameBackground}));
}

} // namespace
} // namespace Game
