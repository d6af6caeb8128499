#pragma once
// Enumerations shared by the core services and the subsystems above them. Each is owned by the
// subsystem named next to it, which includes this header rather than declaring its own copy, so that
// core records (rewards, order snapshots, pop-up chains) can carry them.
#include <cstdint>

namespace Game {

// The player's resources (owned by the game systems' resource manager, systems/props/).
enum class ResourceType : std::int32_t {
    None = 0,
    Exp = 1001,
    Energy = 1002,
    Money = 1003,
    Diamond = 1004,
    InfinityEnergy = 1005,
    BuildingMaterial1 = 1011,
    BuildingMaterial2 = 1012,
    BuildingMaterial3 = 1013,
    BuildingMaterial4 = 1014,
};
// The resource manager's own name for the same values.
using PropType = ResourceType;

// What a shop product or a reward grants (owned by the shop logic, board/).
enum class ShopProductType : std::int32_t { None = 0, Prop = 1, Entity = 2, Privilege = 3 };

// The state of a board order (owned by the board orders, board/).
enum class OrderState : std::int32_t { InActive = 0, UnFinish = 1, PartFinish = 2, Finish = 3 };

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

// The places of a rewarded advert (owned by the advert services, systems/services/); the online parameters
// key their daily maxima on them, the shop's products name the one they are bought with.
enum class AdPlacement : std::int32_t {
    None = 0,
    energy = 1,
    blast = 2,
    lesscd = 3,
    openbox = 4,
    getwebbox = 5,
    getdiamond = 6,
    getentitybox = 7,
    replace = 8,
    flashshop1 = 9,
    flashshop2 = 10,
    parachute = 11,
    energygift = 12,
};

// The kinds of daily task goal (owned by the daily tasks, systems/rewards/); the player data keeps the day's
// record.
enum class DailyTaskType : std::int32_t { None = 0, Merge = 1, Order = 2, UseDiamond = 3, WatchVideo = 4 };

// Why a board item was made (owned by the board, board/): the grid passes it through creation, and a
// material-producing generator records its name as the origin of its material record.
enum class EntityCreateReason : std::int32_t {
    UnKnown = 0,
    Deform = 1,
    Divide = 2,
    UnlockBubble = 3,
    BreakCover = 4,
    CreatorSpwan = 5,
    DestroySpawn = 6,
    BubbleBreak = 7,
    InitGrid = 8,
    Merge = 9,
    MergeExtra = 10,
    Upgrade = 11,
    LevelUpAward = 12,
    DailyEnergyPrivilege = 13,
    DailyTask = 14,
    Order = 15,
    Shop = 16,
    Debug = 17,
    BuildingUpgrade = 18,
    EndlessTreasure = 19,
    EnergyGift = 20,
    GrowUpActivity = 21,
    GiftBox = 22,
    Parachute = 23,
};
// The names other parts of the game use for the same values.
using EntityGainSource = EntityCreateReason;
using SpawnReason = EntityCreateReason;

// The game's languages (owned by the player data, core/; the localisation calls them LanguageType). The number is
// the language's column in the text table and its index in the font lists.
enum class GameLanguage : std::int32_t {
    English = 0,
    French = 1,
    Russian = 2,
    SimplifiedChinese = 3,
    German = 4,
    Italian = 5,
    Spanish = 6,
    TraditionalChinese = 7,
    Japanese = 8,
    Korean = 9,
};

// Screen identifiers: declared here so that core records can name a screen; core/UIId.h gives the values.
enum class UIId : std::int32_t;

// A privilege a reward can grant (defined by the privilege registry, systems/).
class Privilege;

} // namespace Game
