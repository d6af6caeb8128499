#pragma once
// Small services that the board, the map and the screens share: the real-money product table, text and number
// formatting, date tests, a version comparison, list helpers, curve motions and a camera fit, queries on the
// screens and the pointer, the got-prop and prop-change displays, feedback effects, the system-language
// mapping, safe file writers, the material-spawn records, the player's level-up, the gift-window state of the
// player data and the offers that pop up when the player lacks diamonds or energy.
//
//   label->SetText(GameUtil::FormatDuration(secondsLeft));               // "1h 0m 0s"
//   if (GameUtil::PassedDailyTime(lastReset, now, 8, 0, 0)) ResetDay();
//   host->Start(Life(), GameUtil::BezierMoveRoutine(move));
//   if (!PropMgr::Instance().AddProp(PropType::Diamond, -cost, ...)) GameUtil::OnNotEnoughDiamonds();
//
// What GameUtil needs of the board, the map, the shop and of screens built later (they sit above the
// interface) goes through Hooks, installed by their owners; an unset hook does nothing or answers "none". Nothing here
// throws: a refused argument is logged and answered with a safe value. Main thread only; all members are static.
#include "core/DateTime.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveRecords.h"
#include "core/Types.h"
#include "core/UIId.h"
#include "core/Variant.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "gen/ResName.h"
#include "systems/props/PropChangeReason.h"
#include "ui/ShowAwardInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Camera;
class FadeGroup;
class Node;
class UiRect;
} // namespace Engine

namespace MergeProto {
class MergeEntityConfig;
class MergeLevelConfig;
} // namespace MergeProto

namespace Game {

class UIViewBase;
// The resource bar along the top of the board and map screens.
class UITopWidget;
// The got-prop screen's handle of one presentation: the icons still in flight.
class PropFlight;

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

// The got-prop presentation: icons of a resource fly from a screen point to the top widget.
struct ShowGetPropParam {
    ResourceType resource = ResourceType::None;
    int amount = 0;
    PropChangeReason reason = PropChangeReason::None;
    // Screen pixels.
    Engine::Vec2 screenPos{0, 0};
    UITopWidget* topWidget = nullptr;
    bool shown = false;
    int extra = 0;
};

// The argument of OnPopText: a short text pops up at a screen point.
struct PopParam {
    // Screen pixels.
    Engine::Vec2 screenPos{0, 0};
    // The text itself, or a localisation key with localise.
    std::string text;
    bool localise = false;
    std::optional<EventArgs> formatArgs;
};

// One screen of a pop-up chain: open it, wait until it (and the others listed) have closed, then go on
// unless stopWhen answers true. Unset members are skipped.
struct PopupStep {
    UIId uiid = UIId::None;
    std::function<void()> open;
    std::optional<std::vector<UIId>> waitAlso;
    std::function<bool()> stopWhen;
};

// A product of a shop group as the shop answers for it: its record and its current price.
struct ShopOffer {
    ShopProductData record;
    int price = 0;
};

// The rect of a screen's view that a query is about.
using GetUIRectDelegate = std::function<Engine::UiRect*(UIViewBase& view)>;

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
        // The shop: the beginner group exists and has no purchases left.
        std::function<bool()> newbieGiftSoldOut;
        // The shop: the product of that name in the energy group, or none.
        std::function<std::optional<ShopOffer>(std::string_view productName)> energyProduct;
        // The screens: the top widget of a screen's view (the board and map screens), or null.
        std::function<UITopWidget*(UIId screen)> topWidgetOf;
        // The got-prop screen (open): presents one gift of a resource; its flight handle or null.
        std::function<PropFlight*(const ShowGetPropParam& param)> presentGetProp;
        // The prop-change screen (open): shows a change of a resource at a screen point.
        std::function<void(Engine::Vec2 screenPos, ResourceType resource, int amount)> presentPropChange;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }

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

    // --- interface queries ---
    // The pointer is over an element of the interface (any canvas).
    static bool IsPointerOverUI();
    // The pointer is over an interface element on the render layers "UI", "MiddleUI" or "BackUI".
    static bool IsPointerOverLayers();
    // The rect that getRect picks of the screen's view; null when the screen, its view or the rect is missing.
    static Engine::UiRect* GetScreenRect(UIId uiid, const GetUIRectDelegate& getRect);
    // That rect's position on the screen (pixels) through its canvas's camera; false, point zero, when a piece
    // is missing. A canvas without camera sits straight on the screen: its world units are pixels.
    static bool GetScreenPoint(UIId uiid, const GetUIRectDelegate& getRect, Engine::Vec2& point);
    // The screen point (pixels) of a rect's position, through the camera of its canvas.
    static bool ScreenPointOf(const Engine::UiRect* rect, Engine::Vec2& point);
    // The top widget of the map screen when it is open, else of the board screen when it is open, else null.
    static UITopWidget* GetTopWidget();
    // Ends at once when the screen has no controller, else once the screen is no longer open (checked each
    // frame).
    static Engine::Routine WaitWhileOpen(UIId uiid);
    // Ends once neither the screen nor any of the extra screens is open (checked each frame).
    static Engine::Routine WaitWhileAnyOpen(UIId uiid, std::vector<UIId> extra);

    // --- got-prop and prop-change displays ---
    // Opens the got-prop screen when it is closed, presents the gift on it and shows the change at the
    // parameter's point. The screen's flight handle, or null.
    static PropFlight* ShowGetProp(const ShowGetPropParam& param);
    // Opens the prop-change screen when it is closed and shows the change at a screen point.
    static void ShowPropChange(Engine::Vec2 screenPos, ResourceType resource, int amount);
    // The props' display hook: the change over the resource's counter of the top widget in front. Nothing,
    // quietly, while the prop-change screen has no template.
    static void ShowPropChange(ResourceType resource, int amount);
    // The change over the resource's block of the top widget of the board screen when it is open, else of
    // the map screen when it is open; nothing without a widget or a block for the resource.
    static void ShowPropChangeAtTop(ResourceType resource, int amount);
    // The awards of shop products: per present product its kind, id, level and count (Product: the shop's
    // product, with its record and count).
    template <class Product>
    static std::vector<ShowAwardInfo> ProductsToAwardInfos(const std::vector<Product*>& products);

    // --- offers ---
    // A purchase lacked diamonds: the buy screen scrolls to the gift packs, or the diamond and beginner gifts
    // pop up one after the other, or the buy screen opens on the diamonds; "NotEnoughGems" pops at the last
    // touch point.
    static void OnNotEnoughDiamonds();
    // The player ran out of energy: the energy offer, then the beginner gift while one is left.
    static void OnNotEnoughEnergy();
    // Opens each step's screen in turn and waits until it has closed; a step whose stopWhen answers true
    // after its wait ends the chain. The offers above run their chains on the shared routine runner.
    static Engine::Routine RunPopupChain(std::vector<PopupStep> steps);
    // Opens the limited booster gift unless it was bought; its window opens for a day.
    static void PopLimitedBoosterGift();
    // The shop's group kinds and the buy screen's sources that the offers name (the shop defines their
    // enumerations; event arguments convert numbers to them).
    static constexpr int ShopGroupDiamond = 1;
    static constexpr int ShopGroupCombineGift = 12;
    static constexpr int BuySourceBuyFailed = 5;
    static constexpr const char* EnergyProductName = "EnergyProduct";
    static constexpr const char* NotEnoughGemsKey = "NotEnoughGems";

    // Shows the player a notice by its localisation key (logged as a warning).
    static void ShowNotice(std::string_view key);

    GameUtil() = delete;

private:
    static constexpr int PortraitCount = 8;

    // The text of a localisation key; a missing key gives the empty text.
    static std::string Localise(std::string_view key);
    static Engine::Random& RandomOr(Engine::Random* random);
    // The screen's template is there to load (its view can be made).
    static bool HasScreenTemplate(UIId uiid);
    // Opens the screen unless it is open already; true when it is open afterwards.
    static bool EnsureOpen(UIId uiid, const EventArgs& args = {});
    static bool NewbieGiftSoldOut();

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

template <class Product>
std::vector<ShowAwardInfo> GameUtil::ProductsToAwardInfos(const std::vector<Product*>& products) {
    std::vector<ShowAwardInfo> awards;
    awards.reserve(products.size());
    for (const Product* product : products) {
        if (!product) continue;
        ShowAwardInfo info;
        info.kind = static_cast<ShopProductType>(product->record.Type);
        info.id = product->record.ID;
        info.level = product->record.Lv;
        info.count = product->count;
        awards.push_back(info);
    }
    return awards;
}

} // namespace Game
