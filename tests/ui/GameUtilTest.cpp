// The game utilities: product table, formatting, version and date tests, list helpers, camera fit, curve
// motions, the shop-opening counters, the level-up arithmetic, the gift windows and the safe writers.
#include "ui/GameUtil.h"

#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/anim/RoutineHost.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Files.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "proto/merge_config.pb.h"
#include "systems/props/PropMgr.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;
using Engine::Vec2;
using Engine::Vec3;

// The year and month are fixed at March 2024, so a case reads as a day and a time. Day 4 is a
// Monday, which the weekly cases build on.
DateTime At(int day, int hour, int minute = 0, int second = 0) {
    return DateTime::Make(2024, 3, day, hour, minute, second);
}

// --- pure functions ---

TEST(GameUtilFormat, FormatDuration) {
    // Below an hour the text has minutes and seconds, from an hour hours are added, and from a day
    // the seconds are dropped: 100d 3h 7m 5s ends at "7m". Fractions are cut, not rounded, so 59.9
    // stays at 59s. Negative and NaN input count as zero. The last text matches 9.2e18 seconds
    // less the 20 that are dropped, which still fits a signed 64-bit integer.
    const struct {
        double seconds;
        const char* want;
    } cases[] = {
        {0, "0m 0s"},
        {59, "0m 59s"},
        {59.9, "0m 59s"},
        {60, "1m 0s"},
        {3599, "59m 59s"},
        {3600, "1h 0m 0s"},
        {86399, "23h 59m 59s"},
        {86400, "1d 0h 0m"},
        {90000, "1d 1h 0m"},
        {100 * 86400.0 + 3 * 3600 + 7 * 60 + 5, "100d 3h 7m"},
        {-5, "0m 0s"},
        {std::numeric_limits<double>::quiet_NaN(), "0m 0s"},
        {1e300, "106481481481481d 11h 33m"}, // saturates
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::FormatDuration(c.seconds), c.want) << c.seconds;
}

TEST(GameUtilFormat, NumbersColoursAndNames) {
    EXPECT_EQ(GameUtil::FormatResourceAmount(ResourceType::Money, 1250), "1250");
    EXPECT_EQ(GameUtil::FormatResourceAmount(ResourceType::Diamond, -3), "-3");
    // InfinityEnergy amounts are seconds shown as whole minutes: 3599 / 60 is cut to 59. Minutes
    // do not roll over into hours, so 3600 gives "60m" and not "1h".
    EXPECT_EQ(GameUtil::FormatResourceAmount(ResourceType::InfinityEnergy, 3599), "59m");
    EXPECT_EQ(GameUtil::FormatResourceAmount(ResourceType::InfinityEnergy, 3600), "60m");

    // Red is the high byte and blue the low one, each divided by 255, with alpha fixed at 1.
    // 0x0A0B0C has three different bytes, so swapped channels would show.
    const struct {
        int rgb;
        Engine::Color want;
    } colours[] = {
        {0xFF8000, {1, 128 / 255.0f, 0, 1}},
        {0x000000, {0, 0, 0, 1}},
        {0x0A0B0C, {10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 1}},
        {0xFFFFFF, {1, 1, 1, 1}},
    };
    for (const auto& c : colours)
        EXPECT_EQ(GameUtil::ColorFromRgb(c.rgb), c.want) << std::hex << c.rgb;

    // A number outside the role range gives an empty name instead of an error, for 0 and negative
    // values too.
    EXPECT_EQ(GameUtil::GetRoleName(0), "");
    EXPECT_EQ(GameUtil::GetRoleName(8), "");
    EXPECT_EQ(GameUtil::GetRoleName(-1), "");
    EXPECT_EQ(GameUtil::PortraitSpriteName(1), SpriteName::SPRITE_ORDER_PORTRAIT_CHEF);
    EXPECT_EQ(GameUtil::PortraitSpriteName(7), SpriteName::SPRITE_ORDER_PORTRAIT_ELLA);
    EXPECT_EQ(GameUtil::PortraitSpriteName(8), SpriteName::SPRITE_COMMON_NULL);
    // The count is 8 although portrait 8 already falls back to the null sprite, so it must not be
    // taken for the last valid number.
    EXPECT_EQ(GameUtil::GetPortraitCount(), 8);

    // The lower bound is exclusive: 910000 itself is an ordinary order.
    EXPECT_TRUE(GameUtil::IsDynamicOrderId(910001));
    EXPECT_FALSE(GameUtil::IsDynamicOrderId(910000));
}

// Overflow must wrap as in two's complement and stay well defined: 2^31 becomes INT_MIN, 2^32
// becomes 0, and 3^21 less two times 2^32 leaves 1870418611. 0^0 counts as 1. An exponent of
// INT_MAX is valid input, and as it is odd, -1 stays -1.
TEST(GameUtilFormat, PowIntWrapsLikeA32BitProduct) {
    const struct {
        int base, exponent, want;
    } cases[] = {
        {2, 10, 1024},   {5, 0, 1},         {0, 0, 1},  {0, 3, 0},           {-3, 3, -27},
        {-2, 4, 16},     {2, 31, INT_MIN},  {2, 32, 0}, {3, 21, 1870418611}, // 3^21 = 10460353203, wrapped to 32 bits
        {1, INT_MAX, 1}, {-1, INT_MAX, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::PowInt(c.base, c.exponent), c.want) << c.base << "^" << c.exponent;
}

TEST(GameUtilProducts, TableLookups) {
    using P = PurchaseProductId;
    // The identifier must match as a whole and in its exact case: neither the text without its
    // price suffix nor the upper-case form finds the product.
    EXPECT_EQ(GameUtil::GetProductByStoreId("tarnwick.gem50.199"), P::BuyDiamond1);
    EXPECT_EQ(GameUtil::GetProductByStoreId("tarnwick.limitedboosterpack.999"), P::LimitedBoosterGift);
    EXPECT_EQ(GameUtil::GetProductByStoreId("tarnwick.gem50"), P::None);
    EXPECT_EQ(GameUtil::GetProductByStoreId("TARNWICK.GEM50.199"), P::None);
    // The first product without an identifier, in table order.
    EXPECT_EQ(GameUtil::GetProductByStoreId(""), P::GiftMonday);

    EXPECT_EQ(GameUtil::GetStoreProductId(P::RemoveAds), "tarnwick.removeads.499");
    EXPECT_EQ(GameUtil::GetStoreProductId(P::DiamondGift), "tarnwick.specialgempack.499");
    EXPECT_EQ(GameUtil::GetStoreProductId(P::None), "");
    EXPECT_EQ(GameUtil::GetProductNameKey(P::LimitedBoosterGift), "LimitedBoosterPackTittle3");
    EXPECT_EQ(GameUtil::GetProductNameKey(P::GiftSunday), "GiftSundayName");
    EXPECT_EQ(GameUtil::GetProductNameKey(P::EndlessTreasure3), "EndlessTittle");
    EXPECT_FLOAT_EQ(GameUtil::GetProductPrice(P::BuyDiamond6), 99.99f);
    EXPECT_FLOAT_EQ(GameUtil::GetProductPrice(P::GrowUpPass), 4.99f);
    // A value outside the table is legal input and costs 0, so callers get no error for an unknown
    // product.
    EXPECT_FLOAT_EQ(GameUtil::GetProductPrice(static_cast<P>(99)), 0);
    EXPECT_EQ(GameUtil::GetPlacementName(AdPlacement::energy), "");

    // Every identifier is unique, so a store answer maps back to its product.
    for (int v = 1; v <= 24; ++v) {
        const auto product = static_cast<P>(v);
        const std::string& id = GameUtil::GetStoreProductId(product);
        // Products without an identifier share the empty string, and looking that up gives
        // GiftMonday, so the round trip can hold only for the others.
        if (!id.empty()) {
            EXPECT_EQ(GameUtil::GetProductByStoreId(id), product) << id;
        }
    }
}

TEST(GameUtilVersion, CompareVersion) {
    // Parts are compared as numbers from left to right, so 1.10.0 is above 1.9.9 although it sorts
    // lower as text. Missing, empty and unreadable parts count as 0: "1.8" equals "1.8.0", "1..2"
    // equals "1.0.2" and "1.a" equals "1.0". A blank before a number is skipped, and a minus sign
    // is read, which puts "1.-2" below "1.0".
    const struct {
        const char *a, *b;
        int want;
    } cases[] = {
        {"1.8", "1.8.0", 0},    {"1.10.0", "1.9.9", 1}, {"1.9.9", "1.10.0", -1},     {"1.a", "1.0", 0},
        {"", "0", 0},           {"", "0.0.1", -1},      {"2", "1.99.99", 1},         {"1.2.3", "1.2.3", 0},
        {"1.2.3", "1.2.4", -1}, {"1..2", "1.0.2", 0},   {"1.99999999999", "1.0", 0}, // beyond 32 bits: not a number
        {"1. 2", "1.2", 0},     {"1.-2", "1.0", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::CompareVersion(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

TEST(GameUtilDates, PassedDailyTime) {
    // The question is whether the time of day falls in the span after `from` up to and including
    // `to`. From the 5th at 09:00 the next 08:00 is on the 6th: a span ending on the 5th at 23:00
    // misses it, one ending on the 6th at 08:00 just reaches it. Excluding the start keeps two
    // adjoining spans from both counting the same moment. An impossible time gives false even over
    // eight days, and so does a reversed span.
    const struct {
        const char* what;
        DateTime from, to;
        int h, m, s;
        bool want;
    } cases[] = {
        {"over midnight", At(4, 23), At(5, 1), 0, 0, 0, true},
        {"the start is excluded", At(5, 0), At(5, 5), 0, 0, 0, false},
        {"the end is included", At(5, 7), At(5, 8), 8, 0, 0, true},
        {"just before", At(5, 7), At(5, 7, 59, 59), 8, 0, 0, false},
        {"later the same day", At(5, 9), At(5, 23), 8, 0, 0, false},
        {"the next morning", At(5, 9), At(6, 8), 8, 0, 0, true},
        {"a day and more", At(1, 9), At(5, 7), 8, 0, 0, true},
        {"exactly a day", At(5, 8), At(6, 8), 8, 0, 0, true},
        {"backwards", At(6, 8), At(5, 7), 8, 0, 0, false},
        {"empty", At(5, 8), At(5, 8), 8, 0, 0, false},
        {"seconds count", At(5, 8, 0, 0), At(5, 8, 0, 30), 8, 0, 15, true},
        {"from the minimum date", DateTime::MinValue(), At(5, 1), 8, 0, 0, true},
        {"hour 24 is no time of day", At(1, 0), At(9, 0), 24, 0, 0, false},
        {"negative minute", At(1, 0), At(9, 0), 8, -1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::PassedDailyTime(c.from, c.to, c.h, c.m, c.s), c.want) << c.what;
}

TEST(GameUtilDates, PassedWeeklyTime) {
    // 2024-03-04 is a Monday.
    ASSERT_EQ(At(4, 0).DayOfWeek(), Weekday::Monday);
    // Unlike the daily check, the start counts here, so an empty span lying exactly on the moment
    // is true. From Monday the 4th at 09:00 that day's 08:00 has gone by, so the next moment is
    // Monday the 11th at 08:00; the 10th at 23:00 is too early. Weekday 7 does not exist and gives
    // false, although the span covers more than three weeks.
    const struct {
        const char* what;
        DateTime from, to;
        Weekday day;
        int h;
        bool want;
    } cases[] = {
        {"monday morning inside", At(3, 12), At(4, 9), Weekday::Monday, 8, true},
        {"monday morning not reached", At(3, 12), At(4, 7), Weekday::Monday, 8, false},
        {"the start is included", At(4, 8), At(4, 8), Weekday::Monday, 8, true},
        {"after this week's moment: next week's", At(4, 9), At(10, 23), Weekday::Monday, 8, false},
        {"next week's reached", At(4, 9), At(11, 8), Weekday::Monday, 8, true},
        {"sunday", At(5, 0), At(10, 8), Weekday::Sunday, 8, true},
        {"no such day", At(5, 0), At(30, 0), static_cast<Weekday>(7), 8, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::PassedWeeklyTime(c.from, c.to, c.day, c.h, 0, 0), c.want) << c.what;
}

TEST(GameUtilLists, StableSortKeepsEqualItemsInOrder) {
    // The tag tells items with equal keys apart. The defaulted comparison includes it, so a swap
    // of 'b' and 'e', both with key 1, fails the check.
    struct Item {
        int key;
        char tag;
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> items = {{2, 'a'}, {1, 'b'}, {2, 'c'}, {0, 'd'}, {1, 'e'}};
    // The comparison is three-way: a negative result puts the first item ahead, zero leaves the
    // two in their given order.
    GameUtil::StableSort<Item>(items, [](const Item& a, const Item& b) { return a.key - b.key; });
    EXPECT_EQ(items, (std::vector<Item>{{0, 'd'}, {1, 'b'}, {1, 'e'}, {2, 'a'}, {2, 'c'}}));
    // An empty comparison is accepted; the already sorted list still has 'd' in front afterwards.
    GameUtil::StableSort<Item>(items, {});
    EXPECT_EQ(items.front().tag, 'd');
}

TEST(GameUtilLists, ShuffleFromKeepsTheHeadAndEveryItem) {
    // A fixed seed makes the run repeatable. The generator lives outside the loop, because a fresh
    // one with the same seed in each round would give the same order 200 times.
    Engine::Random random(7);
    std::map<std::vector<int>, int> seen;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> list = {0, 1, 2, 3, 4};
        GameUtil::ShuffleFrom(list, 2, &random);
        EXPECT_EQ(list[0], 0);
        EXPECT_EQ(list[1], 1);
        // The check sorts a copy, since the shuffled order itself is the key counted in `seen`
        // below.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
        ++seen[list];
    }
    // Three items follow the fixed head of two, which allows 3 * 2 * 1 = 6 orders.
    EXPECT_EQ(seen.size(), 6u); // every order of the tail comes up
    std::vector<int> list = {3, 4};
    // A start behind the end or below zero must neither read outside the list nor change its
    // length.
    GameUtil::ShuffleFrom(list, 5, &random);
    GameUtil::ShuffleFrom(list, -1, &random);
    EXPECT_EQ(list.size(), 2u);
}

TEST(GameUtilCurves, BezierPointsAndTheDefaultControl) {
    const Vec2 a{0, 0}, b{10, 0}, c{10, 10}, d{0, 10};
    // The curve touches its end points exactly at 0 and 1. Halfway the quadratic weights are 1/4,
    // 1/2 and 1/4, so x = 5 + 2.5 = 7.5 and y = 2.5; the cubic weights are 1/8, 3/8, 3/8 and 1/8,
    // so x = 3.75 + 3.75 = 7.5 and y = 3.75 + 1.25 = 5.
    EXPECT_EQ(GameUtil::QuadraticBezier(0, a, b, c), a);
    EXPECT_EQ(GameUtil::QuadraticBezier(1, a, b, c), c);
    EXPECT_EQ(GameUtil::QuadraticBezier(0.5f, a, b, c), (Vec2{7.5f, 2.5f}));
    EXPECT_EQ(GameUtil::CubicBezier(0.5f, a, b, c, d), (Vec2{7.5f, 5}));

    // The control point depends on the move's numbers alone, so no node is needed here. The
    // default is the middle of the line, (0, 5), shifted by the bend of 3 to the side.
    BezierMoveData move(nullptr);
    move.from = {0, 0};
    move.to = {0, 10};
    move.bend = 3;
    // Travelling up, the right-hand side is +x.
    EXPECT_EQ(GameUtil::BezierControl(move), (Vec2{3, 5}));
    // A control point given explicitly wins over the bend, which is still set to 3.
    move.useControl = true;
    move.control = {-1, -1};
    EXPECT_EQ(GameUtil::BezierControl(move), (Vec2{-1, -1}));
    // With no node to move, the call returns an inactive tween instead of failing.
    EXPECT_FALSE(GameUtil::BezierMove(move).IsActive());
}

TEST(GameUtilCamera, FitCamera) {
    // Width divided by height, 0.5625; the visible width is twice the ortho size times this.
    const float aspect = 720.0f / 1280.0f;
    const struct {
        const char* what;
        Engine::Rect rect;
        Vec2 size;
        FitAnchor anchor;
        // Half the visible height in world units. For the flat content in the right half, 720
        // units must fill half the width, so the screen is 1440 wide, 1440 / 0.5625 = 2560 high,
        // and the size is 1280. The content's 640 units are then a quarter of the height, and
        // anchored at the top its centre lies at 0.125.
        float wantOrtho;
        // Where the content's centre lands, as a fraction of the screen.
        Vec2 wantCentre;
    } cases[] = {
        // Content of the rectangle's own aspect fills it: centred on the rectangle's centre.
        {"own aspect, centre", {0.1f, 0.2f, 0.8f, 0.5f}, {0.8f * 720, 0.5f * 1280}, FitAnchor::C, 640, {0.5f, 0.45f}},
        {"whole screen", {0, 0, 1, 1}, {720, 1280}, FitAnchor::C, 640, {0.5f, 0.5f}},
        // Narrow content: height-limited, pushed to the left edge, vertically it fills.
        {"narrow, left", {0, 0, 1, 1}, {360, 1280}, FitAnchor::L, 640, {0.25f, 0.5f}},
        {"narrow, right", {0, 0, 1, 1}, {360, 1280}, FitAnchor::RB, 640, {0.75f, 0.5f}},
        // Flat content: width-limited, pushed to the top (the rectangle's low y) or bottom.
        {"flat, top", {0, 0, 1, 1}, {720, 640}, FitAnchor::LT, 640, {0.5f, 0.25f}},
        {"flat, bottom", {0, 0, 1, 1}, {720, 640}, FitAnchor::B, 640, {0.5f, 0.75f}},
        {"flat, in a half", {0.5f, 0, 0.5f, 1}, {720, 640}, FitAnchor::T, 1280, {0.75f, 0.125f}},
    };
    for (const auto& c : cases) {
        // Both are results written through references. They start at zero in each case, so a value
        // left by the case before cannot satisfy the checks.
        float ortho = 0;
        Vec2 offset{0, 0};
        GameUtil::FitCamera(c.rect, c.size, aspect, ortho, offset, c.anchor);
        EXPECT_NEAR(ortho, c.wantOrtho, 1e-3f) << c.what;
        // offset = (-(cx - 0.5) * screen width, (cy - 0.5) * screen height) in world units.
        EXPECT_NEAR(offset.x, -(c.wantCentre.x - 0.5f) * 2 * aspect * c.wantOrtho, 1e-2f) << c.what;
        EXPECT_NEAR(offset.y, (c.wantCentre.y - 0.5f) * 2 * c.wantOrtho, 1e-2f) << c.what;
    }
}

TEST(GameUtilSystem, LanguageCodes) {
    // Only the script tag selects Traditional Chinese; plain "zh" means Simplified. Codes with no
    // game language, such as "pt", and the empty code fall back to English.
    const struct {
        const char* code;
        GameLanguage want;
    } cases[] = {
        {"zh-Hans", GameLanguage::SimplifiedChinese},
        {"zh", GameLanguage::SimplifiedChinese},
        {"zh-Hant", GameLanguage::TraditionalChinese},
        {"fr", GameLanguage::French},
        {"de", GameLanguage::German},
        {"it", GameLanguage::Italian},
        {"ja", GameLanguage::Japanese},
        {"ko", GameLanguage::Korean},
        {"ru", GameLanguage::Russian},
        {"es", GameLanguage::Spanish},
        {"en", GameLanguage::English},
        {"pt", GameLanguage::English},
        {"", GameLanguage::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::LanguageFromCode(c.code), c.want) << c.code;
}

// --- with an app and a save store ---

// A headless app with a fake device clock and a fresh save store.
class GameUtilTest : public Engine::Testing::EngineFixture {
protected:
    // The base fixture goes first because Ctx() is used below. The fake clock is in place before
    // the anchor is reset, so game time starts from it, and the caches are dropped after the store
    // is set up, so no values of an earlier test remain.
    void SetUp() override {
        EngineFixture::SetUp();
        previousLevel = Engine::Log::Level();
        // The most detailed level is needed because several tests look for their evidence in the
        // log; TearDown puts the saved level back.
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // The pointer is taken before the move below, after which `fake` is null.
        wall = fake.get();
        wall->Set(GameClock::ToEpochMilliseconds(DateTime::Make(2024, 3, 5, 10, 0, 0)));
        Ctx().wallClock = std::move(fake);
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
    }
    // Hooks and listeners are global and capture test locals or this fixture by reference, so they
    // must be cleared before those go out of use. The app itself is taken down last, after
    // everything that relies on it.
    void TearDown() override {
        GameUtil::SetHooks({});
        ZEventSystem::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        Engine::Log::SetLevel(previousLevel);
        EngineFixture::TearDown();
    }
    // Keeps the events in the order of their dispatch, in one list for all types listened to. The
    // handler captures `this` and stays registered until TearDown resets the event system.
    void Listen(ZEventType type) {
        ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, type](const EventArgs& args) {
                                 fired.emplace_back(type, args);
                             }));
    }
    Engine::Node* NewNode(const char* name) {
        // The scene is made on first use and shared by later nodes of the same test, so tests
        // without nodes do not create one.
        if (!scene) scene = Ctx().scenes->CreateEmpty("Test");
        return scene->CreateNode(name);
    }

    // Not owned: the clock belongs to Ctx().wallClock, and tests move time through this pointer.
    Engine::FakeWallClock* wall = nullptr;
    Engine::Scene* scene = nullptr;
    Engine::LogLevel previousLevel = Engine::LogLevel::Info;
    // The arguments are kept by value, so they can be checked after the dispatch is over.
    std::vector<std::pair<ZEventType, EventArgs>> fired;
};

TEST_F(GameUtilTest, ANegativePowerIsRefusedAndLogged) {
    // The result is 0, not a rounded fraction; the log line is the only sign that tells the
    // refusal from a true zero. Its text is matched word for word.
    EXPECT_EQ(GameUtil::PowInt(3, -1), 0);
    EXPECT_TRUE(Logs().Contains("GameUtil.PowInt指数不能为负数"));
}

TEST_F(GameUtilTest, TheFourthShopOpeningOfADayExtendsTheRun) {
    struct Case {
        const char* what;
        // The starting values: openings today, the current run of days with enough openings, and
        // the longest such run.
        int today, run, max;
        int wantToday, wantRun, wantMax;
    };
    // The run grows only on the step from 3 to 4 openings, so a fifth opening cannot count the
    // same day twice. The longest run follows only when it is passed: a run of 2 with a best of 2
    // gives 3 and 3, while a best of 3 stays when the run reaches 1.
    const Case cases[] = {
        {"first opening", 0, 0, 0, 1, 0, 0},
        {"third opening", 2, 1, 1, 3, 1, 1},
        {"fourth opening", 3, 0, 0, 4, 1, 1},
        {"fourth opening, longer run before", 3, 0, 3, 4, 1, 3},
        {"fourth opening, run grows past its best", 3, 2, 2, 4, 3, 3},
        {"fifth opening", 4, 1, 1, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SaveMgr::SetInt(Key::DailyOpenShop, c.today);
        SaveMgr::SetInt(Key::DailyOpenShopMoreThanThreshold, c.run);
        SaveMgr::SetInt(Key::DailyOpenShopMoreThanThresholdMax, c.max);
        GameUtil::RecordShopOpened();
        EXPECT_EQ(SaveMgr::GetInt(Key::DailyOpenShop), c.wantToday) << c.what;
        EXPECT_EQ(SaveMgr::GetInt(Key::DailyOpenShopMoreThanThreshold), c.wantRun) << c.what;
        EXPECT_EQ(SaveMgr::GetInt(Key::DailyOpenShopMoreThanThresholdMax), c.wantMax) << c.what;
    }
}

TEST_F(GameUtilTest, LevelUpSpendsEachLevelsExperienceAndStopsAtTheLastLevel) {
    // Levels 1 to `last`, level n needs 10 * n experience.
    std::vector<MergeProto::MergeLevelConfig> table;
    // Rebuilds the shared table and returns a lookup that reads it by reference. Pointers from the
    // lookup hold only until the next call, which clears the table, so each case makes its own.
    const auto levels = [&table](int last) {
        table.clear();
        for (int lv = 1; lv <= last; ++lv) {
            MergeProto::MergeLevelConfig config;
            config.set_lv(lv);
            config.set_exp(10 * lv);
            table.push_back(config);
        }
        return [&table](int level) -> const MergeProto::MergeLevelConfig* {
            for (const auto& config : table)
                if (config.lv() == level) return &config;
            // A null result means the level has no configuration, which is how the end of the
            // table is recognised.
            return nullptr;
        };
    };
    struct Case {
        const char* what;
        int last, level, exp;
        bool wantRaised;
        int wantLevel, wantExp;
    };
    // With 65 experience at level 1 the steps cost 10, 20 and 30, leaving 5 at level 4, which
    // needs 40. When the table ends at 2, only the first 10 of 60 are spent: the other 50 would
    // cover the 20 of level 2, but there is no level 3 to rise to, so they are kept.
    const Case cases[] = {
        {"exactly the level's experience", 5, 1, 10, true, 2, 0},
        {"one short", 5, 1, 9, false, 1, 9},
        {"three levels' worth", 5, 1, 10 + 20 + 30 + 5, true, 4, 5},
        {"three levels' worth, the table ends one higher", 2, 1, 10 + 20 + 30, true, 2, 50},
        {"already at the last level", 3, 3, 1000, false, 3, 1000},
        {"a level without a configuration", 5, 9, 1000, false, 9, 1000},
    };
    Listen(ZEventType::OnLevelChange);
    for (const Case& c : cases) {
        const auto lookup = levels(c.last);
        // The listener is registered once for all cases, so events of the case before must be
        // dropped.
        fired.clear();
        SaveMgr::SetInt(Key::CurLevel, c.level);
        PropMgr::Instance().SetProp(PropType::Exp, c.exp);
        // Any value but 0 would do: it shows that the order count is reset by a level-up and left
        // alone without one.
        SaveMgr::SetInt(Key::CompleteOrderCntCurLevel, 7);
        EXPECT_EQ(GameUtil::TryLevelUp(false, lookup), c.wantRaised) << c.what;
        EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), c.wantLevel) << c.what;
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Exp), c.wantExp) << c.what;
        EXPECT_EQ(SaveMgr::GetInt(Key::CompleteOrderCntCurLevel), c.wantRaised ? 0 : 7) << c.what;
        // One event is expected for each level gained, with the new level as first argument:
        // rising from 1 to 4 gives 2, 3 and 4. Without a level-up both lists are empty.
        std::vector<int> levelsFired;
        for (const auto& [type, args] : fired)
            levelsFired.push_back(ArgAt<int>(args, 0));
        std::vector<int> wantFired;
        for (int lv = c.level + 1; lv <= c.wantLevel; ++lv)
            wantFired.push_back(lv);
        EXPECT_EQ(levelsFired, wantFired) << c.what;
    }
}

TEST_F(GameUtilTest, LevelAwardsGoToThePropsAndTheBoard) {
    MergeProto::MergeLevelConfig one, two;
    one.set_lv(1);
    one.set_exp(5);
    // This award is flagged as a prop, so its entity id is read as a resource number and the
    // amount goes to the player's props.
    auto* coins = one.add_awards();
    coins->set_isprop(true);
    coins->set_entityid(static_cast<int>(ResourceType::Money));
    coins->set_count(30);
    // Without the prop flag the award is a board item and is handed to the hook with its id, level
    // and count.
    auto* item = one.add_awards();
    item->set_entityid(1001);
    item->set_entitylv(2);
    item->set_count(1);
    // The second level must exist, since no level-up happens without a next configuration. Its
    // cost of 99 stops the rise there.
    two.set_lv(2);
    two.set_exp(99);
    const auto lookup = [&](int level) -> const MergeProto::MergeLevelConfig* {
        return level == 1 ? &one : level == 2 ? &two : nullptr;
    };
    std::vector<std::vector<int>> given;
    std::vector<int> renewed;
    GameUtil::Hooks hooks;
    // The hooks only record their calls. They hold references to the two lists, which live until
    // the end of the test.
    hooks.giveLevelUpItem = [&](int id, int level, int count) { given.push_back({id, level, count}); };
    hooks.renewFlashSale = [&](int level) { renewed.push_back(level); };
    GameUtil::SetHooks(hooks);

    SaveMgr::SetInt(Key::CurLevel, 1);
    PropMgr::Instance().SetProp(PropType::Exp, 5);
    PropMgr::Instance().SetProp(PropType::Money, 0);
    EXPECT_TRUE(GameUtil::TryLevelUp(false, lookup));
    // The awards come from the level being left, 1, while the flash sale is renewed for the level
    // reached, 2.
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), 30);
    EXPECT_EQ(given, (std::vector<std::vector<int>>{{1001, 2, 1}}));
    EXPECT_EQ(renewed, std::vector<int>{2});
    EXPECT_TRUE(Logs().Contains("player_upgrade"));
}

TEST_F(GameUtilTest, DiamondGiftWindowIsNotExtendedWhileOpen) {
    EXPECT_TRUE(GameUtil::CanPopDiamondGift());
    EXPECT_FALSE(GameUtil::IsDiamondGiftVisible());
    // A pop opens a window of ten minutes, so it ends at 10:10, and blocks further pops that day.
    GameUtil::MarkDiamondGiftPopped(); // 10:00
    EXPECT_FALSE(GameUtil::CanPopDiamondGift());
    EXPECT_TRUE(GameUtil::IsDiamondGiftVisible());
    EXPECT_EQ(SaveMgr::GetDateTime(Key::DiamondGiftHideTime), DateTime::Make(2024, 3, 5, 10, 10, 0));

    // The daily reset allows another pop but leaves the open window and the week's count as they
    // are.
    GameUtil::ResetDiamondGiftDaily();
    wall->AddMillis(5 * 60'000); // 10:05
    EXPECT_TRUE(GameUtil::CanPopDiamondGift());
    // Popping at 10:05 inside the open window counts, yet the end stays at 10:10 instead of moving
    // to 10:15.
    GameUtil::MarkDiamondGiftPopped();
    EXPECT_EQ(SaveMgr::GetDateTime(Key::DiamondGiftHideTime), DateTime::Make(2024, 3, 5, 10, 10, 0));
    wall->AddMillis(5 * 60'000); // 10:10
    // The end is included: the gift is still shown at 10:10:00 and gone one second later.
    EXPECT_TRUE(GameUtil::IsDiamondGiftVisible());
    wall->AddMillis(1000);
    EXPECT_FALSE(GameUtil::IsDiamondGiftVisible());

    // Three pops in a week at most; a purchase hides it.
    GameUtil::ResetDiamondGiftDaily();
    GameUtil::MarkDiamondGiftPopped();
    // The day is reset again, so that only the three pops of this week can be the reason for the
    // refusal below.
    GameUtil::ResetDiamondGiftDaily();
    EXPECT_EQ(SaveMgr::GetInt(Key::DiamondGiftPopTimes), 3);
    EXPECT_FALSE(GameUtil::CanPopDiamondGift());
    GameUtil::SetDiamondGiftBought();
    EXPECT_FALSE(GameUtil::IsDiamondGiftVisible());
    // The weekly reset lifts the limit of three pops, and the purchase just made does not keep the
    // gift from popping again.
    GameUtil::ResetDiamondGiftWeekly();
    EXPECT_TRUE(GameUtil::CanPopDiamondGift());
}

TEST_F(GameUtilTest, BeginnerGiftUnlocksOnceAndOpensAWeek) {
    Listen(ZEventType::OnUnlockNewbieGift);
    // Captured by reference, so changing it later changes the hook's answer without setting the
    // hooks again.
    bool left = true;
    GameUtil::Hooks hooks;
    hooks.hasNewbieGiftLeft = [&] { return left; };
    GameUtil::SetHooks(hooks);

    // A gift being left is not enough; its window must have been opened as well.
    EXPECT_FALSE(GameUtil::IsNewbieGiftVisible());
    GameUtil::StartNewbieGiftWindow();
    // The second call must do nothing: no second event, and the end stays seven days after the
    // first call.
    GameUtil::StartNewbieGiftWindow();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(SaveMgr::GetDateTime(Key::NewbieGiftHideTime), DateTime::Make(2024, 3, 12, 10, 0, 0));
    EXPECT_TRUE(GameUtil::IsNewbieGiftVisible());
    // The window is still open here, so the gift disappears only because nothing is left to buy.
    left = false;
    EXPECT_FALSE(GameUtil::IsNewbieGiftVisible());
}

TEST_F(GameUtilTest, MaterialSpawnersAreRecordedForKnownReasonsOnly) {
    MergeProto::MergeEntityConfig spawner;
    // A mutable_ accessor creates the nested message and marks it present. This entity has a
    // material spawn, while the one below gets a creator part without it.
    spawner.mutable_creatorcomp()->mutable_materialspawn()->set_serial(1);
    MergeProto::MergeEntityConfig plainGenerator;
    plainGenerator.mutable_creatorcomp();

    // The same entity is recorded under "d", so here the reason alone causes the refusal. The next
    // two calls pass an entity without a material spawn and no entity at all; a null pointer is
    // legal input.
    GameUtil::RecordMaterialSpawner("UnKnown", "a", 1, &spawner);
    GameUtil::RecordMaterialSpawner("CreatorSpwan", "b", 2, &plainGenerator);
    GameUtil::RecordMaterialSpawner("CreatorSpwan", "c", 3, nullptr);
    GameUtil::RecordMaterialSpawner("Merge", "d", 4, &spawner);
    EXPECT_FALSE(PlayerDataMgr::FindMaterialSpawnRecord("a"));
    EXPECT_FALSE(PlayerDataMgr::FindMaterialSpawnRecord("b"));
    EXPECT_FALSE(PlayerDataMgr::FindMaterialSpawnRecord("c"));
    const auto record = PlayerDataMgr::FindMaterialSpawnRecord("d");
    // Stops the test here if the record is absent, because the lines below dereference it.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ID, 4);
    EXPECT_EQ(record->Origin, std::optional<std::string>("Merge"));
}

TEST_F(GameUtilTest, SafeWritersReplaceTheFileOrShowTheNotice) {
    const std::string path = (DataDir() / "written.txt").string();
    EXPECT_TRUE(GameUtil::WriteAllTextSafe(path, "one"));
    // The second write must replace the content, not append to it.
    EXPECT_TRUE(GameUtil::WriteAllBytesSafe(path, std::vector<std::uint8_t>{'t', 'w', 'o'}));
    EXPECT_EQ(Engine::Files::ReadText(path), std::optional<std::string>("two"));
    // The notice has to be absent up to here, or finding it after the failed write would prove
    // nothing.
    EXPECT_FALSE(Logs().Contains("DeviceNoSpaceNotice"));

    // A file where the folder should be: the write fails, the old file stays.
    const std::string blocked = path + "/inner.txt";
    EXPECT_FALSE(GameUtil::WriteAllTextSafe(blocked, "x"));
    EXPECT_TRUE(Logs().Contains("DeviceNoSpaceNotice"));
    EXPECT_EQ(Engine::Files::ReadText(path), std::optional<std::string>("two"));
}

TEST_F(GameUtilTest, UpgradableBuildingsComeFromTheMap) {
    // Without a hook there is no map to ask, and both answers are 0.
    EXPECT_EQ(GameUtil::CountUpgradableBuildings(), 0);
    EXPECT_EQ(GameUtil::FirstUpgradableBuilding(), 0);
    GameUtil::Hooks hooks;
    hooks.upgradableBuildings = [] { return std::vector<int>{7, 3}; };
    GameUtil::SetHooks(hooks);
    EXPECT_EQ(GameUtil::CountUpgradableBuildings(), 2);
    // The first entry in the hook's own order is wanted, not the lowest number.
    EXPECT_EQ(GameUtil::FirstUpgradableBuilding(), 7);
}

TEST_F(GameUtilTest, ShowGetEntityDispatchesItsParameter) {
    Listen(ZEventType::OnShowGetEntity);
    GameUtil::ShowGetEntity(1001, 3, {5, 6, 0}, 0.5f);
    // Stops the test before fired[0] is read from an empty list.
    ASSERT_EQ(fired.size(), 1u);
    // The parameter travels inside the event arguments; a null result means that it has another
    // type.
    const auto* param = fired[0].second.at(0).TryGet<ShowGetEntityParam>();
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->entityId, 1001);
    EXPECT_EQ(param->entityLv, 3);
    EXPECT_EQ(param->fromScreenPos, (Vec3{5, 6, 0}));
    EXPECT_FLOAT_EQ(param->fromScale, 0.5f);
}

TEST_F(GameUtilTest, BezierMoveFollowsTheCurveToItsEnd) {
    Engine::Node* node = NewNode("flyer");
    BezierMoveData move(node);
    move.from = {0, 0};
    move.to = {0, 10};
    move.bend = 4;
    // The time is the straight distance divided by the speed, 10 / 10, although the bent path is
    // longer.
    move.speed = 10; // one second
    move.faceMotion = true;
    Engine::Tween tween = GameUtil::BezierMove(move);
    ASSERT_TRUE(tween.IsActive());
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f);
    // The control point is (4, 5), so an even pace gives x = 2 at the middle. The bound of 1
    // leaves room for frame steps.
    RunFor(0.5);
    // Halfway the curve bulges to the right-hand side of the travel.
    EXPECT_GT(node->WorldPosition().x, 1.0f);
    RunFor(0.6);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(node->WorldPosition(), (Vec3{0, 10, 0}));
    // Coming back in from the right, heading up and left: turned left (positive).
    EXPECT_GT(node->LocalEuler().z, 0.0f);

    Engine::UiRect* rect = NewNode("label")->Add<Engine::UiRect>();
    BezierMoveData ui(rect->GetNode());
    // In this mode the move drives the anchored position instead of the world position. The
    // duration is given directly, so no speed is set.
    ui.uiSpace = true;
    ui.from = {0, 0};
    ui.to = {100, 0};
    ui.duration = 0.2f;
    GameUtil::BezierMove(ui);
    RunFor(0.3);
    EXPECT_EQ(rect->AnchorPos(), (Vec2{100, 0}));
}

TEST_F(GameUtilTest, PunchAndRiseEndWhereTheyShould) {
    Engine::Node* node = NewNode("counter");
    auto* rect = node->Add<Engine::UiRect>();
    auto* group = node->Add<Engine::FadeGroup>();
    // An odd starting scale, as if an earlier motion had been cut short. The punch sets it back to
    // 1 at once, before any frame has run, so repeated punches do not add up.
    node->SetLocalScale(3.0f);
    Engine::Tween punch = GameUtil::PunchScale(rect);
    EXPECT_EQ(node->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_NEAR(punch.Duration(), 0.27f, 1e-4f);
    RunFor(0.1);
    EXPECT_GT(node->LocalScale().x, 1.0f);
    // 0.4 seconds have passed in all, beyond the punch's 0.27, and the scale is exactly 1 again.
    RunFor(0.3);
    EXPECT_EQ(node->LocalScale(), (Vec3{1, 1, 1}));

    rect->SetAnchorPos({10, 20});
    Engine::Tween sequence = GameUtil::EmptySequence(rect);
    // The motion starts 0.5 seconds into the sequence and takes 1.1, hence the length of 1.6.
    GameUtil::InsertRiseAndFade(sequence, 0.5f, rect, group, 2.0f);
    EXPECT_NEAR(sequence.Duration(), 1.6f, 1e-4f);
    // Shortly after the start the scale overshoots the given 2; it then settles at 1.6, which is
    // 0.8 times that value.
    RunFor(0.58);
    EXPECT_GT(node->LocalScale().x, 2.0f);
    RunFor(1.2);
    // The rise is relative to the starting position: 200 units up from y = 20, with x unchanged.
    EXPECT_EQ(rect->AnchorPos(), (Vec2{10, 220}));
    EXPECT_NEAR(node->LocalScale().x, 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST_F(GameUtilTest, MotionRoutinesEndWithTheirTweensOrTheirTarget) {
    Engine::RoutineHost& host = Ctx().routines->Global();
    Engine::UiRect* rect = NewNode("button")->Add<Engine::UiRect>();
    // The token never expires, so the routine has to end by itself, through its tween or the loss
    // of its target.
    Engine::RoutineHandle punch = host.Start(Engine::LifetimeToken::Forever(), GameUtil::PunchScaleRoutine(rect));
    BezierMoveData move(NewNode("flyer"));
    move.to = {5, 5};
    move.duration = 0.5f;
    Engine::RoutineHandle fly = host.Start(Engine::LifetimeToken::Forever(), GameUtil::BezierMoveRoutine(move));
    // At 0.2 seconds both motions run, the punch lasting 0.27 and the flight 0.5. At 0.6 both are
    // over, and the routines must have ended with them.
    RunFor(0.2);
    EXPECT_TRUE(punch.IsRunning());
    EXPECT_TRUE(fly.IsRunning());
    RunFor(0.4);
    EXPECT_FALSE(punch.IsRunning());
    EXPECT_FALSE(fly.IsRunning());

    // The target goes while the routine waits its first frame: it ends without touching it.
    Engine::Node* doomed = NewNode("doomed");
    punch = host.Start(Engine::LifetimeToken::Forever(), GameUtil::PunchScaleRoutine(doomed->Add<Engine::UiRect>()));
    // No frame has run since the start, so the target is gone before the routine goes on.
    doomed->Destroy();
    StepFrames(3);
    EXPECT_FALSE(punch.IsRunning());
}

TEST_F(GameUtilTest, AccumulatedScaleStopsBelowTheGivenAncestor) {
    Engine::Node* top = NewNode("top");
    Engine::Node* middle = top->CreateChild("middle");
    Engine::Node* leaf = middle->CreateChild("leaf");
    top->SetLocalScale(2.0f);
    middle->SetLocalScale(Vec3{3, 1, 1});
    leaf->SetLocalScale(0.5f);
    // The scales are multiplied from the leaf upwards, and the given ancestor's own is left out.
    // Up to `top`, x is 0.5 * 3 = 1.5; without an ancestor the 2 of `top` joins in and x becomes
    // 3, y and z 1. A null node gives the neutral scale of 1.
    EXPECT_EQ(GameUtil::AccumulatedScale(leaf, middle), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(GameUtil::AccumulatedScale(leaf, top), (Vec3{1.5f, 0.5f, 0.5f}));
    EXPECT_EQ(GameUtil::AccumulatedScale(leaf), (Vec3{3, 1, 1}));
    EXPECT_EQ(GameUtil::AccumulatedScale(nullptr), (Vec3{1, 1, 1}));
}

class GameUtilLanguageTest : public GameUtilTest {
protected:
    // Set in the constructor, which gtest runs before SetUp, so the language is in place when the
    // base fixture starts the app.
    GameUtilLanguageTest() { config.lang = "zh-Hant"; }
};

TEST_F(GameUtilLanguageTest, TheDeviceLanguageMapsToAGameLanguage) {
    EXPECT_EQ(GameUtil::GetSystemLanguage(), GameLanguage::TraditionalChinese);
}

} // namespace
} // namespace Game
