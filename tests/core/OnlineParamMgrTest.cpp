/*
 * Checks how saved player figures become a player layer, and how that layer picks values from a
 * policy document. Figures go in through SaveMgr, ComputeLayer turns them into a layer, and
 * UpdateLayer adopts it, stores its name and reads the policy values that the getters then return.
 * The getters do not follow the document by themselves, so a test loads a policy, updates, and
 * reads last. A path missing from the layer's policy is taken from "default"; missing there too,
 * it reads as 0 or false. The managers keep static state, so the fixture resets them around every
 * test.
 */
#include "core/OnlineParamMgr.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Game {
namespace {

using Key = PlayerDataKey;

// A fresh store per test, the policy read from a document store of the test's own.
class OnlineParamMgrTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        OnlineParamMgr::Reset();
        OnlineParamMgr::UseDocumentStore(&store);
    }
    // Runs while `store` still exists: the fixture's members are destroyed only after TearDown,
    // and the static manager was given the store's address in SetUp.
    void TearDown() override {
        OnlineParamMgr::Reset();
        PlayerDataMgr::ResetCaches();
        EngineFixture::TearDown();
    }
    // Works once per test, because the store accepts a single load per kind; later changes have to
    // go through MergeDocument. Loading alone changes no getter: an update that really reads the
    // policy must follow.
    void LoadPolicy(std::string_view text) { store.LoadDocument(ParamDocument::player_layer_policy, text); }

    ParamDocumentStore store;
};

// Each bound belongs to the higher layer: 4.98 is still less_pay, 4.99 is mid_pay, and 19.99 is
// more_pay. The bounds have to be compared as float. The float nearest to 4.99 is about
// 4.98999977, so a comparison with the double 4.99 would put that row in less_pay; 19.99 rounds
// down in the same way. A negative total counts as nothing paid.
TEST_F(OnlineParamMgrTest, TotalPaySetsThePayingLayers) {
    struct Case {
        float totalPay;
        PlayerLayer layer;
    };
    const Case cases[] = {{0.0f, PlayerLayer::free},       {0.01f, PlayerLayer::less_pay},
                          {4.98f, PlayerLayer::less_pay},  {4.99f, PlayerLayer::mid_pay},
                          {19.98f, PlayerLayer::mid_pay},  {19.99f, PlayerLayer::more_pay},
                          {250.0f, PlayerLayer::more_pay}, {-1.0f, PlayerLayer::free}};
    for (const Case& c : cases) {
        SaveMgr::SetFloat(Key::TotalPay, c.totalPay);
        EXPECT_EQ(OnlineParamMgr::ComputeLayer(), c.layer) << c.totalPay;
    }
    // Paying wins over every pre-paying sign.
    SaveMgr::SetFloat(Key::TotalPay, 4.99f);
    // One unfinished payment is enough for pre_pay when nothing has been paid, so 3 would show
    // here if the total were not looked at first.
    SaveMgr::SetInt(Key::PayUnFinishTimes, 3);
    EXPECT_EQ(OnlineParamMgr::ComputeLayer(), PlayerLayer::mid_pay);
}

// With nothing saved every sign reads 0 and the player is free. Computing already logs the count
// of unfinished payments, but logs no campaign line while no campaign is set.
TEST_F(OnlineParamMgrTest, FreshPlayerIsFree) {
    EXPECT_EQ(OnlineParamMgr::ComputeLayer(), PlayerLayer::free);
    EXPECT_TRUE(Logs().Contains("点击购买按钮但未成功支付次数:0"));
    EXPECT_FALSE(Logs().Contains("广告归因信息"));
    // Forced, so that the name is logged and stored even if free is the layer already held.
    OnlineParamMgr::UpdateLayer(true);
    EXPECT_TRUE(Logs().Contains("用户分层:free"));
    EXPECT_EQ(SaveMgr::GetString(Key::CurPlayerLayer), "free");
}

// The signs are joined by "or": a single one at its threshold gives pre_pay with all others unset.
// Each row tries the last value below and the threshold itself, for example 599 energy (free) and
// 600 (pre_pay), which pins the comparison as "at least".
TEST_F(OnlineParamMgrTest, EachPrePaySignAloneAtItsThreshold) {
    struct Case {
        Key key;
        int below;
        int at;
    };
    const Case cases[] = {{Key::CostDiamondTimesFirst24, 4, 5},
                          {Key::CostDiamondFirst24, 49, 50},
                          {Key::CostEnergyFirst24, 599, 600},
                          {Key::OpenTimesFirst24, 4, 5},
                          {Key::ContinuousActiveDays, 2, 3},
                          {Key::ActiveDaysFirst7, 4, 5},
                          {Key::CostDiamondTimesDailyMoreThanThresholdMax, 1, 2},
                          {Key::CostDiamondDailyMoreThanThreshouldMax, 1, 2},
                          {Key::DailyWatchVideo, 11, 12},
                          {Key::DailyWatchVideoMoreThanThreasholdMax, 1, 2},
                          {Key::DailyOpenShop, 4, 5},
                          {Key::DailyOpenShopMoreThanThresholdMax, 1, 2},
                          {Key::PayUnFinishTimes, 0, 1}};
    for (const Case& c : cases) {
        SaveMgr::SetInt(c.key, c.below);
        EXPECT_EQ(OnlineParamMgr::ComputeLayer(), PlayerLayer::free) << SaveMgr::KeyName(c.key);
        SaveMgr::SetInt(c.key, c.at);
        EXPECT_EQ(OnlineParamMgr::ComputeLayer(), PlayerLayer::pre_pay) << SaveMgr::KeyName(c.key);
        // Without this the sign would stay at its threshold, and the next row's `below` check
        // would already see pre_pay.
        SaveMgr::DeleteKey(c.key);
    }
    // Online time is saved as a float and so stands outside the table of ints. 4799.5 has to stay
    // free, which rules out rounding it up to 4800 before the comparison.
    SaveMgr::SetFloat(Key::OnlineTimeFirst24, 4799.5f);
    EXPECT_EQ(OnlineParamMgr::ComputeLayer(), PlayerLayer::free);
    SaveMgr::SetFloat(Key::OnlineTimeFirst24, 4800.0f);
    EXPECT_EQ(OnlineParamMgr::ComputeLayer(), PlayerLayer::pre_pay);
}

// The match ignores case and accepts a part of the name: "PAY" inside "Summer_PAY_2" counts, while
// "spring_sale" has no such part and leaves the player free. No test line calls UpdateLayer here;
// SetCampaign brings the update about.
TEST_F(OnlineParamMgrTest, CampaignNamingPayMakesPrePayThroughThePlayerData) {
    PlayerDataMgr::SetCampaign("spring_sale");
    EXPECT_EQ(OnlineParamMgr::GetPlayerLayer(), PlayerLayer::free);
    EXPECT_TRUE(Logs().Contains("广告归因信息:spring_sale"));

    // Setting the campaign recomputes the layer at once: the change is stored and the policy read.
    LoadPolicy(R"({"default": {"bubble_rate": 7}})");
    PlayerDataMgr::SetCampaign("Summer_PAY_2");
    EXPECT_TRUE(Logs().Contains("广告归因信息:Summer_PAY_2"));
    EXPECT_TRUE(Logs().Contains("用户分层:pre_pay"));
    EXPECT_EQ(OnlineParamMgr::GetPlayerLayer(), PlayerLayer::pre_pay);
    EXPECT_EQ(SaveMgr::GetString(Key::CurPlayerLayer), "pre_pay");
    // The policy has no "policy" object at all, so pre_pay gets the 7 from "default".
    EXPECT_EQ(OnlineParamMgr::BubbleRate(), 7);
}

// The choice between layer and default is made for the full path of a value, not for the object
// around it. A layer may therefore override one member of "interstitial" and still inherit its
// siblings. A 0 or false written in the layer counts as present and is not replaced by the
// default.
TEST_F(OnlineParamMgrTest, FallbackToDefaultIsDecidedPerPath) {
    LoadPolicy(R"({
        "default": {"interstitial": {"enable": true, "level": 5, "shop": {"max": 2}, "interstitial_cd": 30},
                    "bubble_rate": 10, "shop_hint": true, "parachute_cd": 90},
        "policy": {"free": {"bubble_rate": 20},
                   "pre_pay": {"interstitial": {"enable": false, "interstitial_cd": 0}, "shop_hint": false}}})");

    OnlineParamMgr::UpdateLayer(true); // free: no "interstitial" of its own
    EXPECT_TRUE(OnlineParamMgr::InterstitialEnabled());
    EXPECT_EQ(OnlineParamMgr::InterstitialLevel(), 5);
    EXPECT_EQ(OnlineParamMgr::InterstitialCd(), 30);
    EXPECT_EQ(OnlineParamMgr::InterstitialMax().at(InterstitialPlace::shop), 2);
    EXPECT_EQ(OnlineParamMgr::BubbleRate(), 20);
    EXPECT_TRUE(OnlineParamMgr::ShopHint());
    EXPECT_EQ(OnlineParamMgr::ParachuteCd(), 90);

    SaveMgr::SetInt(Key::PayUnFinishTimes, 1);
    // No force is needed, since the layer moves from free to pre_pay and a change of layer reads
    // the policy again.
    OnlineParamMgr::UpdateLayer(false); // pre_pay: its own "interstitial" lacks "level" and "shop"
    ASSERT_EQ(OnlineParamMgr::GetPlayerLayer(), PlayerLayer::pre_pay);
    EXPECT_FALSE(OnlineParamMgr::InterstitialEnabled());
    EXPECT_EQ(OnlineParamMgr::InterstitialLevel(), 5);
    EXPECT_EQ(OnlineParamMgr::InterstitialCd(), 0); // present in the layer: no fallback
    EXPECT_EQ(OnlineParamMgr::InterstitialMax().at(InterstitialPlace::shop), 2);
    // The 20 belonged to free. pre_pay has no rate of its own, so the value returns to the default
    // 10 instead of staying from the previous layer.
    EXPECT_EQ(OnlineParamMgr::BubbleRate(), 10);
    EXPECT_FALSE(OnlineParamMgr::ShopHint());

    // A layer without a policy of its own reads "default" throughout.
    SaveMgr::SetFloat(Key::TotalPay, 50.0f);
    OnlineParamMgr::UpdateLayer(false);
    ASSERT_EQ(OnlineParamMgr::GetPlayerLayer(), PlayerLayer::more_pay);
    EXPECT_TRUE(OnlineParamMgr::InterstitialEnabled());
    EXPECT_EQ(OnlineParamMgr::BubbleRate(), 10);
}

// An unforced update that computes the same layer does nothing, even if the document has changed
// meanwhile. Whoever merges new policy text has to force the update to make it visible.
TEST_F(OnlineParamMgrTest, UnchangedLayerNeitherStoresNorRereadsUnlessForced) {
    LoadPolicy(R"({"default": {"parachute_max_times": 3}})");
    OnlineParamMgr::UpdateLayer(true);
    ASSERT_EQ(OnlineParamMgr::ParachuteMaxTimes(), 3);

    store.MergeDocument(ParamDocument::player_layer_policy, R"({"default": {"parachute_max_times": 8}})");
    // A marker no layer is named after: a store by the unforced update would overwrite it with
    // "free".
    SaveMgr::SetString(Key::CurPlayerLayer, "elsewhere");
    OnlineParamMgr::UpdateLayer(false);
    EXPECT_EQ(OnlineParamMgr::ParachuteMaxTimes(), 3);
    EXPECT_EQ(SaveMgr::GetString(Key::CurPlayerLayer), "elsewhere");

    OnlineParamMgr::UpdateLayer(true);
    EXPECT_EQ(OnlineParamMgr::ParachuteMaxTimes(), 8);
    EXPECT_EQ(SaveMgr::GetString(Key::CurPlayerLayer), "free");
}

// Types are not converted into each other: the text "3" is not a number, 1 is not true, and true
// is not 1. Numbers with a fraction go to the nearest int and halves to the even one, so 2.5 gives
// 2, 3.5 gives 4 and -0.5 gives 0, while 2.6 gives 3. Negative whole numbers pass unchanged.
TEST_F(OnlineParamMgrTest, ValuesOfTheWrongTypeReadAsZeroAndRealsRoundHalfToEven) {
    LoadPolicy(R"({"default": {
        "interstitial": {"enable": 1, "shop": {"max": "3"}, "main": {"max": 2.5}, "merge": {"max": 3.5},
                         "order": {"max": -0.5}, "building": {"max": 1.4999}, "level": 2.6,
                         "protect_after_video": null, "protect_after_pay": [4]},
        "bubble_cal_max": -2, "bubble_rate": true, "shop_hint": "true", "pop_energy_gift": true}})");
    OnlineParamMgr::UpdateLayer(true);

    // Comparing the whole map also checks its keys: these five places and no others.
    const std::map<InterstitialPlace, int> places{{InterstitialPlace::shop, 0},
                                                  {InterstitialPlace::main, 2},
                                                  {InterstitialPlace::merge, 4},
                                                  {InterstitialPlace::order, 0},
                                                  {InterstitialPlace::building, 1}};
    EXPECT_EQ(OnlineParamMgr::InterstitialMax(), places);
    EXPECT_FALSE(OnlineParamMgr::InterstitialEnabled());
    EXPECT_EQ(OnlineParamMgr::InterstitialLevel(), 3);
    EXPECT_EQ(OnlineParamMgr::ProtectAfterVideo(), 0);
    EXPECT_EQ(OnlineParamMgr::ProtectAfterPay(), 0);
    EXPECT_EQ(OnlineParamMgr::BubbleCalMax(), -2);
    EXPECT_EQ(OnlineParamMgr::BubbleRate(), 0);
    EXPECT_FALSE(OnlineParamMgr::ShopHint());
    EXPECT_TRUE(OnlineParamMgr::PopEnergyGift());

    // No "video" in either policy: every placement, None included, has its entry at 0 (no limit).
    ASSERT_EQ(OnlineParamMgr::VideoMax().size(), std::size(EnumNames<AdPlacement>::entries));
    for (const auto& [placement, max] : OnlineParamMgr::VideoMax())
        EXPECT_EQ(max, 0) << EnumName(placement);
}

// One map is filled from both sources: energy from "default", parachute from the free layer, whose
// "video" object does not hide the default one. A placement named in neither has an entry at 0.
TEST_F(OnlineParamMgrTest, VideoMaximaAreReadPerPlacementName) {
    LoadPolicy(R"({"default": {"video": {"energy": {"max": 5}, "None": {"max": -1}}},
                   "policy": {"free": {"video": {"parachute": {"max": 2}}}}})");
    OnlineParamMgr::UpdateLayer(true);
    const auto& max = OnlineParamMgr::VideoMax();
    EXPECT_EQ(max.at(AdPlacement::energy), 5);
    EXPECT_EQ(max.at(AdPlacement::None), -1);
    EXPECT_EQ(max.at(AdPlacement::parachute), 2);
    EXPECT_EQ(max.at(AdPlacement::blast), 0);
}

// Before the first update the maps are empty, so at() would throw; afterwards every name has an
// entry, even without a document. The layer does not depend on the policy: 5.0 paid gives mid_pay
// all the same.
TEST_F(OnlineParamMgrTest, MissingDocumentReadsZeroAndFalse) {
    EXPECT_TRUE(OnlineParamMgr::InterstitialMax().empty());
    EXPECT_TRUE(OnlineParamMgr::VideoMax().empty());
    SaveMgr::SetFloat(Key::TotalPay, 5.0f);
    OnlineParamMgr::UpdateLayer(true);
    EXPECT_EQ(OnlineParamMgr::GetPlayerLayer(), PlayerLayer::mid_pay);
    EXPECT_EQ(OnlineParamMgr::InterstitialMax().size(), std::size(EnumNames<InterstitialPlace>::entries));
    for (const auto& [place, max] : OnlineParamMgr::InterstitialMax())
        EXPECT_EQ(max, 0) << EnumName(place);
    EXPECT_FALSE(OnlineParamMgr::InterstitialEnabled());
    EXPECT_EQ(OnlineParamMgr::ParachuteMaxTimes(), 0);

    // A text that did not parse leaves a document without root: the same.
    LoadPolicy("{broken");
    OnlineParamMgr::UpdateLayer(true);
    EXPECT_EQ(OnlineParamMgr::BubbleRate(), 0);
}

TEST_F(OnlineParamMgrTest, RestoreLayerTakesOnlyAStoredLayerName) {
    // The 9 is there to show that restoring reads no policy: BubbleRate is still 0 at the end.
    LoadPolicy(R"({"default": {"bubble_rate": 9}})");
    struct Case {
        // nullopt means the key is deleted, which is a different case from an empty text being
        // stored.
        std::optional<std::string> stored;
        PlayerLayer layer;
    };
    const Case cases[] = {{std::nullopt, PlayerLayer::free},   {"mid_pay", PlayerLayer::mid_pay},
                          {"more_pay", PlayerLayer::more_pay}, {"MID_PAY", PlayerLayer::free},
                          {"vip", PlayerLayer::free},          {"", PlayerLayer::free}};
    for (const Case& c : cases) {
        // Starts from a layer that no row expects, so a result of free was set by RestoreLayer and
        // not left over from the previous row.
        OnlineParamMgr::SetPlayerLayer(PlayerLayer::less_pay);
        if (c.stored)
            SaveMgr::SetString(Key::CurPlayerLayer, *c.stored);
        else
            SaveMgr::DeleteKey(Key::CurPlayerLayer);
        OnlineParamMgr::RestoreLayer();
        EXPECT_EQ(OnlineParamMgr::GetPlayerLayer(), c.layer) << c.stored.value_or("(missing)");
    }
    EXPECT_EQ(OnlineParamMgr::BubbleRate(), 0); // the policy is not read
}

} // namespace
} // namespace Game
