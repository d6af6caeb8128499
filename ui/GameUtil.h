#pragma once
// Small services that the board, the map and the screens share: the real-money product table, text and number
// formatting, date tests, a version comparison, list helpers, curve motions and a camera fit, feedback effects,
// the system-language mapping, safe file writers, the material-spawn records, the player's level-up and the
// gift-window state of the player data.
//
//   label->SetText(GameUtil::FormatDuration(secondsLeft));               // "1h 0m 0s"
//   if (GameUtil::PassedDailyTime(lastReset, now, 8, 0, 0)) ResetDay();
//   host->Start(Life(), GameUtil::BezierMoveRoutine(move));
//
// What GameUtil needs of the board, the map and the shop (they sit above the interface) goes through Hooks,
// installed by their owners; an unset hook does nothing or answers "none". Nothing here throws: a refused
// argument is logged and answered with a safe value. Main thread only; all members are static.
#include "core/DateTime.h"
#include "core/PlayerDataMgr.h"
#include "core/Types.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "gen/ResName.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class FadeGroup;
class Node;
class UiRect;
} // namespace Engine

namespace MergeProto {
class MergeEntityConfig;
class MergeLevelConfig;
} // namespace MergeProto

namespace Game {

// Real-money products; the values are stored and reported.
enum class PurchaseProductId : std::int32_t {
    None = 0,
    BuyDiamond1 = 1,
    BuyDiamond2 = 2,
    BuyDiamond3 = 3,
    BuyDiamond4 = 4,
    BuyDiamond5 = 5,
    BuyDiamond6 = 6,
    GiftBeginner = 7,
    GiftMonday = 8,
    GiftTuesday = 9,
    GiftWednesday = 10,
    GiftThursday = 11,
    GiftFriday = 12,
    GiftSaturday = 13,
    GiftSunday = 14,
    RemoveAds = 15,
    GrowUpPass = 16,
    EndlessTreasure1 = 17,
    EndlessTreasure2 = 18,
    EndlessTreasure3 = 19,
    EndlessTreasure4 = 20,
    EndlessTreasure5 = 21,
    DiamondGift = 22,
    BoosterGift = 23,
    LimitedBoosterGift = 24,
};

// Where a fitted camera puts its content inside the free rectangle.
enum class FitAnchor : std::int32_t { LT = 0, T = 1, RT = 2, L = 3, C = 4, R = 5, LB = 6, B = 7, RB = 8 };

// The first argument with which the gift screens are opened.
enum class OfferSource : std::int32_t { None = 0, Shop = 1, Merge = 2, Main = 3, Pop = 4, EntityInfo = 5 };

// One curved move.
struct BezierMoveData {
    explicit BezierMoveData(Engine::Node* node) : moveTrans(node) {}

    Engine::Node* moveTrans = nullptr;
    // World positions, or anchored positions of the node's UiRect with uiSpace.
    Engine::Vec2 from{0, 0};
    Engine::Vec2 to{0, 0};
    // Used with useControl; otherwise the control point is the midpoint moved by bend along the right-hand
    // perpendicular of the direction of travel.
    Engine::Vec2 control{0, 0};
    bool useControl = false;
    float bend = 1;
    // Above 0: the duration is the distance divided by the speed.
    float speed = 0;
    float duration = 0;
    Engine::Ease ease = Engine::Ease::Linear;
    // The node turns about z to face its direction of travel.
    bool faceMotion = false;
    bool uiSpace = false;
};

// The argument of OnShowGetEntity: an item flies from a screen position into the inventory.
struct ShowGetEntityParam {
    ShowGetEntityParam(int id, int level, Engine::Vec3 screenPos, float scale)
        : entityId(id), entityLv(level), fromScreenPos(screenPos), fromScale(scale) {}
    int entityId = 0;
    int entityLv = 0;
    Engine::Vec3 fromScreenPos{0, 0, 0};
    float fromScale = 1;
};

// Order: a (a, b) < 0 moves a in front of b.
template <class T> using StableCompareFunc = std::function<int(const T& a, const T& b)>;

class GameUtil {
public:
    static constexpr int LevelsOfBeginner = 3;
    static constexpr int ShopOpenThreshold = 4;
    static constexpr int DiamondGiftMaxPops = 3;
    static constexpr float FeedbackSoundGuard = 0.01f;

    // What the board, the map and the shop answer. Unset members are skipped or answer "none".
    struct Hooks {
        // The board gives an item of a level award (reason LevelUpAward).
        std::function<void(int id, int level, int count)> giveLevelUpItem;
        // The shop renews its flash-sale group for the new level.
        std::function<void(int level)> renewFlashSale;
        // The growth activity checks its state after a level-up.
        std::function<void()> checkGrowthActivity;
        // The board: every cell that is not blocked refreshes its cover (covers open by level).
        std::function<void()> refreshBoardCovers;
        // The map refreshes its buildings.
        std::function<void()> refreshMapBuildings;
        // The map manager: the ids of the buildings that can be upgraded now, in its order.
        std::function<std::vector<int>()> upgradableBuildings;
        // The shop: the beginner group exists and has purchases left.
        std::function<bool()> hasNewbieGiftLeft;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }

    // Installs what the services below the interface need of it (the props' change display). Called once by
    // the app before the first scene loads.
    static void Install();

    // --- purchases ---
    // Empty when the product has no store identifier.
    static const std::string& GetStoreProductId(PurchaseProductId product);
    // The first product in table order whose identifier equals the text exactly; None when there is none.
    static PurchaseProductId GetProductByStoreId(std::string_view storeId);
    static const std::string& GetProductNameKey(PurchaseProductId product);
    // US dollars; 0 when not in the table.
    static float GetProductPrice(PurchaseProductId product);
    // The advert service asks for a placement's name: always empty.
    static std::string GetPlacementName(AdPlacement placement);

    // --- text and numbers ---
    // "1d 1h 0m" from a day on, "1h 0m 0s" from an hour on, else "0m 59s"; negative counts as 0.
    static std::string FormatDuration(double seconds);
    // The amount in decimal; InfinityEnergy (seconds) as whole minutes, "5m".
    static std::string FormatResourceAmount(ResourceType resource, int amount);
    // 0xRRGGBB as a colour of alpha 1.
    static Engine::Color ColorFromRgb(int value);
    // The localised name of an order portrait (1 to 7); empty for any other value.
    static std::string GetRoleName(int portrait);
    // base to the power exponent, wrapping as 32-bit integers do. A negative exponent is refused: logged,
    // answered with 0.
    static int PowInt(int base, int exponent);
    static bool IsDynamicOrderId(int id) { return id > PlayerDataMgr::DynamicOrderIdBase; }
    static bool IsPastBeginnerLevels();

    // --- dates and versions ---
    // Dot-separated 32-bit parts compared in turn; a missing or non-numeric part counts as 0: -1, 0 or 1.
    static int CompareVersion(std::string_view a, std::string_view b);
    // True when the daily moment h:m:s lies in (from, to]. Out-of-range fields are refused (logged, false).
    static bool PassedDailyTime(DateTime from, DateTime to, int hour, int minute, int second);
    // True when the first moment at that weekday and h:m:s not before `from` is at most `to`.
    static bool PassedWeeklyTime(DateTime from, DateTime to, Weekday day, int hour, int minute, int second);

    // --- lists ---
    // Shuffles the items from index start on; items before it stay. Random: the engine's seeded source
    // unless one is given.
    template <class T> static void ShuffleFrom(std::vector<T>& list, int start, Engine::Random* random = nullptr);
    // Insertion sort: equal items keep their order. Nothing without a comparison.
    template <class T> static void StableSort(std::vector<T>& list, const StableCompareFunc<T>& compare);

    // --- curves and motions ---
    static Engine::Vec2 QuadraticBezier(float t, Engine::Vec2 p0, Engine::Vec2 p1, Engine::Vec2 p2);
    static Engine::Vec2 CubicBezier(float t, Engine::Vec2 p0, Engine::Vec2 p1, Engine::Vec2 p2, Engine::Vec2 p3);
    // The control point that BezierMove uses.
    static Engine::Vec2 BezierControl(const BezierMoveData& data);
    // An empty handle when the node is absent (or, with uiSpace, has no UiRect). Bound to the node.
    static Engine::Tween BezierMove(const BezierMoveData& data);
    static Engine::Routine BezierMoveRoutine(BezierMoveData data);
    // Scale 1, then 1.02, 0.99 and 1 again within 0.27 s.
    static Engine::Tween PunchScale(Engine::UiRect* rect);
    static Engine::Routine PunchScaleRoutine(Engine::UiRect* rect);
    static Engine::Tween EmptySequence(Engine::UiRect* rect);
    static Engine::Routine EmptySequenceRoutine(Engine::UiRect* rect);
    // Into `sequence` at `at`: a pop to scale x 1.3, then a rise of 200 with a shrink to scale x 0.8 and a fade
    // of the group to 0 over a second.
    static void InsertRiseAndFade(Engine::Tween& sequence, float at, Engine::UiRect* rect, Engine::FadeGroup* group,
                                  float scale);
    // The product of the local scales of the node and its ancestors, stopAt and above excluded.
    static Engine::Vec3 AccumulatedScale(const Engine::Node* node, const Engine::Node* stopAt = nullptr);

    // --- camera fit ---
    // rect in fractions of the screen, size the content in world units, aspect the screen's width / height.
    static void FitCamera(Engine::Rect rect, Engine::Vec2 size, float aspect, float& orthoSize, Engine::Vec2& offset,
                          FitAnchor anchor);
    // The same with the aspect of the current screen.
    static void FitCamera(Engine::Rect rect, Engine::Vec2 size, float& orthoSize, Engine::Vec2& offset,
                          FitAnchor anchor);

    // --- waits, sprites, feedback ---
    static Engine::detail::TimeWait GetWait(int milliseconds);
    // The sprite id of an order portrait; SPRITE_COMMON_NULL's for any other value; -1 without a resource
    // manager.
    static int GetPortraitSprite(int portrait);
    static SpriteName PortraitSpriteName(int portrait);
    static int GetPortraitCount() { return PortraitCount; }
    static void PlayClickSound();
    static void ShowGetEntity(int id, int level, Engine::Vec3 fromScreenPos, float fromScale);
    // The shop was opened: counts the day's openings and the run of days with a 4th one.
    static void RecordShopOpened();
    static void LogInfo(std::string_view) {}
    template <class... A> static void LogInfo(std::string_view, A&&...) {}
    static void LogFlush() {}

    // --- system ---
    static GameLanguage GetSystemLanguage();
    // The language that a normalised device language code maps to.
    static GameLanguage LanguageFromCode(std::string_view code);
    // Atomic writes of any path; a failure is logged and shows "DeviceNoSpaceNotice". Never throw.
    static bool WriteAllTextSafe(const std::string& path, std::string_view text);
    static bool WriteAllBytesSafe(const std::string& path, std::span<const std::uint8_t> bytes);
    // A new item: when the reason (an EntityCreateReason name) is known and the item's generator spawns
    // building materials, its material spawn record starts.
    static void RecordMaterialSpawner(std::string_view reason, std::string_view uuid, int id,
                                      const MergeProto::MergeEntityConfig* config);
    static int CountUpgradableBuildings();
    // 0 when none.
    static int FirstUpgradableBuilding();

    // --- level-up ---
    using LevelLookup = std::function<const MergeProto::MergeLevelConfig*(int level)>;
    // Raises the level while the experience reaches the level's Exp; the last configured level is never left.
    // True when at least one level was gained. Levels from the configuration tables unless a lookup is given.
    static bool TryLevelUp(bool withEffects);
    static bool TryLevelUp(bool withEffects, const LevelLookup& levels);

    // --- gift windows (UTC now: the device's clock) ---
    static bool CanPopDiamondGift();
    static void MarkDiamondGiftPopped();
    static bool IsDiamondGiftVisible();
    static void SetDiamondGiftBought();
    static void ResetDiamondGiftDaily();
    static void ResetDiamondGiftWeekly();
    static bool IsLimitedBoosterGiftVisible();
    static void SetLimitedBoosterGiftBought();
    static void ResetLimitedBoosterGift();
    static void StartNewbieGiftWindow();
    static bool HasNewbieGiftLeft();
    static bool IsNewbieGiftVisible();

    // Shows a prop's change over its counter on the screen in front (the props' display hook).
    // next pass: the ShowPropChange screen; does nothing yet.
    static void ShowPropChange(ResourceType resource, int amount);

    // next pass (need the UI manager and the view root): IsPointerOverUI, IsPointerOverLayers, GetScreenRect,
    // GetScreenPoint, GetTopWidget, WaitWhileOpen, WaitWhileAnyOpen, ShowGetProp, ShowPropChange(position, ...),
    // ShowPropChangeAtTop, OnNotEnoughDiamonds, OnNotEnoughEnergy, RunPopupChain, PopLimitedBoosterGift,
    // ProductsToAwardInfos, PopupStep.

    GameUtil() = delete;

private:
    static constexpr int PortraitCount = 8;

    // The text of a localisation key; a missing key gives the empty text.
    static std::string Localise(std::string_view key);
    // Shows a notice by its localisation key.
    static void ShowNotice(std::string_view key);
    static Engine::Random& RandomOr(Engine::Random* random);

    static inline Hooks hooks;
};

template <class T> void GameUtil::ShuffleFrom(std::vector<T>& list, int start, Engine::Random* random) {
    const int count = static_cast<int>(list.size());
    if (start < 0) start = 0;
    if (start >= count) return;
    Engine::Random& rng = RandomOr(random);
    for (int i = start; i < count; ++i) {
        const int j = rng.Int(start, count);
        if (i != j) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

template <class T> void GameUtil::StableSort(std::vector<T>& list, const StableCompareFunc<T>& compare) {
    if (!compare) return;
    for (std::size_t i = 1; i < list.size(); ++i) {
        for (std::size_t k = i; k > 0 && compare(list[k], list[k - 1]) < 0; --k)
            std::swap(list[k], list[k - 1]);
    }
}

} // namespace Game
