// The hooks through which a lower library reaches the layers above it, read once the whole game has started and
// shown the board screen. A hook that nothing installs is a feature that silently does nothing, so every member
// of every table must be set, except those on one of the two lists below: the hooks still waiting for the screen
// or system that answers them, and the hooks whose unset value is the working path. Both lists must stay true: a
// listed hook that the game installs fails too, so that its entry is taken off.
#include "tests/app/AppFixture.h"

#include "app/Launcher.h"
#include "board/IdlePromptMgr.h"
#include "board/MergeGameMgr.h"
#include "board/SceneSwitcher.h"
#include "board/orders/DynamicOrderGenerator.h"
#include "board/timed/ReachabilityWatcher.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "map/MergeMapMgr.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameOrderStrip.h"
#include "screens/board/UIGameView.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "systems/services/InterstitialPolicy.h"
#include "systems/services/desktop/DesktopNative.h"
#include "systems/services/desktop/SandboxStore.h"
#include "ui/GameUtil.h"
#include "ui/UIGuideView.h"
#include "systems/rewards/EndlessTreasureStages.h"
#include "ui/UIDebugView.h"
#include "ui/UIEndlessTreasureView.h"
#include "ui/UIMgr.h"
#include "ui/UIParachuteView.h"
#include "ui/UIShowAwardsView.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace Game::Testing {
namespace {

// The hooks that nothing installs yet, each with the screen or system that will answer it. The entry goes when
// that is built and app/ installs the hook; the test fails as soon as the game installs a listed hook.
const std::map<std::string, std::string> WaitingHooks = {
    {"MergeGameMgr::Hooks.editorActive", "the board editor"},
    {"MergeGameMgr::Hooks.editorHidesCovers", "the board editor"},
    // GameUtil::OnNotEnoughEnergy is there, but the screen that its chain opens is not.
    {"MergeGameMgr::Hooks.openNoEnergyChain", "the pop energy screen (PopEnergy)"},
};

// The hooks that stay unset on purpose: unset, the owner takes the working path named here.
const std::map<std::string, std::string> DefaultHooks = {
    {"MergeGameMgr::Hooks.firstUpgradeableBuilding",
     "GameUtil::FirstUpgradableBuilding, which asks GameUtil::Hooks.upgradableBuildings"},
    {"SceneSwitcher::Hooks.globalSwitch", "the global configuration's switches"},
    {"AnalyticsMgr::AdvertHooks.rewardedReady", "the native bridge's advert component (tests replace it)"},
    {"AnalyticsMgr::AdvertHooks.showRewarded", "the native bridge's advert component (tests replace it)"},
    {"AnalyticsMgr::AdvertHooks.interstitialReady", "the native bridge's advert component (tests replace it)"},
    {"AnalyticsMgr::AdvertHooks.showInterstitial", "the native bridge's advert component (tests replace it)"},
    {"ParticleMgr::SortingLayerHook", "the render system's sort layer of that name"},
    {"ReachabilityWatcher::ReachabilityHook", "the platform's reachability, which app/ sets from the system"},
};

// The number of members of an aggregate: the most initialisers it accepts.
struct AnyMember {
    // Declared without a body on purpose: it is used only inside a requires expression, which is
    // never evaluated. Converting to whatever type is asked for lets one AnyMember stand in for a
    // member of any copyable type, callable or plain value.
    template <class T> operator T() const;
};
// T must be an aggregate. The count starts at no initialisers and grows by one AnyMember per
// recursion while brace initialisation still compiles. For a table of two members, one and two
// initialisers are accepted and three are refused, so the result is 2. Being consteval, it can
// feed the static_assert in READ_TABLE and costs nothing at run time.
template <class T, class... Given> consteval std::size_t MemberCount() {
    if constexpr (requires { T{Given{}..., AnyMember{}}; }) {
        // One more initialiser fits, so it joins the pack and the next size is tried.
        return MemberCount<T, Given..., AnyMember>();
    } else {
        // The first refused size ends the recursion. Given then holds as many initialisers as T
        // has members, since an aggregate accepts fewer initialisers than members but not more.
        return sizeof...(Given);
    }
}

// A snapshot of one hook: set is worked out while reading, so installing or clearing the hook
// later does not change it. The name is also a key, compared letter for letter with the two lists
// above and, up to its first dot, with the names found in the headers.
struct Hook {
    std::string name; // "Owner::Table.member", or "Owner::Hook" for a hook installed alone
    bool set = false;
};

// What HOOK_MEMBER makes of one table member before READ_TABLE adds the owner's name. The pointer
// refers to the string literal made by #member, so nothing has to own or free it.
struct Member {
    const char* name;
    bool set;
};

// Each table names its members once; the static_assert breaks the build when a table gains a member that is not
// named here. Plain values that are no hook (SceneSwitcher's vsyncAllowed) are counted, not read.
#define HOOK_MEMBER(member) Member{#member, static_cast<bool>(table.member)},
// MEMBERS is one of the list macros below. It is handed HOOK_MEMBER, which reads from a local that
// must be called table. MAP_HOOKS, for example, becomes an array of one Member, named
// "shownBuildingInfo". The comma at the end of HOOK_MEMBER separates the elements, so the lists
// need none. tableName must be a string literal, because the static_assert message is joined to it
// at compile time. plainValues is the number of members left out of the list; without it a table
// that also holds plain data would not compile here.
#define READ_TABLE(out, tableName, expression, MEMBERS, plainValues)                                                   \
    do {                                                                                                               \
        const auto& table = (expression);                                                                              \
        const std::array members{MEMBERS(HOOK_MEMBER)};                                                                \
        static_assert(std::tuple_size_v<decltype(members)> + (plainValues) ==                                          \
                          MemberCount<std::remove_cvref_t<decltype(table)>>(),                                         \
                      tableName " has a member that this test does not name");                                         \
        for (const Member& member : members)                                                                           \
            (out).push_back({std::string(tableName) + "." + member.name, member.set});                                 \
    } while (false)

// Of these 18 members, four are expected to be unset: editorActive, editorHidesCovers and
// openNoEnergyChain as waiting, firstUpgradeableBuilding as a default. The other 14 must be
// installed by the started game. The order in the list is free, as results are looked up by name.
#define MERGE_GAME_MGR_HOOKS(X)                                                                                        \
    X(tryHandInForOrder)                                                                                               \
    X(boardScreenOpen)                                                                                                 \
    X(guideRunning)                                                                                                    \
    X(markGeneratorTapped)                                                                                             \
    X(openCooldownWindow)                                                                                              \
    X(setDraggingGuidedItem)                                                                                           \
    X(setStoredGuidedItem)                                                                                             \
    X(mergedGuidedItem)                                                                                                \
    X(editorActive)                                                                                                    \
    X(editorHidesCovers)                                                                                               \
    X(firstUpgradeableBuilding)                                                                                        \
    X(nextMaterialSpawn)                                                                                               \
    X(openNoEnergyChain)                                                                                               \
    X(inventoryPrivilegeActive)                                                                                        \
    X(rewardedAdReady)                                                                                                 \
    X(popLimitedBoosterGift)                                                                                           \
    X(showGetProp)                                                                                                     \
    X(mergePlayTime)

// Seven hooks are named and the table has one plain value besides, so the count checked is 8. A
// further plain value in the table means raising the number passed to READ_TABLE, not adding a
// name here.
#define SCENE_SWITCHER_HOOKS(X)                                                                                        \
    X(setUpMap) X(tearDownMap) X(showFirstBoard) X(startGuide) X(startIdlePrompts) X(globalSwitch) X(switched)

// None of these is on either list, so each must be set. upgradableBuildings matters twice: the
// list of defaults names it as what answers when MergeGameMgr's firstUpgradeableBuilding is unset.
#define GAME_UTIL_HOOKS(X)                                                                                             \
    X(giveLevelUpItem)                                                                                                 \
    X(renewFlashSale)                                                                                                  \
    X(checkGrowthActivity)                                                                                             \
    X(refreshBoardCovers)                                                                                              \
    X(refreshMapBuildings)                                                                                             \
    X(upgradableBuildings)                                                                                             \
    X(hasNewbieGiftLeft)                                                                                               \
    X(newbieGiftSoldOut)                                                                                               \
    X(energyProduct)                                                                                                   \
    X(topWidgetOf)                                                                                                     \
    X(presentGetProp)                                                                                                  \
    X(presentPropChange)

// AnalyticsMgr has two tables with an installer each. They are read under different table names,
// so a member here cannot be mistaken for one of the advert hooks below.
#define ANALYTICS_HOOKS(X)                                                                                             \
    X(storeProductId) X(priceDollars) X(commodityOfStoreId) X(showNotice) X(refreshShopProducts) X(storeProductInfo)

// All four are on the list of defaults, so the test fails if the started game sets any of them.
#define ADVERT_HOOKS(X) X(rewardedReady) X(showRewarded) X(interstitialReady) X(showInterstitial)

#define DAILY_TASK_HOOKS(X) X(giveItem) X(openHint)

// A name here must be spelled exactly like the table's member: it is both the expression that is
// read and the text that is reported. A renamed member therefore stops the build rather than
// leaving an old name in the results.
#define SAVE_START_HOOKS(X)                                                                                            \
    X(systemLanguage)                                                                                                  \
    X(appVersion)                                                                                                      \
    X(addStartResource)                                                                                                \
    X(levelReached)                                                                                                    \
    X(userProperty)                                                                                                    \
    X(deviceInfo)                                                                                                      \
    X(systemMemory)                                                                                                    \
    X(oaid)                                                                                                            \
    X(buildingLevelCount)                                                                                              \
    X(setBuildingLevel)

#define PLAYER_DATA_HOOKS(X) X(userPropertyOnce) X(mayOfferVideo)

#define MAP_HOOKS(X) X(shownBuildingInfo)

#define IDLE_PROMPT_HOOKS(X) X(bookButton) X(boardButton)

#define GUIDE_SCREEN_HOOKS(X) X(lockBoardTouch) X(lockMapInput)

#define BOARD_SCREEN_HOOKS(X) X(collectUpgrades)

#define ENDLESS_STAGES_HOOKS(X) X(giveItem)

// lockBoardTouch occurs in three tables and giveItem in four. The table name put in front keeps
// their results apart, so one table's missing hook is not hidden by another's.
#define ENDLESS_SCREEN_HOOKS(X) X(priceText) X(timeLeftText) X(lockBoardTouch)

#define PARACHUTE_HOOKS(X) X(giveItem) X(lockBoardTouch)

#define DEBUG_SCREEN_HOOKS(X) X(giveItem) X(createOrder)

// Every hook as the game has installed it now.
std::vector<Hook> ReadHooks() {
    // Nothing here needs a running game: the source test below calls this without starting one and
    // uses only the names. Whether a hook is set means something only after the game has started.
    std::vector<Hook> hooks;
    // The table name must be the stem of the header that declares the installer, then "::", then
    // the installer's name without "Set". The source test builds the same text from the headers,
    // so SetAdvertHooks in AnalyticsMgr.h needs "AnalyticsMgr::AdvertHooks".
    READ_TABLE(hooks, "MergeGameMgr::Hooks", MergeGameMgr::GetHooks(), MERGE_GAME_MGR_HOOKS, 0);
    // The 1 stands for vsyncAllowed, which the table holds but which is no hook: 7 names and 1
    // plain value.
    READ_TABLE(hooks, "SceneSwitcher::Hooks", SceneSwitcher::GetHooks(), SCENE_SWITCHER_HOOKS, 1);
    READ_TABLE(hooks, "GameUtil::Hooks", GameUtil::GetHooks(), GAME_UTIL_HOOKS, 0);
    READ_TABLE(hooks, "AnalyticsMgr::Hooks", AnalyticsMgr::GetHooks(), ANALYTICS_HOOKS, 0);
    READ_TABLE(hooks, "AnalyticsMgr::AdvertHooks", AnalyticsMgr::GetAdvertHooks(), ADVERT_HOOKS, 0);
    READ_TABLE(hooks, "DailyTaskMgr::Hooks", DailyTaskMgr::GetHooks(), DAILY_TASK_HOOKS, 0);
    READ_TABLE(hooks, "SaveMgr::StartHooks", SaveMgr::GetStartHooks(), SAVE_START_HOOKS, 0);
    READ_TABLE(hooks, "PlayerDataMgr::Hooks", PlayerDataMgr::GetHooks(), PLAYER_DATA_HOOKS, 0);
    READ_TABLE(hooks, "MergeMapMgr::Hooks", MergeMapMgr::GetHooks(), MAP_HOOKS, 0);
    READ_TABLE(hooks, "IdlePromptMgr::Hooks", IdlePromptMgr::GetHooks(), IDLE_PROMPT_HOOKS, 0);
    READ_TABLE(hooks, "UIGuideView::Hooks", UIGuideView::GetHooks(), GUIDE_SCREEN_HOOKS, 0);
    READ_TABLE(hooks, "UIGameView::Hooks", UIGameView::GetHooks(), BOARD_SCREEN_HOOKS, 0);
    READ_TABLE(hooks, "EndlessTreasureStages::Hooks", EndlessTreasureStages::GetHooks(), ENDLESS_STAGES_HOOKS, 0);
    READ_TABLE(hooks, "UIEndlessTreasureView::Hooks", UIEndlessTreasureView::GetHooks(), ENDLESS_SCREEN_HOOKS, 0);
    // The name differs from the class on purpose: it follows the header, UIParachuteView.h,
    // because the source test knows only the file's stem.
    READ_TABLE(hooks, "UIParachuteView::Hooks", UIParachuteAwardView::GetHooks(), PARACHUTE_HOOKS, 0);
    READ_TABLE(hooks, "UIDebugView::Hooks", UIDebugView::GetHooks(), DEBUG_SCREEN_HOOKS, 0);

    // The hooks installed one by one, named after their installer without its "Set".
    const AttributionLogger& attribution = AttributionLogger::Instance();
    // Two hooks set by one installer share the part before the dot: PlayTimeHooks.total and
    // PlayTimeHooks.daily both answer for SetPlayTimeHooks. Entries whose installer does not end
    // in Hook or Hooks, such as PurchaseHandler or ClickPlayer, are not found by the header scan,
    // so a new one of that kind has to be added here by hand without a test asking for it.
    const std::vector<Hook> single = {
        {"PlayerDataMgr::CurrentBoardHook", bool(PlayerDataMgr::GetCurrentBoardHook())},
        {"SaveMgr::NoticeHook", bool(SaveMgr::GetNoticeHook())},
        {"ParticleMgr::ParticleRootHook", bool(ParticleMgr::GetParticleRootHook())},
        {"ParticleMgr::CellPositionHook", bool(ParticleMgr::GetCellPositionHook())},
        {"ParticleMgr::SortingLayerHook", bool(ParticleMgr::GetSortingLayerHook())},
        {"PropMgr::EnergySpecialPriceHook", bool(PropMgr::GetEnergySpecialPriceHook())},
        {"PropMgr::ShowPropChangeHook", bool(PropMgr::GetShowPropChangeHook())},
        {"LanguageMgr::RefreshTextsHook", bool(LanguageMgr::GetRefreshTextsHook())},
        {"LanguageMgr::GlyphProbeHook", bool(LanguageMgr::GetGlyphProbeHook())},
        {"InterstitialPolicy::HasNoAdsHook", bool(InterstitialPolicy::GetHasNoAdsHook())},
        {"AttributionLogger::SendHook", bool(attribution.GetSendHook())},
        {"AttributionLogger::PlayTimeHooks.total", bool(attribution.GetTotalPlayTimeHook())},
        {"AttributionLogger::PlayTimeHooks.daily", bool(attribution.GetDailyPlayTimeHook())},
        {"DesktopNative::PurchaseHandler", bool(DesktopNative::GetPurchaseHandler())},
        {"DesktopNative::ResumeHandler", bool(DesktopNative::GetResumeHandler())},
        {"SandboxStore::ProductText.name", bool(SandboxStore::GetProductName())},
        {"SandboxStore::ProductText.price", bool(SandboxStore::GetProductPrice())},
        {"UIText::Source", bool(UIText::GetSource())},
        {"UIText::Applier", bool(UIText::GetApplier())},
        {"UISound::ClickPlayer", bool(UISound::GetClickPlayer())},
        {"UIViewRoot::PauseHook", bool(UIViewRoot::GetPauseHook())},
        {"UIShowAwardsView::PrivilegeIconHook", bool(UIShowAwardsView::GetPrivilegeIconHook())},
        {"ReachabilityWatcher::ReachabilityHook", bool(ReachabilityWatcher::GetReachabilityHook())},
        {"DynamicOrderGenerator::BuildingUnlockedHook", bool(DynamicOrderGenerator::GetBuildingUnlockedHook())},
        {"UIGameOrderStrip::GuideOrderHook", bool(UIGameOrderStrip::GetGuideOrderHook())},
        {"UIGameOrderNodeWidget::ClaimShownRecorder", bool(UIGameOrderNodeWidget::GetClaimShownRecorder())},
    };
    hooks.insert(hooks.end(), single.begin(), single.end());
    return hooks;
}

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes outside ASCII, such as those of UTF-8 text in a header's comments.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The names after "Set" of the installers declared in a header ("void SetXHook(" or "void SetXHooks("); a plain
// scan, as the standard regex trips the compiler's maybe-uninitialized check under the sanitizers.
std::vector<std::string> HookInstallers(const std::string& text) {
    // For "static void SetSendHook(" the scan stops at "void", passes the blank and "Set", reads
    // "SendHook" up to the bracket and keeps it. A definition written "void Owner::SetSendHook("
    // is passed over, since "Set" must follow the blanks directly. Comments are scanned like code.
    std::vector<std::string> names;
    // The search goes on just behind the "void" found, not behind the name, so each continue below
    // can give up at any point without missing a later declaration.
    for (std::size_t at = text.find("void"); at != std::string::npos; at = text.find("void", at + 4)) {
        // Refuses a "void" that is only the end of a longer word, as in "avoid". The test for at >
        // 0 comes first because the first character of the text has none before it.
        if (at > 0 && IsWordChar(text[at - 1])) continue;
        std::size_t p = at + 4;
        // Remembers where the blanks begin, to tell whether there were any: "void" must be set off
        // from the name by at least one blank or line break.
        const std::size_t blanks = p;
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        // When the text ends after the blanks, p equals its size. compare allows that position and
        // finds a difference, so the declaration is skipped without reading past the end.
        if (p == blanks || text.compare(p, 3, "Set") != 0) continue;
        p += 3;
        const std::size_t nameStart = p;
        while (p < text.size() && IsWordChar(text[p]))
            ++p;
        // The name may be empty, for "void Set(", and is then dropped by the check of its ending.
        const std::string name = text.substr(nameStart, p - nameStart);
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        // The bounds check has to come before the character is read, since the name may be the
        // last thing in the text.
        if (p >= text.size() || text[p] != '(') continue;
        // A plain "SetHooks(" gives "Hooks", which matches the main table of its owner.
        // "SetPurchaseHandler(" gives "PurchaseHandler" and is dropped.
        if (name.ends_with("Hook") || name.ends_with("Hooks")) names.push_back(name);
    }
    // A name declared twice in one header is returned twice, which only raises the caller's count.
    return names;
}

// Back to nothing installed, so that what the test reads is what this start of the game installed.
void ClearHooks() {
    // The empty braces pass a table whose members have their default values, so its callables are
    // empty. The tables belong to the classes and not to a game instance, so they would otherwise
    // carry over from an earlier test in the same process.
    MergeGameMgr::SetHooks({});
    SceneSwitcher::SetHooks({});
    IdlePromptMgr::SetHooks({});
    GameUtil::SetHooks({});
    AnalyticsMgr::SetHooks({});
    AnalyticsMgr::SetAdvertHooks({});
    DailyTaskMgr::SetHooks({});
    SaveMgr::SetStartHooks({});
    PlayerDataMgr::SetHooks({});
    UIGuideView::SetHooks({});
    EndlessTreasureStages::SetHooks({});
    UIEndlessTreasureView::SetHooks({});
    UIParachuteAwardView::SetHooks({});
    UIDebugView::SetHooks({});
    PlayerDataMgr::SetCurrentBoardHook({});
    SaveMgr::SetNoticeHook({});
    ParticleMgr::SetParticleRootHook({});
    ParticleMgr::SetCellPositionHook({});
    ParticleMgr::SetSortingLayerHook({});
    PropMgr::SetEnergySpecialPriceHook({});
    PropMgr::SetShowPropChangeHook({});
    LanguageMgr::SetRefreshTextsHook({});
    LanguageMgr::SetGlyphProbeHook({});
    InterstitialPolicy::SetHasNoAdsHook({});
    // The attribution hooks belong to the singleton object, so these two calls go through
    // Instance().
    AttributionLogger::Instance().SetSendHook({});
    // Total and daily play time share one installer, so both must be passed empty together. The
    // product name and price below work the same way.
    AttributionLogger::Instance().SetPlayTimeHooks({}, {});
    DesktopNative::SetPurchaseHandler({});
    DesktopNative::SetResumeHandler({});
    SandboxStore::SetProductText({}, {});
    UIText::SetSource({});
    UIText::SetApplier({});
    UISound::SetClickPlayer({});
    UIViewRoot::SetPauseHook({});
    UIShowAwardsView::SetPrivilegeIconHook({});
    ReachabilityWatcher::SetReachabilityHook({});
    DynamicOrderGenerator::SetBuildingUnlockedHook({});
    UIGameOrderStrip::SetGuideOrderHook({});
    UIGameOrderNodeWidget::SetClaimShownRecorder({});
}

// Clears hooks on both sides of a game's life, so that a hook left by an earlier test does not
// pass for one that this start installed.
class HookTablesTest : public GameFixture {
protected:
    // Clearing comes before the base class sets up; the other way round it would also wipe
    // whatever the base installs.
    void SetUp() override {
        ClearHooks();
        GameFixture::SetUp();
    }
    // The reverse order of SetUp: the game goes down with its hooks still in place, and only then
    // are they cleared, so that their callables do not stay behind for a later test.
    void TearDown() override {
        GameFixture::TearDown();
        ClearHooks();
    }
};

// The game is started for real and the hooks are read once the board is up. The checks on single
// hooks use EXPECT, so one run reports every wrong hook rather than just the first.
TEST_F(HookTablesTest, TheStartedGameInstallsEveryHookNotListedAsWaiting) {
    ASSERT_TRUE(StartGame(Ctx()));
    // Leaves as soon as the board screen is open. The limit of 900 frames keeps a start that gets
    // stuck from hanging the test.
    for (int i = 0; i < 900 && !UIMgr::Instance().IsOpen(UIId::Game); ++i)
        StepFrames(1);
    // Stops here because hooks read before the start is complete would give a long row of
    // misleading failures.
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Game)) << "the board screen did not open";
    // Gives work that follows the opening of the screen another 60 frames, so hooks installed a
    // little later still count.
    StepFrames(60);

    // Collects the names read, so that the list entries can be checked in the other direction at
    // the end.
    std::set<std::string> known;
    for (const Hook& hook : ReadHooks()) {
        known.insert(hook.name);
        // Each hook takes one of three ways. MergeGameMgr::Hooks.editorActive is waiting and must
        // be unset; SceneSwitcher::Hooks.globalSwitch is a default and must be unset;
        // MergeGameMgr::Hooks.guideRunning is on neither list and must be set. A name on both
        // lists would be reported as waiting, since that list is asked first.
        if (auto waiting = WaitingHooks.find(hook.name); waiting != WaitingHooks.end()) {
            EXPECT_FALSE(hook.set) << hook.name << " is installed now: take it off the list of hooks waiting for "
                                   << waiting->second;
        } else if (auto fallback = DefaultHooks.find(hook.name); fallback != DefaultHooks.end()) {
            EXPECT_FALSE(hook.set) << hook.name << " is installed now: take it off the list of hooks that default to "
                                   << fallback->second;
        } else {
            EXPECT_TRUE(hook.set) << hook.name
                                  << " is not installed: install it (app/GameServices.cpp), or list it as waiting"
                                     " with the screen it waits for";
        }
    }
    // Catches entries that match nothing, after a hook was removed or when a name is misspelt. The
    // loop above looks up only hooks that exist and would never notice them.
    for (const auto* list : {&WaitingHooks, &DefaultHooks})
        for (const auto& [name, why] : *list)
            EXPECT_TRUE(known.contains(name)) << name << " is listed but is no hook that this test reads";
}

// Every hook installer that the game's headers declare ("SetXHook", "SetXHooks") is one that the test reads; a
// new one must be added to ReadHooks and ClearHooks.
TEST(HookTablesSourceTest, TheTestReadsEveryHookInstallerOfTheHeaders) {
    // Comes from the environment because the test needs the source tree, which the test program
    // cannot find by itself.
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    // GTEST_SKIP also returns from the test, so source is not null below.
    if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
    std::set<std::string> read;
    // Cuts the member off: "AnalyticsMgr::AdvertHooks.rewardedReady" becomes
    // "AnalyticsMgr::AdvertHooks", and the set folds the table's members into one entry. A name
    // without a dot, such as "SaveMgr::NoticeHook", stays whole, because substr with npos takes
    // everything.
    for (const Hook& hook : ReadHooks())
        read.insert(hook.name.substr(0, hook.name.find('.')));

    // Counts the declarations seen, whether or not they are read, for the check at the end.
    int found = 0;
    for (const char* folder : {"core", "systems", "ui", "board", "screens", "app"}) {
        // The iterator throws when a folder does not exist, so a wrong source directory or a
        // renamed folder fails the test instead of being passed over.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(source) / folder)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string content = text.str();
            for (const std::string& installed : HookInstallers(content)) {
                ++found;
                // Built from the file's name, not from the class, which the scan does not know. An
                // installer declared in a header named after something else must be listed in
                // ReadHooks under that header's stem.
                const std::string name = entry.path().stem().string() + "::" + installed;
                EXPECT_TRUE(read.contains(name))
                    << name << " (" << entry.path().string() << ") is not read by this test";
            }
        }
    }
    // Without this, a scan that finds no installers would pass, as the loop would have nothing to
    // check. At least 21 declarations must be seen.
    EXPECT_GT(found, 20) << "the headers were not found under " << source;
}

} // namespace
} // namespace Game::Testing
