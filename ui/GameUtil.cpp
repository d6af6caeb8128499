/*
 * Holds the shared helpers of the game's interface: product data, text and date rules, curve
 * motions, camera fitting, level-ups, timed gift offers and prop displays. The functions keep
 * little state of their own; levels, counters and offer windows live in SaveMgr, and work that
 * belongs to other systems goes through optional hooks, which are tested before use. Install
 * connects PropMgr to ShowPropChange, so it has to run before prop changes can appear by that
 * route. When diamonds or energy run short, a list of popup steps is built and RunPopupChain plays
 * them one after another, each waiting for the previous screen to close.
 */
#include "ui/GameUtil.h"

#include "core/GameClock.h"
#include "core/GlobalConfig.h"
#include "core/Log.h"
#include "core/OnlineParamMgr.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Templates.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "ui/UILayers.h"
#include "ui/UIMgr.h"
#include "ui/UIRegistry.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewBase.h"
#include "ui/UIViewRoot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace Game {

namespace {

using Key = PlayerDataKey;
using Engine::Vec2;
using Engine::Vec3;

// A row with an empty storeId also has price 0; such products get their store data from the shop
// groups.
struct ProductEntry {
    PurchaseProductId id;
    std::string storeId;
    std::string nameKey;
    float price;
};

// Store identifiers: the common prefix, the pack and the price in cents. Products without one are configured
// with their shop groups.
const std::vector<ProductEntry>& Products() {
    using P = PurchaseProductId;
    static const std::vector<ProductEntry> table = {
        {P::BuyDiamond1, "tarnwick.gem50.199", "BuyDiamond1Name", 1.99f},
        {P::BuyDiamond2, "tarnwick.gem250.799", "BuyDiamond2Name", 7.99f},
        {P::BuyDiamond3, "tarnwick.gem500.1499", "BuyDiamond3Name", 14.99f},
        {P::BuyDiamond4, "tarnwick.gem1250.2999", "BuyDiamond4Name", 29.99f},
        {P::BuyDiamond5, "tarnwick.gem2500.5499", "BuyDiamond5Name", 54.99f},
        {P::BuyDiamond6, "tarnwick.gem5000.9999", "BuyDiamond6Name", 99.99f},
        {P::GiftBeginner, "tarnwick.beginnerpack.199", "GiftBeginnerName", 1.99f},
        {P::GiftMonday, "", "GiftMondayName", 0},
        {P::GiftTuesday, "", "GiftTuesdayName", 0},
        {P::GiftWednesday, "", "GiftWednesdayName", 0},
        {P::GiftThursday, "", "GiftThursdayName", 0},
        {P::GiftFriday, "", "GiftFridayName", 0},
        {P::GiftSaturday, "", "GiftSaturdayName", 0},
        {P::GiftSunday, "", "GiftSundayName", 0},
        {P::RemoveAds, "tarnwick.removeads.499", "RemoveAdsName", 4.99f},
        {P::GrowUpPass, "tarnwick.growthpass.499", "GrowUpPassName", 4.99f},
        {P::EndlessTreasure1, "tarnwick.endlesstreasure1.199", "EndlessTittle", 1.99f},
        {P::EndlessTreasure2, "tarnwick.endlesstreasure2.499", "EndlessTittle", 4.99f},
        {P::EndlessTreasure3, "tarnwick.endlesstreasure3.999", "EndlessTittle", 9.99f},
        {P::EndlessTreasure4, "tarnwick.endlesstreasure4.1499", "EndlessTittle", 14.99f},
        {P::EndlessTreasure5, "tarnwick.endlesstreasure5.1999", "EndlessTittle", 19.99f},
        {P::DiamondGift, "tarnwick.specialgempack.499", "DiamondGiftTittle", 4.99f},
        {P::BoosterGift, "tarnwick.boosterpack.1799", "BoosterPackTittle", 17.99f},
        {P::LimitedBoosterGift, "tarnwick.limitedboosterpack.999", "LimitedBoosterPackTittle3", 9.99f},
    };
    return table;
}

// A linear search that returns the first match, or null for a product without a row. The pointer
// stays valid because the table is static and const.
const ProductEntry* FindProduct(PurchaseProductId product) {
    for (const ProductEntry& e : Products())
        if (e.id == product) return &e;
    return nullptr;
}

// The lookups return references, so their "not found" answer needs a string that outlives the
// call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

// One part of a version: a 32-bit decimal integer, surrounding spaces and a sign allowed; anything else is 0.
std::int32_t VersionPart(std::string_view part) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!part.empty() && space(part.front()))
        part.remove_prefix(1);
    while (!part.empty() && space(part.back()))
        part.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number: "12a" stops early and gives 0, and so does a value too
    // large for 32 bits or an empty part.
    if (ec != std::errc() || end != part.data() + part.size()) return 0;
    return value;
}

// Gives at least one part: empty text yields one empty part, and "1..2" yields three with an empty
// one in the middle. The parts are views, so text has to outlive them.
std::vector<std::string_view> SplitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

// 24:00:00 and a 60th second are refused, which keeps the moment built from these numbers on the
// same calendar day.
bool ValidTimeOfDay(int hour, int minute, int second) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// The distance from midnight, to be added to a date without a time. Callers check the numbers with
// ValidTimeOfDay first.
std::int64_t TimeOfDayTicks(int hour, int minute, int second) {
    return hour * DateTime::TicksPerHour + minute * DateTime::TicksPerMinute + second * DateTime::TicksPerSecond;
}

// Indexed by portrait number, with 0 meaning none. PortraitSprites below uses the same numbers, so
// a new role has to be added at the same place in both.
constexpr std::array<std::string_view, 8> RoleNameKeys = {
    "",
    "RoleNameChef",
    "RoleNameModle",
    "RoleNameCarlo",
    "RoleNameChloe",
    "RoleNameLeon",
    "RoleNameAnne",
    "RoleNameElla",
};

constexpr std::array<SpriteName, 8> PortraitSprites = {
    SpriteName::SPRITE_COMMON_NULL,          SpriteName::SPRITE_ORDER_PORTRAIT_CHEF,
    SpriteName::SPRITE_ORDER_PORTRAIT_MODLE, SpriteName::SPRITE_ORDER_PORTRAIT_CARLO,
    SpriteName::SPRITE_ORDER_PORTRAIT_CHLOE, SpriteName::SPRITE_ORDER_PORTRAIT_LEON,
    SpriteName::SPRITE_ORDER_PORTRAIT_ANNE,  SpriteName::SPRITE_ORDER_PORTRAIT_ELLA,
};

// The turn that makes the node's up axis point along dir, in degrees about z (positive turns left).
float FacingAngle(Vec2 dir) {
    constexpr float RadToDeg = 57.29578f;
    // dir must have length 1, because its y is taken as the cosine of the angle from straight up.
    // Rounding can push y slightly past 1, where acos gives NaN, hence the clamp. Up (0, 1) gives
    // 0, left (-1, 0) gives 90 and right (1, 0) gives -90.
    const float angle = std::acos(std::clamp(dir.y, -1.0f, 1.0f)) * RadToDeg;
    return dir.x < 0 ? angle : -angle;
}

// Routines keep a Ref across their suspensions; a routine cannot take the raw pointer there.
Engine::Routine WaitTweenOf(Engine::Tween tween) {
    co_await Engine::WaitTween(tween);
}

} // namespace

// --- installation ---

void GameUtil::Install() {
    // From here on, the changes that PropMgr passes to its hook are shown at the top bar of the
    // open screen.
    PropMgr::SetShowPropChangeHook([](PropType type, int amount) { ShowPropChange(type, amount); });
}

// --- purchases ---

const std::string& GameUtil::GetStoreProductId(PurchaseProductId product) {
    const ProductEntry* e = FindProduct(product);
    return e ? e->storeId : EmptyText();
}

PurchaseProductId GameUtil::GetProductByStoreId(std::string_view storeId) {
    for (const ProductEntry& e : Products())
        if (e.storeId == storeId) return e.id;
    return PurchaseProductId::None;
}

const std::string& GameUtil::GetProductNameKey(PurchaseProductId product) {
    const ProductEntry* e = FindProduct(product);
    return e ? e->nameKey : EmptyText();
}

// 0 is returned for an unlisted product and also for a listed one whose price is set elsewhere, so
// 0 does not mean free.
float GameUtil::GetProductPrice(PurchaseProductId product) {
    const ProductEntry* e = FindProduct(product);
    return e ? e->price : 0.0f;
}

std::string GameUtil::GetPlacementName(AdPlacement) {
    return {};
}

// --- text and numbers ---

std::string GameUtil::FormatDuration(double seconds) {
    // Not a number counts as 0; beyond the 64-bit range saturates.
    double whole = std::isnan(seconds) ? 0.0 : std::floor(std::max(0.0, seconds));
    // 9.2e18 lies just under the largest 64-bit integer (about 9.22e18). Converting a larger
    // double to int64 would be undefined.
    whole = std::min(whole, 9.2e18);
    const auto s = static_cast<std::int64_t>(whole);
    const std::int64_t days = s / 86400;
    // Each unit is what remains after the larger one: 93784 seconds are 26 whole hours, less 1 day
    // of 24, leaving 2; the minutes are 1563 - 26 * 60 = 3.
    const std::int64_t hours = s / 3600 - days * 24;
    const std::int64_t minutes = s / 60 - (s / 3600) * 60;
    const std::int64_t secs = s % 60;
    // From one full day on the seconds are dropped: 93784 gives "1d 2h 3m", while 3725 gives "1h
    // 2m 5s" and 65 gives "1m 5s".
    if (s > 86399) return fmt::format("{0}d {1}h {2}m", days, hours, minutes);
    if (hours > 0) return fmt::format("{0}h {1}m {2}s", hours, minutes, secs);
    return fmt::format("{0}m {1}s", minutes, secs);
}

std::string GameUtil::FormatResourceAmount(ResourceType resource, int amount) {
    // This amount is held in seconds and shown in whole minutes, rounded down: 1800 gives "30m"
    // and 90 gives "1m".
    if (resource == ResourceType::InfinityEnergy) return fmt::format("{0}m", amount / 60);
    return std::to_string(amount);
}

Engine::Color GameUtil::ColorFromRgb(int value) {
    // Takes the channels out of a 0xRRGGBB number by division. For 16744448, red is 255, green is
    // 65408 - 65280 = 128 and blue is 0. Alpha is not read from the value; the colour is opaque.
    const int red = value / 65536;
    const int green = value / 256 - (value / 65536) * 256;
    const int blue = value % 256;
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            1.0f};
}

std::string GameUtil::GetRoleName(int portrait) {
    // 0 and numbers outside the table give empty text, so no key is looked up for them.
    if (portrait < 1 || portrait >= static_cast<int>(RoleNameKeys.size())) return {};
    return Localise(RoleNameKeys[static_cast<std::size_t>(portrait)]);
}

int GameUtil::PowInt(int base, int exponent) {
    if (exponent < 0) {
        Log::Error("GameUtil.PowInt指数不能为负数");
        return 0;
    }
    // Wraps as 32-bit integers do (no undefined overflow); squaring gives the same product as repeated factors.
    std::uint32_t result = 1;
    auto factor = static_cast<std::uint32_t>(base);
    for (auto e = static_cast<std::uint32_t>(exponent); e > 0; e >>= 1) {
        // Each set bit of the exponent multiplies in the matching square. For 3 to the power 5 the
        // bits are 101: the result becomes 3, the factor goes 9, then 81, and 3 * 81 = 243.
        // Exponent 0 skips the loop and gives 1.
        if (e & 1u) result *= factor;
        factor *= factor;
    }
    return static_cast<int>(result);
}

bool GameUtil::IsPastBeginnerLevels() {
    // Strictly greater: a player standing on the last beginner level still counts as a beginner.
    return SaveMgr::GetInt(Key::CurLevel) > LevelsOfBeginner;
}

// --- dates and versions ---

int GameUtil::CompareVersion(std::string_view a, std::string_view b) {
    const auto left = SplitDots(a);
    const auto right = SplitDots(b);
    const std::size_t count = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Missing parts count as 0, so "1.2" equals "1.2.0". Parts are compared as numbers, not as
        // text, so "1.10" is newer than "1.9".
        const std::int32_t x = i < left.size() ? VersionPart(left[i]) : 0;
        const std::int32_t y = i < right.size() ? VersionPart(right[i]) : 0;
        if (x < y) return -1;
        if (x > y) return 1;
    }
    return 0;
}

bool GameUtil::PassedDailyTime(DateTime from, DateTime to, int hour, int minute, int second) {
    if (!ValidTimeOfDay(hour, minute, second)) {
        Log::Error("GameUtil.PassedDailyTime: no such time of day {0}:{1}:{2}", hour, minute, second);
        return false;
    }
    // An empty or backward interval passes nothing, for instance after the clock has been set
    // back.
    if (to <= from) return false;
    // Every time of day occurs once in any whole day of the interval.
    if (to.TicksSince(from) >= DateTime::TicksPerDay) return true;
    const std::int64_t at = TimeOfDayTicks(hour, minute, second);
    const auto passes = [&](DateTime day) {
        const DateTime moment = day.Date().AddTicks(at);
        // from is excluded and to is included, so calls on adjoining intervals count a moment
        // exactly once.
        return from < moment && moment <= to;
    };
    // Less than a day remains here, so the moment can only fall on the date of to or of from. From
    // 23:00 to 01:00 the next day, 00:30 is found on to's date, and 23:30 by the loop on from's
    // date.
    if (passes(to)) return true;
    for (DateTime cursor = from; cursor < to; cursor = cursor.AddDays(1)) {
        if (passes(cursor)) return true;
        if (cursor == DateTime::MaxValue()) break;
    }
    return false;
}

// Unlike PassedDailyTime, a moment exactly equal to from counts here as well as one equal to to.
bool GameUtil::PassedWeeklyTime(DateTime from, DateTime to, Weekday day, int hour, int minute, int second) {
    if (!ValidTimeOfDay(hour, minute, second) || static_cast<int>(day) < 0 || static_cast<int>(day) > 6) {
        Log::Error("GameUtil.PassedWeeklyTime: no such moment, day {0} {1}:{2}:{3}", static_cast<int>(day), hour,
                   minute, second);
        return false;
    }
    const std::int64_t at = TimeOfDayTicks(hour, minute, second);
    // The first such moment is at most a week after from's date.
    DateTime cursor = from.Date();
    // Eight dates are needed, not seven. If from is Monday 10:00 and the moment is Monday 09:00,
    // today's has gone by and the next one is seven days on, at i = 7.
    for (int i = 0; i <= 7; ++i, cursor = cursor.AddDays(1)) {
        if (cursor.DayOfWeek() != day) continue;
        const DateTime moment = cursor.AddTicks(at);
        if (moment < from) continue;
        // This is the first moment not before from. If it lies after to, later weeks do too, so
        // the search can end; a to earlier than from also gives false.
        return moment <= to;
    }
    return false;
}

// --- lists ---

Engine::Random& GameUtil::RandomOr(Engine::Random* random) {
    // Order of choice: the caller's generator, then the one of the running engine, then a local
    // one. The last is static so that successive calls continue one sequence and the returned
    // reference stays valid.
    if (random) return *random;
    if (Engine::HasContext() && Engine::Ctx().random) return *Engine::Ctx().random;
    static Engine::Random fallback;
    return fallback;
}

// --- curves and motions ---

Vec2 GameUtil::QuadraticBezier(float t, Vec2 p0, Vec2 p1, Vec2 p2) {
    const float u = 1 - t;
    // Starts at p0 and ends at p2, and is only pulled towards p1: halfway the weights are 0.25,
    // 0.5 and 0.25. t is not limited, so an ease that overshoots carries the point beyond the
    // ends.
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

Vec2 GameUtil::CubicBezier(float t, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
    const float u = 1 - t;
    // Passes through p0 and p3 only; halfway the weights are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

Vec2 GameUtil::BezierControl(const BezierMoveData& data) {
    if (data.useControl) return data.control;
    const Vec2 n = (data.to - data.from).Normalized();
    // Moves the middle of the line sideways, to the right of the travel direction for a positive
    // bend. From (0, 0) to (10, 0) with bend 2 the control point is (5, -2), and the path itself
    // swings out by half of that, to y = -1.
    return (data.from + data.to) * 0.5f + Vec2{n.y * data.bend, -n.x * data.bend};
}

Engine::Tween GameUtil::BezierMove(const BezierMoveData& data) {
    Engine::Node* node = data.moveTrans;
    if (!node) return {};
    Engine::UiRect* rect = data.uiSpace ? node->Get<Engine::UiRect>() : nullptr;
    // An interface move needs a UiRect, as the points are anchored positions; without one, or
    // without a node, an empty tween is returned.
    if (data.uiSpace && !rect) {
        Log::Warn("GameUtil.BezierMove: {0} has no UiRect to move", node->Path());
        return {};
    }
    const Vec2 from = data.from;
    const Vec2 to = data.to;
    const Vec2 control = BezierControl(data);
    // A positive speed overrides the duration. The straight distance is used, not the length of
    // the curve, so a strongly bent path runs faster than the speed says: 300 units at speed 100
    // take 3 seconds either way.
    const float duration = data.speed > 0 ? Vec2::Distance(from, to) / data.speed : data.duration;
    const bool face = data.faceMotion;
    const bool uiSpace = data.uiSpace;
    // Held as a Ref so that a rect destroyed during the move reads as null in the steps below,
    // which then leave the position alone.
    Engine::Ref<Engine::UiRect> rectRef(rect);
    auto apply = [node, rectRef, from, control, to, face, uiSpace](float t) {
        const Vec2 point = QuadraticBezier(t, from, control, to);
        Engine::UiRect* target = rectRef.Get();
        // The turn has to come before the position is set, because the direction is the difference
        // between the next point and where the node still is.
        if (face) {
            // Compared in the space the point is in: the anchored position with a UiRect, else the world.
            const Vec3 world = node->WorldPosition();
            const Vec2 current = target ? target->AnchorPos() : Vec2{world.x, world.y};
            const Vec2 delta = point - current;
            // With no movement there is no direction to normalise, so the last angle is kept. This
            // is the case on a first step that begins at the node's own place.
            if (delta.LengthSq() > 0) {
                const Vec3 euler = node->LocalEuler();
                node->SetLocalEuler({euler.x, euler.y, FacingAngle(delta.Normalized())});
            }
        }
        if (uiSpace) {
            if (target) target->SetAnchorPos(point);
        } else {
            node->SetWorldPosition({point.x, point.y, 0});
        }
    };
    // A negative duration is treated as 0. The ease shapes t before the curve is evaluated, so it
    // changes the pace and not the path.
    return Engine::Tweens::Progress(node, std::max(0.0f, duration), {}, std::move(apply)).Ease(data.ease);
}

// The data is taken by value because the routine goes on after the caller's statement has ended.
Engine::Routine GameUtil::BezierMoveRoutine(BezierMoveData data) {
    Engine::Tween tween = BezierMove(data);
    co_await Engine::WaitTween(tween);
}

Engine::Tween GameUtil::PunchScale(Engine::UiRect* rect) {
    Engine::Node* node = rect ? rect->GetNode() : nullptr;
    if (!node) return {};
    // Starting from 1 keeps a punch that interrupts another from building on a half-finished
    // scale. It also means that the node rests at scale 1 afterwards, whatever it had before. The
    // three steps take 0.27 seconds together.
    node->SetLocalScale(1.0f);
    Engine::Tween sequence = Engine::Tweens::Sequence(node);
    sequence.Then(Engine::Tweens::Scale(node, 1.02f, 0.12f))
        .Then(Engine::Tweens::Scale(node, 0.99f, 0.09f))
        .Then(Engine::Tweens::Scale(node, 1.0f, 0.06f));
    return sequence;
}

Engine::Routine GameUtil::PunchScaleRoutine(Engine::UiRect* rect) {
    Engine::Ref<Engine::UiRect> ref(rect);
    co_await Engine::WaitFrame();
    // The rect may have been destroyed during the frame just waited for, so it is looked at again
    // before use.
    if (!ref) co_return;
    co_await WaitTweenOf(PunchScale(ref.Get()));
}

Engine::Tween GameUtil::EmptySequence(Engine::UiRect*) {
    // The rect is not used: the sequence is bound to no object and has no steps, and serves where
    // a tween is expected but nothing should move.
    return Engine::Tweens::Sequence(Engine::LifetimeToken::Forever());
}

Engine::Routine GameUtil::EmptySequenceRoutine(Engine::UiRect* rect) {
    co_await Engine::WaitTween(EmptySequence(rect));
}

void GameUtil::InsertRiseAndFade(Engine::Tween& sequence, float at, Engine::UiRect* rect, Engine::FadeGroup* group,
                                 float scale) {
    Engine::Node* node = rect ? rect->GetNode() : nullptr;
    if (!node) return;
    // A short pop to 1.3 times the scale comes first. The rise by 200 units, the shrinking and the
    // fade then begin together at at + 0.1 and last a second, so with at = 0.5 everything ends at
    // 1.6.
    sequence.At(at, Engine::Tweens::Scale(node, scale * 1.3f, 0.1f).Ease(Engine::Ease::OutBack));
    // ByOffset makes the 200 a distance from the current position, so the display rises from
    // wherever it was placed.
    sequence.At(at + 0.1f, Engine::UiTweens::AnchorMoveY(rect, 200.0f, 1.0f).ByOffset().Ease(Engine::Ease::Linear));
    sequence.At(at + 0.1f, Engine::Tweens::Scale(node, scale * 0.8f, 1.0f).Ease(Engine::Ease::Linear));
    if (group) sequence.At(at + 0.1f, Engine::UiTweens::Fade(group, 0.0f, 1.0f).Ease(Engine::Ease::Linear));
}

Vec3 GameUtil::AccumulatedScale(const Engine::Node* node, const Engine::Node* stopAt) {
    Vec3 scale{1, 1, 1};
    // Includes the node's own scale but not that of stopAt. When stopAt is null or not an
    // ancestor, the walk runs up to the root.
    for (const Engine::Node* n = node; n && n != stopAt; n = n->Parent())
        scale = scale * n->LocalScale();
    return scale;
}

// --- camera fit ---

void GameUtil::FitCamera(Engine::Rect rect, Vec2 size, float aspect, float& orthoSize, Vec2& offset, FitAnchor anchor) {
    // On values that would divide by zero the outputs are left untouched, so the caller keeps the
    // camera settings it passed in.
    if (rect.w <= 0 || rect.h <= 0 || aspect <= 0 || size.x <= 0 || size.y <= 0) {
        Log::Warn("GameUtil.FitCamera: nothing to fit (rect {0}x{1}, size {2}x{3}, aspect {4})", rect.w, rect.h, size.x,
                  size.y, aspect);
        return;
    }
    // orthoSize is half the visible height. Each term is the size at which one dimension just
    // fills the rect, and the larger one makes both fit. For a 10 x 5 content, a rect of width 1
    // and height 0.5 and aspect 2, the terms are 5 and 2.5, so 5 is taken.
    orthoSize = std::max(size.y / rect.h * 0.5f, size.x / rect.w / aspect * 0.5f);
    // The content's share of the screen's width and height.
    const float w = size.x / (orthoSize * aspect) * 0.5f;
    const float h = size.y / orthoSize * 0.5f;
    // rect is given in fractions of the screen, with y counted from the top. The left and top
    // anchors keep these starting values, which is why the two switches have no case for them.
    float x = rect.x;
    float y = rect.y;
    switch (anchor) {
    case FitAnchor::T:
    case FitAnchor::C:
    case FitAnchor::B:
        x = rect.x + (rect.w - w) / 2;
        break;
    case FitAnchor::RT:
    case FitAnchor::R:
    case FitAnchor::RB:
        x = rect.x + rect.w - w;
        break;
    default:
        break;
    }
    switch (anchor) {
    case FitAnchor::L:
    case FitAnchor::C:
    case FitAnchor::R:
        y = rect.y + (rect.h - h) / 2;
        break;
    case FitAnchor::LB:
    case FitAnchor::B:
    case FitAnchor::RB:
        y = rect.y + rect.h - h;
        break;
    default:
        break;
    }
    // Turns the content's centre from screen fractions into world units, measured from the
    // screen's middle; the visible height is 2 * orthoSize. In the example above, with anchor C, x
    // = 0.25, y = 0 and w = h = 0.5, so the offset is (0, -2.5): the camera sits lower and the
    // content appears in the upper half.
    offset = {aspect * orthoSize * (x + w / 2 - 0.5f) * -2, orthoSize * (y + h / 2 - 0.5f) * 2};
}

void GameUtil::FitCamera(Engine::Rect rect, Vec2 size, float& orthoSize, Vec2& offset, FitAnchor anchor) {
    Vec2 screen{0, 0};
    if (Engine::HasContext() && Engine::Ctx().platform) screen = Engine::Ctx().platform->ScreenSize();
    // Without a platform or a screen height the aspect becomes 0, which the other overload answers
    // with a warning and unchanged outputs.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.0f;
    FitCamera(rect, size, aspect, orthoSize, offset, anchor);
}

// --- waits, sprites, feedback ---

Engine::detail::TimeWait GameUtil::GetWait(int milliseconds) {
    return Engine::WaitGame(static_cast<float>(milliseconds) / 1000.0f);
}

SpriteName GameUtil::PortraitSpriteName(int portrait) {
    // Number 0 and numbers outside the table give the null sprite, the counterpart of the empty
    // text from GetRoleName.
    if (portrait < 1 || portrait >= static_cast<int>(PortraitSprites.size())) return SpriteName::SPRITE_COMMON_NULL;
    return PortraitSprites[static_cast<std::size_t>(portrait)];
}

int GameUtil::GetPortraitSprite(int portrait) {
    const ResMgr* res = ResMgr::Instance();
    // -1 tells the caller that there is no resource manager yet.
    return res ? res->GetSprite(PortraitSpriteName(portrait)) : -1;
}

void GameUtil::PlayClickSound() {
    SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_BUTTON_CLICK, FeedbackSoundGuard, 1.0f);
}

void GameUtil::ShowGetEntity(int id, int level, Vec3 fromScreenPos, float fromScale) {
    SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_REWARD_COLLECT, FeedbackSoundGuard, 1.0f);
    ZEventSystem::Dispatch(ZEventType::OnShowGetEntity, Args(ShowGetEntityParam(id, level, fromScreenPos, fromScale)));
}

void GameUtil::RecordShopOpened() {
    const std::int32_t before = SaveMgr::GetInt(Key::DailyOpenShop);
    // Stays at the largest value instead of overflowing, which for a signed integer would be
    // undefined.
    const std::int32_t after = before == std::numeric_limits<std::int32_t>::max() ? before : before + 1;
    SaveMgr::SetInt(Key::DailyOpenShop, after);
    // True only on the one opening that reaches the threshold, so further openings do not raise
    // the run again while the counter stays above it.
    if (before == ShopOpenThreshold - 1 && after == ShopOpenThreshold) {
        const std::int32_t run = SaveMgr::GetInt(Key::DailyOpenShopMoreThanThreshold) + 1;
        SaveMgr::SetInt(Key::DailyOpenShopMoreThanThreshold, run);
        if (run > SaveMgr::GetInt(Key::DailyOpenShopMoreThanThresholdMax))
            SaveMgr::SetInt(Key::DailyOpenShopMoreThanThresholdMax, run);
    }
    // Comes after the counters have been stored, so that the layer update can read the new values.
    OnlineParamMgr::UpdateLayer(false);
}

// --- system ---

GameLanguage GameUtil::LanguageFromCode(std::string_view code) {
    // Codes are matched exactly and with case, so a code with a region such as "fr-CA" falls
    // through to English.
    if (code == "zh" || code == "zh-Hans") return GameLanguage::SimplifiedChinese;
    if (code == "zh-Hant") return GameLanguage::TraditionalChinese;
    if (code == "fr") return GameLanguage::French;
    if (code == "de") return GameLanguage::German;
    if (code == "it") return GameLanguage::Italian;
    if (code == "ja") return GameLanguage::Japanese;
    if (code == "ko") return GameLanguage::Korean;
    if (code == "ru") return GameLanguage::Russian;
    if (code == "es") return GameLanguage::Spanish;
    return GameLanguage::English;
}

GameLanguage GameUtil::GetSystemLanguage() {
    // The configured default wins over the device; English is also the answer when there is no
    // platform to ask.
    if (GlobalConfig::IsDefaultEnglish()) return GameLanguage::English;
    if (!Engine::HasContext() || !Engine::Ctx().platform) return GameLanguage::English;
    return LanguageFromCode(Engine::Ctx().platform->DeviceLanguage());
}

bool GameUtil::WriteAllTextSafe(const std::string& path, std::string_view text) {
    bool written = false;
    try {
        // An exception and a false result end the same way: written stays false, the player sees
        // the no-space notice and the caller gets false. The exception's own text goes only to the
        // log.
        written = Engine::Files::WriteText(path, text);
    } catch (const std::exception& e) {
        Log::Error("GameUtil.WriteAllTextSafe: {0}: {1}", path, e.what());
    }
    if (!written) {
        Log::Error("GameUtil: {0} could not be written; showing {1}", path, SaveMgr::NoSpaceNotice);
        ShowNotice(SaveMgr::NoSpaceNotice);
    }
    return written;
}

bool GameUtil::WriteAllBytesSafe(const std::string& path, std::span<const std::uint8_t> bytes) {
    bool written = false;
    try {
        written = Engine::Files::WriteBytes(path, bytes);
    } catch (const std::exception& e) {
        Log::Error("GameUtil.WriteAllBytesSafe: {0}: {1}", path, e.what());
    }
    if (!written) {
        Log::Error("GameUtil: {0} could not be written; showing {1}", path, SaveMgr::NoSpaceNotice);
        ShowNotice(SaveMgr::NoSpaceNotice);
    }
    return written;
}

void GameUtil::RecordMaterialSpawner(std::string_view reason, std::string_view uuid, int id,
                                     const MergeProto::MergeEntityConfig* config) {
    // Records nothing without a known reason and a configuration; the next test lets through only
    // entities whose creator part has a material spawn.
    if (reason.empty() || reason == "UnKnown" || !config) return;
    if (!config->has_creatorcomp() || !config->creatorcomp().has_materialspawn()) return;
    PlayerDataMgr::AddMaterialSpawnRecord(uuid, id, reason);
}

int GameUtil::CountUpgradableBuildings() {
    if (!hooks.upgradableBuildings) return 0;
    std::vector<int> ids;
    // The list is filled inside the guarded call, so a hook that does not complete leaves it empty
    // and the answer is 0.
    Engine::SafeCall("GameUtil.upgradableBuildings", [&] { ids = hooks.upgradableBuildings(); });
    return static_cast<int>(ids.size());
}

int GameUtil::FirstUpgradableBuilding() {
    if (!hooks.upgradableBuildings) return 0;
    std::vector<int> ids;
    Engine::SafeCall("GameUtil.upgradableBuildings", [&] { ids = hooks.upgradableBuildings(); });
    // 0 means that there is no building to name, whether the hook is missing or its list is empty.
    return ids.empty() ? 0 : ids.front();
}

// --- level-up ---

bool GameUtil::TryLevelUp(bool withEffects) {
    return TryLevelUp(withEffects, [](int level) { return ConfigMgr::Instance().GetLevelConfig(level); });
}

// Raises the level as often as the experience allows. With 250 experience, level 3 costing 100 and
// level 4 costing 120, the rounds leave 150 and then 30, and the player ends on level 5.
bool GameUtil::TryLevelUp(bool withEffects, const LevelLookup& levels) {
    if (!levels) return false;
    PropMgr& props = PropMgr::Instance();
    bool raised = false;
    // A table is finite; the bound only keeps a broken lookup (every level present, none costing anything)
    // from spinning forever.
    for (int round = 0; round < 100000; ++round) {
        // Level and experience are read afresh in each round, because the awards given below may
        // themselves contain experience.
        const int level = SaveMgr::GetInt(Key::CurLevel);
        const int exp = props.GetProp(PropType::Exp);
        const MergeProto::MergeLevelConfig* config = levels(level);
        // The next level must exist as well: on the last level of the table the experience is kept
        // and nothing is paid.
        if (!config || exp < config->exp() || !levels(level + 1)) break;
        const int cost = std::max(0, config->exp());
        // The experience is paid before the level is stored. If the payment is refused the loop
        // ends with the level unchanged.
        if (!props.AddProp(PropType::Exp, -cost, PropChangeReason::None, withEffects, withEffects)) break;
        const int newLevel = level + 1;
        SaveMgr::SetInt(Key::CurLevel, newLevel);
        raised = true;

        for (const auto& award : config->awards()) {
            // For a prop award, entityid holds a prop type rather than a board item, and entitylv
            // has no meaning.
            if (award.isprop()) {
                props.AddProp(static_cast<PropType>(award.entityid()), award.count(), PropChangeReason::LevelUp, false,
                              false);
            } else if (hooks.giveLevelUpItem) {
                Engine::SafeCall("GameUtil.giveLevelUpItem", hooks.giveLevelUpItem, award.entityid(), award.entitylv(),
                                 award.count());
            } else {
                Log::Warn("GameUtil.TryLevelUp: no board to give the award {0}-{1} x{2}", award.entityid(),
                          award.entitylv(), award.count());
            }
        }

        if (hooks.renewFlashSale) Engine::SafeCall("GameUtil.renewFlashSale", hooks.renewFlashSale, newLevel);
        AttributionLogger::Instance().OnLevelReached(newLevel);
        AnalyticsMgr::TrackEvent("player_upgrade", AnalyticsMgr::Params{{"player_level", newLevel}});
        // Reset before the growth hook and the level event run, so that they find the order count
        // of the new level at 0.
        SaveMgr::SetInt(Key::CompleteOrderCntCurLevel, 0);
        if (hooks.checkGrowthActivity) Engine::SafeCall("GameUtil.checkGrowthActivity", hooks.checkGrowthActivity);
        ZEventSystem::Dispatch(ZEventType::OnLevelChange, Args(newLevel));

        if (hooks.refreshBoardCovers) Engine::SafeCall("GameUtil.refreshBoardCovers", hooks.refreshBoardCovers);
        if (hooks.refreshMapBuildings) Engine::SafeCall("GameUtil.refreshMapBuildings", hooks.refreshMapBuildings);
    }
    return raised;
}

// --- gift windows ---

bool GameUtil::CanPopDiamondGift() {
    // Three limits apply together: not bought, not yet popped since the daily reset, and fewer
    // than DiamondGiftMaxPops pops since the weekly one.
    return !SaveMgr::GetBool(Key::DiamondGiftHasBuy) && !SaveMgr::GetBool(Key::DiamondGiftHasPoped) &&
           SaveMgr::GetInt(Key::DiamondGiftPopTimes) < DiamondGiftMaxPops;
}

void GameUtil::MarkDiamondGiftPopped() {
    const DateTime now = GameClock::DeviceUtcNow();
    // A running window is not prolonged. A pop at 12:00 sets the end to 12:10; another at 12:05 is
    // counted below but leaves the end at 12:10.
    if (now >= SaveMgr::GetDateTime(Key::DiamondGiftHideTime))
        SaveMgr::SetDateTime(Key::DiamondGiftHideTime, now.AddSeconds(10 * 60));
    SaveMgr::SetInt(Key::DiamondGiftPopTimes, SaveMgr::GetInt(Key::DiamondGiftPopTimes) + 1);
    SaveMgr::SetBool(Key::DiamondGiftHasPoped, true);
}

bool GameUtil::IsDiamondGiftVisible() {
    // Depends only on the purchase and the window, not on the pop counters, so the offer stays
    // visible after its screen is closed. The end moment itself still counts as visible.
    return !SaveMgr::GetBool(Key::DiamondGiftHasBuy) &&
           GameClock::DeviceUtcNow() <= SaveMgr::GetDateTime(Key::DiamondGiftHideTime);
}

void GameUtil::SetDiamondGiftBought() {
    SaveMgr::SetBool(Key::DiamondGiftHasBuy, true);
}

void GameUtil::ResetDiamondGiftDaily() {
    // Only the flag for the day is cleared; the number of pops and the purchase remain until the
    // weekly reset.
    SaveMgr::SetBool(Key::DiamondGiftHasPoped, false);
}

void GameUtil::ResetDiamondGiftWeekly() {
    // Leaves the daily flag alone, so a gift that already popped today also needs the daily reset
    // before it can pop again.
    SaveMgr::SetBool(Key::DiamondGiftHasBuy, false);
    SaveMgr::SetInt(Key::DiamondGiftPopTimes, 0);
}

bool GameUtil::IsLimitedBoosterGiftVisible() {
    return !SaveMgr::GetBool(Key::LimitedBoosterGiftHasBuy) &&
           GameClock::DeviceUtcNow() <= SaveMgr::GetDateTime(Key::LimitedBoosterGiftHideTime);
}

void GameUtil::SetLimitedBoosterGiftBought() {
    SaveMgr::SetBool(Key::LimitedBoosterGiftHasBuy, true);
}

void GameUtil::ResetLimitedBoosterGift() {
    SaveMgr::SetBool(Key::LimitedBoosterGiftHasBuy, false);
}

void GameUtil::StartNewbieGiftWindow() {
    // The stored flag makes the unlocking, and its event, happen once, however often the window is
    // started.
    if (SaveMgr::GetInt(Key::UnlockNewbieGift) == 0) {
        SaveMgr::SetInt(Key::UnlockNewbieGift, 1);
        ZEventSystem::Dispatch(ZEventType::OnUnlockNewbieGift);
    }
    const DateTime now = GameClock::DeviceUtcNow();
    // A new window of seven days begins only when the last one has run out; calls during a running
    // window change nothing.
    if (now >= SaveMgr::GetDateTime(Key::NewbieGiftHideTime))
        SaveMgr::SetDateTime(Key::NewbieGiftHideTime, now.AddDays(7));
}

bool GameUtil::HasNewbieGiftLeft() {
    if (!hooks.hasNewbieGiftLeft) return false;
    bool left = false;
    Engine::SafeCall("GameUtil.hasNewbieGiftLeft", [&] { left = hooks.hasNewbieGiftLeft(); });
    return left;
}

bool GameUtil::IsNewbieGiftVisible() {
    // Without the hook HasNewbieGiftLeft answers false, so the offer stays hidden even while its
    // window runs.
    return SaveMgr::GetInt(Key::UnlockNewbieGift) != 0 && HasNewbieGiftLeft() &&
           SaveMgr::GetDateTime(Key::NewbieGiftHideTime) >= GameClock::DeviceUtcNow();
}

// --- interface queries ---

namespace {

// Reused by the pointer tests.
std::vector<Engine::PointerHit>& PointerHits() {
    // One list serves all the calls, which saves an allocation per test. A returned reference
    // shows the hits of the latest call only, so it must not be kept across another one.
    static std::vector<Engine::PointerHit> hits;
    return hits;
}

// The interface hits under the pointer, topmost first; empty without pointer input.
const std::vector<Engine::PointerHit>& UiHitsUnderPointer() {
    std::vector<Engine::PointerHit>& hits = PointerHits();
    hits.clear();
    if (!Engine::HasContext()) return hits;
    Engine::Context& ctx = Engine::Ctx();
    if (!ctx.pointer || !ctx.input) return hits;
    ctx.pointer->CollectHits(ctx.input->PointerPos(), hits);
    // Removes hits on world objects; erase_if keeps the order of the rest, so the topmost still
    // comes first.
    std::erase_if(hits, [](const Engine::PointerHit& h) { return !h.ui; });
    return hits;
}

} // namespace

bool GameUtil::IsPointerOverUI() {
    return !UiHitsUnderPointer().empty();
}

bool GameUtil::IsPointerOverLayers() {
    const int layers[] = {RenderLayers::UI(), RenderLayers::MiddleUI(), RenderLayers::BackUI()};
    for (const Engine::PointerHit& hit : UiHitsUnderPointer()) {
        if (!hit.node) continue;
        // A negative layer number is skipped, so that it cannot match a node by accident.
        for (int layer : layers)
            if (layer >= 0 && hit.node->Layer() == layer) return true;
    }
    return false;
}

Engine::UiRect* GameUtil::GetScreenRect(UIId uiid, const GetUIRectDelegate& getRect) {
    if (!getRect) return nullptr;
    UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(uiid);
    UIViewBase* view = ctrl ? ctrl->GetView() : nullptr;
    if (!view) return nullptr;
    Engine::UiRect* rect = nullptr;
    // rect is null before the call and remains so if the callback does not complete. A missing
    // controller or a missing view also ends in null, so callers test a single result.
    Engine::SafeCall("GameUtil.GetScreenRect", [&] { rect = getRect(*view); });
    return rect;
}

bool GameUtil::ScreenPointOf(const Engine::UiRect* rect, Vec2& point) {
    point = {0, 0};
    const Engine::Node* node = rect ? rect->GetNode() : nullptr;
    if (!node) return false;
    Engine::Canvas* canvas = nullptr;
    // The search starts at the node itself, so a rect that sits on a canvas finds that one.
    // Without a canvas above it the function fails with point at (0, 0).
    for (const Engine::Node* n = node; n && !canvas; n = n->Parent())
        canvas = n->Get<Engine::Canvas>();
    if (!canvas) return false;
    const Vec3 world = node->WorldPosition();
    // The camera is that of the root canvas, since a nested canvas is drawn with it. Without a
    // camera the world position is used directly as the screen point.
    if (const Engine::Camera* camera = canvas->RootCanvas()->GetCamera()) {
        const Vec3 screen = camera->WorldToScreen(world);
        point = {screen.x, screen.y};
    } else {
        point = {world.x, world.y};
    }
    return true;
}

bool GameUtil::GetScreenPoint(UIId uiid, const GetUIRectDelegate& getRect, Vec2& point) {
    point = {0, 0};
    return ScreenPointOf(GetScreenRect(uiid, getRect), point);
}

UITopWidget* GameUtil::GetTopWidget() {
    if (!hooks.topWidgetOf) return nullptr;
    UIMgr& ui = UIMgr::Instance();
    // Main is preferred here when both screens are open, while ShowPropChangeAtTop prefers Game.
    const UIId screen = ui.IsOpen(UIId::Main) ? UIId::Main : ui.IsOpen(UIId::Game) ? UIId::Game : UIId::None;
    if (screen == UIId::None) return nullptr;
    UITopWidget* widget = nullptr;
    Engine::SafeCall("GameUtil.topWidgetOf", [&] { widget = hooks.topWidgetOf(screen); });
    return widget;
}

Engine::Routine GameUtil::WaitWhileOpen(UIId uiid) {
    // The controller is looked up again each frame: the manager may start afresh meanwhile.
    while (true) {
        UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(uiid);
        // Ends at once when the screen is not open, so waiting on a screen that failed to open
        // does not block.
        if (!ctrl || !ctrl->isOpen) co_return;
        co_await Engine::WaitFrame();
    }
}

Engine::Routine GameUtil::WaitWhileAnyOpen(UIId uiid, std::vector<UIId> extra) {
    while (true) {
        UIMgr& ui = UIMgr::Instance();
        bool open = ui.IsOpen(uiid);
        // The extra screens are looked at only while none was found open. The wait ends on the
        // first frame with all of them closed, so a gap of a frame between two screens lets the
        // caller go on.
        for (std::size_t i = 0; !open && i < extra.size(); ++i)
            open = ui.IsOpen(extra[i]);
        if (!open) co_return;
        co_await Engine::WaitFrame();
    }
}

// --- got-prop and prop-change displays ---

bool GameUtil::HasScreenTemplate(UIId uiid) {
    const UIConfig* entry = UIRegistry::Get(uiid);
    const ResMgr* res = ResMgr::Instance();
    if (!entry || !res || !Engine::HasContext()) return false;
    const Engine::TemplateAsset* asset = res->GetPrefab(entry->resName);
    Engine::Context& ctx = Engine::Ctx();
    // The registry entry alone is not enough: the template file must also exist on disk, so that
    // opening the screen has something to load.
    return asset && ctx.assets && ctx.templates &&
           Engine::Files::Exists(ctx.assets->Root() + ctx.templates->TemplateFile(asset->name));
}

bool GameUtil::EnsureOpen(UIId uiid, const EventArgs& args) {
    UIMgr& ui = UIMgr::Instance();
    return ui.IsOpen(uiid) || ui.Open(uiid, args);
}

PropFlight* GameUtil::ShowGetProp(const ShowGetPropParam& param) {
    PropFlight* flight = nullptr;
    bool presented = false;
    if (EnsureOpen(UIId::ShowGetProp) && hooks.presentGetProp) {
        // Set before the call, so a presenter that was given the reward and did not complete does
        // not make the code below add the reward a second time.
        presented = true;
        Engine::SafeCall("GameUtil.presentGetProp", [&] { flight = hooks.presentGetProp(param); });
    }
    // No presentation to hand the reward to: it is the player's all the same.
    if (!presented && !param.shown && param.amount > 0)
        PropMgr::Instance().AddProp(param.resource, param.amount, param.reason, true, true);
    // The change display is requested on both paths, whether the reward was presented or added
    // directly.
    ShowPropChange(param.screenPos, param.resource, param.amount);
    return flight;
}

void GameUtil::ShowPropChange(Vec2 screenPos, ResourceType resource, int amount) {
    if (!EnsureOpen(UIId::ShowPropChange)) return;
    if (hooks.presentPropChange)
        Engine::SafeCall("GameUtil.presentPropChange", hooks.presentPropChange, screenPos, resource, amount);
}

void GameUtil::ShowPropChange(ResourceType resource, int amount) {
    // Props change all through play; until the screen exists this stays silent rather than log each time.
    if (!UIMgr::Instance().IsOpen(UIId::ShowPropChange) && !HasScreenTemplate(UIId::ShowPropChange)) return;
    ShowPropChangeAtTop(resource, amount);
}

void GameUtil::ShowPropChangeAtTop(ResourceType resource, int amount) {
    if (!hooks.topWidgetOf) return;
    UIMgr& ui = UIMgr::Instance();
    // On the game board the change belongs to the board's own top bar, so Game is looked at before
    // Main.
    const UIId screen = ui.IsOpen(UIId::Game) ? UIId::Game : ui.IsOpen(UIId::Main) ? UIId::Main : UIId::None;
    if (screen == UIId::None) return;
    UITopWidget* widget = nullptr;
    Engine::SafeCall("GameUtil.topWidgetOf", [&] { widget = hooks.topWidgetOf(screen); });
    if (!widget) return;
    Vec2 point;
    // If the anchor has no canvas or does not exist there is no place to show the change, and it
    // is left out.
    if (!ScreenPointOf(widget->GetChangeAnchor(resource), point)) return;
    ShowPropChange(point, resource, amount);
}

// --- offers ---

bool GameUtil::NewbieGiftSoldOut() {
    // False when nobody can answer, and so is HasNewbieGiftLeft; the one is therefore not simply
    // the opposite of the other.
    if (!hooks.newbieGiftSoldOut) return false;
    bool soldOut = false;
    Engine::SafeCall("GameUtil.newbieGiftSoldOut", [&] { soldOut = hooks.newbieGiftSoldOut(); });
    return soldOut;
}

namespace {

// Opens a gift screen offered on its own; the window of the offer starts only when the screen did open.
std::function<void()> OpenOffer(UIId uiid, void (*opened)()) {
    // The values are captured by copy because the function runs later, from within the popup
    // chain.
    return [uiid, opened] {
        if (UIMgr::Instance().Open(uiid, Args(OfferSource::Pop)) && opened) opened();
    };
}

} // namespace

void GameUtil::OnNotEnoughDiamonds() {
    UIMgr& ui = UIMgr::Instance();
    if (ui.IsOpen(UIId::Buy)) {
        // The shop is already open, so it is only asked to move to the gift group and no further
        // screen is put on top.
        ZEventSystem::Dispatch(ZEventType::OnShopLocate, Args(ShopGroupCombineGift));
    } else {
        // Offers come before the plain shop: the diamond gift if it may pop, then the newbie gift
        // if it is unlocked and something is left. Buying the diamond gift ends the chain before
        // the second. Without any offer the shop opens at the diamond group.
        std::vector<PopupStep> steps;
        if (CanPopDiamondGift())
            steps.push_back({UIId::DiamondGift, OpenOffer(UIId::DiamondGift, &MarkDiamondGiftPopped),
                             std::vector<UIId>{UIId::ShowAwards},
                             [] { return SaveMgr::GetBool(Key::DiamondGiftHasBuy); }});
        if (SaveMgr::GetInt(Key::UnlockNewbieGift) > 0 && HasNewbieGiftLeft())
            steps.push_back({UIId::NewbieGift, OpenOffer(UIId::NewbieGift, &StartNewbieGiftWindow),
                             std::vector<UIId>{UIId::ShowAwards}, [] { return HasNewbieGiftLeft(); }});
        if (steps.empty())
            ui.Open(UIId::Buy, Args(BuySourceBuyFailed, ShopGroupDiamond));
        else
            RoutineTask::Get()->Run(RunPopupChain(std::move(steps)));
    }
    // The short text appears at the pointer in each case, alongside whatever screen was opened.
    PopParam pop;
    if (Engine::HasContext() && Engine::Ctx().input) pop.screenPos = Engine::Ctx().input->PointerPos();
    pop.text = NotEnoughGemsKey;
    pop.localise = true;
    ZEventSystem::Dispatch(ZEventType::OnPopText, Args(pop));
}

void GameUtil::OnNotEnoughEnergy() {
    std::optional<ShopOffer> offer;
    if (hooks.energyProduct)
        Engine::SafeCall("GameUtil.energyProduct", [&] { offer = hooks.energyProduct(EnergyProductName); });
    const auto openEnergy = [] { UIMgr::Instance().Open(UIId::PopEnergy); };
    std::vector<PopupStep> steps;
    if (offer && offer->price > 0) {
        const ShopProductData record = offer->record;
        // The count from before the screen opens is kept in the condition: a higher count after
        // closing means that the product was bought, and the newbie gift is then not offered.
        const int bought = PlayerDataMgr::GetLifetimeBuyCount(record);
        steps.push_back({UIId::PopEnergy, openEnergy, std::vector<UIId>{UIId::ShowAwards},
                         [record, bought] { return PlayerDataMgr::GetLifetimeBuyCount(record) > bought; }});
        if (HasNewbieGiftLeft())
            steps.push_back({UIId::NewbieGift, OpenOffer(UIId::NewbieGift, &StartNewbieGiftWindow),
                             std::vector<UIId>{UIId::NewbieGift}, [] { return NewbieGiftSoldOut(); }});
    } else {
        // Without a priced product there is no purchase to watch for, so the step has no stop
        // condition and stands alone.
        steps.push_back({UIId::PopEnergy, openEnergy, std::vector<UIId>{UIId::ShowAwards}, {}});
    }
    RoutineTask::Get()->Run(RunPopupChain(std::move(steps)));
}

// The steps are taken by value so that they live in the routine across its waits. If a screen does
// not open, its wait can end at once and the chain goes on to the next step.
Engine::Routine GameUtil::RunPopupChain(std::vector<PopupStep> steps) {
    for (PopupStep& step : steps) {
        if (step.uiid == UIId::None) continue;
        if (step.open) Engine::SafeCall("GameUtil.RunPopupChain open", step.open);
        if (step.waitAlso)
            co_await WaitWhileAnyOpen(step.uiid, *step.waitAlso);
        else
            co_await WaitWhileOpen(step.uiid);
        // Asked only after the screens have closed, when the player's decision is known. Without a
        // condition, or without an answer, the chain continues.
        bool stop = false;
        if (step.stopWhen) Engine::SafeCall("GameUtil.RunPopupChain stopWhen", [&] { stop = step.stopWhen(); });
        if (stop) co_return;
    }
}

void GameUtil::PopLimitedBoosterGift() {
    if (SaveMgr::GetBool(Key::LimitedBoosterGiftHasBuy)) return;
    // The window below starts only if the screen did open, so a failed attempt does not use up the
    // player's time.
    if (!UIMgr::Instance().Open(UIId::LimitedBoosterGift, Args(OfferSource::Pop))) return;
    const DateTime now = GameClock::DeviceUtcNow();
    // Lasts one day, and popping again during that day does not move the end.
    if (now >= SaveMgr::GetDateTime(Key::LimitedBoosterGiftHideTime))
        SaveMgr::SetDateTime(Key::LimitedBoosterGiftHideTime, now.AddDays(1));
}

// --- private ---

std::string GameUtil::Localise(std::string_view key) {
    // The qualifier is needed: the bare name would find this member first and call itself without
    // end.
    return Game::Localise(key);
}

void GameUtil::ShowNotice(std::string_view key) {
    Log::Warn("GameUtil: notice {0}", key);
    // The notice is always logged, but appears on screen only once a view root exists, so a failed
    // write during start is still traceable.
    if (UIViewRoot* root = UIViewRoot::Instance()) root->ShowNotice(key, true);
}

} // namespace Game
