#include "app/GameServices.h"
#include "app/NetworkPoller.h"

#include "board/BuildingMaterialSpawner.h"
#include "board/IdlePromptMgr.h"
#include "board/MergeCell.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "board/PlayTimeMgr.h"
#include "board/SceneSwitcher.h"
#include "board/orders/DynamicOrderGenerator.h"
#include "board/rewards/GrowUpMgr.h"
#include "board/rewards/Privileges.h"
#include "board/shop/ShopMgr.h"
#include "board/timed/DailyResetMgr.h"
#include "board/timed/ReachabilityWatcher.h"
#include "board/timed/SecondTicker.h"
#include "core/DeviceSettings.h"
#include "core/ParticleMgr.h"
#include "guide/GuideMgr.h"
#include "map/MergeMapMgr.h"
#include "screens/board/ShowGetScreens.h"
#include "screens/map/UIBuildingInfoView.h"

#include "app/Launcher.h"
#include "board/shop/CommodityInfoMgr.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/config/ConfigMgr.h"
#include "core/SaveMgr.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/platform/Platform.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/UIGameOrderStrip.h"
#include "screens/board/UIGameView.h"
#include "screens/map/UIMainView.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "systems/rewards/EndlessTreasureStages.h"
#include "systems/services/AdMediationSdk.h"
#include "systems/services/AdSDKListener.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "systems/services/InterstitialPolicy.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/RemoteConfigBridge.h"
#include "systems/services/ServiceSettings.h"
#include "systems/services/desktop/DesktopNative.h"
#include "systems/services/desktop/LocalRemoteConfig.h"
#include "systems/services/desktop/SandboxAdverts.h"
#include "systems/services/desktop/SandboxStore.h"
#include "ui/GameUtil.h"
#include "ui/UIGuideView.h"
#include "ui/UIMgr.h"
#include "ui/UIShowAwardsView.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Game {

namespace {

// The core hands properties over as plain JSON; analytics keeps the order of insertion.
AnalyticsMgr::Params ToParams(const nlohmann::json& value) {
    return AnalyticsMgr::Params::parse(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AddStartResource(std::string_view resource, int amount) {
    const auto type = EnumFromName<ResourceType>(resource);
    if (!type) {
        Log::Error("增加资源数量失败，type:{0}", resource);
        return;
    }
    PropMgr::Instance().AddProp(*type, amount, PropChangeReason::Init, false, false);
}

void GiveMainBoardItem(int id, int level, int count, EntityCreateReason reason) {
    MergeProto::MergeOrderEntity award;
    award.set_id(id);
    award.set_lv(level);
    award.set_count(count);
    MergeGameMgr::Instance().GiveReward(&award, reason);
}

// A button of the open main map screen while it is shown; null otherwise.
Engine::UiRect* ShownMainButton(Engine::Button* (UIMainViewBase::*button)()) {
    UIMgr& ui = UIMgr::Instance();
    UIMainView* view = ui.IsOpen(UIId::Main) ? ui.GetView<UIMainView>(UIId::Main) : nullptr;
    Engine::Button* found = view ? (view->*button)() : nullptr;
    Engine::Node* node = found ? found->GetNode() : nullptr;
    return node && node->IsActiveInTree() ? node->Get<Engine::UiRect>() : nullptr;
}

void InstallIdlePrompts() {
    SceneSwitcher::Hooks scenes = SceneSwitcher::GetHooks();
    scenes.startIdlePrompts = [] { IdlePromptMgr::Start(); };
    SceneSwitcher::SetHooks(std::move(scenes));
    // The map's prompts point at its buttons; the book button only while the collection it opens is in the build.
    IdlePromptMgr::Hooks prompts;
    prompts.bookButton = []() -> Engine::UiRect* {
        return UIMgr::IsAvailable(UIId::Series) ? ShownMainButton(&UIMainViewBase::BookBtn) : nullptr;
    };
    prompts.boardButton = [] { return ShownMainButton(&UIMainViewBase::PlayBtn); };
    IdlePromptMgr::SetHooks(std::move(prompts));
}

} // namespace

void InstallBoardServices() {
    // The player data and the particles follow the board being shown.
    PlayerDataMgr::SetCurrentBoardHook([] {
        const std::string& name = MergeGameMgr::Instance().BoardName();
        return name.empty() ? std::string("main") : name;
    });
    ParticleMgr::SetParticleRootHook([]() -> Engine::Node* {
        MergeGrid* grid = MergeGameMgr::Instance().Grid();
        return grid ? grid->ParticleRoot() : nullptr;
    });
    ParticleMgr::SetCellPositionHook([](const MergeCell& cell) { return cell.Position(); });

    // A level-up gives its items to the board and opens the covers the new level allows.
    GameUtil::Hooks util = GameUtil::GetHooks();
    util.giveLevelUpItem = [](int id, int level, int count) {
        GiveMainBoardItem(id, level, count, EntityCreateReason::LevelUpAward);
    };
    util.refreshBoardCovers = [] {
        if (MergeGrid* grid = MergeGameMgr::Instance().Grid())
            grid->ForEachCell([](MergeCell* cell) {
                if (cell && !cell->IsBlocked()) cell->RefreshCover();
            });
    };
    // The shop's offers and the growth activity's check after a level-up.
    util.renewFlashSale = [](int level) { ShopMgr::Instance().RenewFlashSale(level); };
    util.hasNewbieGiftLeft = [] { return ShopMgr::Instance().HasNewbieGiftLeft(); };
    util.newbieGiftSoldOut = [] { return ShopMgr::Instance().NewbieGiftSoldOut(); };
    util.energyProduct = [](std::string_view name) { return ShopMgr::Instance().EnergyProduct(name); };
    util.checkGrowthActivity = [] {
        GrowUpMgr::Instance().StartActivityIfDue();
        GrowUpMgr::Instance().Tick();
    };
    // A new level unlocks buildings: their pictures, huds and decorations are drawn again.
    util.refreshMapBuildings = [] {
        if (MergeMapMgr::Instance().IsBuilt()) MergeMapMgr::Instance().RefreshBuildings();
    };
    // The got-prop and prop-change overlays present the rewards and changes that the utilities hand them.
    util.presentGetProp = [](const ShowGetPropParam& param) { return PresentGetProp(param); };
    util.presentPropChange = [](Engine::Vec2 at, ResourceType resource, int amount) {
        PresentPropChange(at, resource, amount);
    };
    // The resource bars of the board screen and of the map screen.
    util.topWidgetOf = [](UIId screen) -> UITopWidget* {
        if (screen == UIId::Main) {
            UIMainView* view = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
            return view != nullptr ? view->TopWidget() : nullptr;
        }
        if (screen != UIId::Game) return nullptr;
        UIGameView* view = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
        return view != nullptr ? view->TopWidget() : nullptr;
    };
    GameUtil::SetHooks(std::move(util));

    // The town map lives as long as the board scene.
    SceneSwitcher::Hooks scenes = SceneSwitcher::GetHooks();
    scenes.setUpMap = [] { MergeMapMgr::Instance().Init(); };
    scenes.tearDownMap = [] { MergeMapMgr::Instance().Destroy(); };
    SceneSwitcher::SetHooks(std::move(scenes));
    PropMgr::SetEnergySpecialPriceHook([] { return ShopMgr::Instance().HasEnergySpecialPrice(); });

    // The board's inventory counts the privilege's extra slots while the privilege is on, and the merge play
    // time comes from the play-time counters.
    MergeGameMgr::Hooks board = MergeGameMgr::GetHooks();
    board.inventoryPrivilegeActive = [] { return InventoryPrivilege::Instance().IsOn(); };
    board.rewardedAdReady = [](AdPlacement placement) { return AnalyticsMgr::IsVideoReady(placement); };
    board.mergePlayTime = [] { return PlayTimeMgr::Instance().GetMergeTime(); };
    // A resource item used on the board has paid already: its icons fly to the counter.
    board.showGetProp = [](ResourceType type, int amount, Engine::Vec2 screenPoint) {
        ShowGetPropParam param;
        param.resource = type;
        param.amount = amount;
        param.reason = PropChangeReason::ResourceEntity;
        param.screenPos = screenPoint;
        param.shown = true;
        GameUtil::ShowGetProp(param);
    };
    // A tap on an item whose order is finished hands it in through the open board screen.
    board.boardScreenOpen = [] { return UIMgr::Instance().IsOpen(UIId::Game); };
    board.tryHandInForOrder = [](MergeEntity* item) {
        UIMgr& ui = UIMgr::Instance();
        UIGameView* view = ui.IsOpen(UIId::Game) ? ui.GetView<UIGameView>(UIId::Game) : nullptr;
        return view != nullptr && view->ClaimOrderWithEntity(item);
    };
    MergeGameMgr::SetHooks(std::move(board));
    // The board screen's upgrade hint lists the building steps the player can pay now.
    UIGameView::Hooks boardScreen;
    boardScreen.collectUpgrades = [](std::vector<UpgradeInfo>& list) {
        MergeMapMgr::Instance().CollectUpgradeInfos(list);
    };
    UIGameView::SetHooks(std::move(boardScreen));
    // A generated order's record notes when its claim button came on, for its analytics report.
    InstallOrderClaimRecorder();
    UIViewRoot::SetPauseHook([](bool paused) { PlayTimeMgr::Instance().SetAppPaused(paused); });
    AttributionLogger::Instance().SetPlayTimeHooks([] { return PlayTimeMgr::Instance().GetGameTime(); },
                                                   [] { return PlayTimeMgr::Instance().GetDailyGameTime(); });

    // The daily tasks pay their items into the main board's cache and show their hint screen.
    DailyTaskMgr::Hooks tasks;
    tasks.giveItem = GiveMainBoardItem;
    tasks.openHint = [](const DailyTaskSubData& subTask) {
        UIMgr::Instance().Open(UIId::DailyTasksHint, Args(subTask));
    };
    DailyTaskMgr::SetHooks(std::move(tasks));
}

void InstallGuideServices() {
    // Every start of the game begins with the guide's state of a new process; the saved progress is read again.
    GuideMgr::Instance().Reset();
    // The game entry starts the guide (once per start: a later entry finds it running).
    SceneSwitcher::Hooks scenes = SceneSwitcher::GetHooks();
    scenes.startGuide = [] { GuideMgr::Instance().StartGuides(); };
    SceneSwitcher::SetHooks(std::move(scenes));
    // The board reports what the player did with the guided items, and keeps its pop texts back during a step.
    MergeGameMgr::Hooks board = MergeGameMgr::GetHooks();
    board.guideRunning = [] { return GuideMgr::Instance().IsGuiding(); };
    board.markGeneratorTapped = [] { GuideMgr::Instance().NotifySpawnDone(); };
    board.setDraggingGuidedItem = [](bool dragging) { GuideMgr::Instance().SetDragPaused(dragging); };
    board.setStoredGuidedItem = [] { GuideMgr::Instance().NotifyBagDrop(); };
    board.mergedGuidedItem = [] { GuideMgr::Instance().NotifyMergeDone(); };
    board.openCooldownWindow = [](MergeEntity* item) { UIMgr::Instance().Open(UIId::PayCd, Args(item)); };
    MergeGameMgr::SetHooks(std::move(board));
    // The order a step points at sorts first on the board screen.
    UIGameOrderStrip::SetGuideOrderHook([] { return GuideMgr::Instance().GuideOrderId(); });
}

void InstallBuildingServices() {
    // The board's upgrade widget and the automatic check ask the map which steps the player can pay now.
    GameUtil::Hooks util = GameUtil::GetHooks();
    util.upgradableBuildings = [] { return MergeMapMgr::Instance().UpgradableBuildingIds(); };
    GameUtil::SetHooks(std::move(util));

    // The map asks which building the open information bubble shows.
    MergeMapMgr::Hooks map = MergeMapMgr::GetHooks();
    map.shownBuildingInfo = [] {
        UIMgr& ui = UIMgr::Instance();
        const UIBuildingInfoView* view = ui.IsOpen(UIId::BuildingInfo) ? ui.GetView<UIBuildingInfoView>(UIId::BuildingInfo)
                                                                       : nullptr;
        return view ? view->GetBuildingId() : 0;
    };
    MergeMapMgr::SetHooks(std::move(map));

    // The coin orders wait for the market square to be unlocked.
    DynamicOrderGenerator::SetBuildingUnlockedHook([](int group) { return MergeMapMgr::IsBuildingUnlocked(group); });

    // The material generators weigh what the open building steps still need against what the player holds
    // and what lies on the board.
    BuildingMaterialSpawner::Sources sources;
    sources.materialNeeds = [] { return MergeMapMgr::Instance().SumMaterialNeeds(); };
    sources.propAmount = [](ResourceType type) { return PropMgr::Instance().GetProp(type); };
    sources.countEntities = [](int series, int level) {
        const MergeGrid* grid = MergeGameMgr::Instance().Grid();
        return grid ? grid->CountEntities(series, level) : 0;
    };
    BuildingMaterialSpawner::SetSources(std::move(sources));

    // Saves older than 1.8.0 had the first building restored: its last level.
    SaveMgr::StartHooks start = SaveMgr::GetStartHooks();
    start.buildingLevelCount = [](int id) -> std::optional<int> {
        const MergeProto::MapBuildingConfigGroup* group = ConfigMgr::Instance().GetBuildingGroup(id);
        if (!group) return std::nullopt;
        return group->list_size();
    };
    start.setBuildingLevel = [](int id, int level) { PlayerDataMgr::SetBuildingLevel(id, level); };
    SaveMgr::SetStartHooks(std::move(start));
}

// The board's last use of the limited booster or card offers the limited booster pack.
static void InstallGiftPackServices() {
    MergeGameMgr::Hooks board = MergeGameMgr::GetHooks();
    board.popLimitedBoosterGift = [] { GameUtil::PopLimitedBoosterGift(); };
    MergeGameMgr::SetHooks(std::move(board));
}

// The guide screen holds the board's touch input and the town map's gestures while a step points at an element
// or a building.
static void InstallGuideScreenServices() {
    UIGuideView::Hooks guide;
    guide.lockBoardTouch = [](bool lock) {
        if (lock) {
            MergeTouchInput::Instance().Block();
        } else {
            MergeTouchInput::Instance().Unblock();
        }
    };
    guide.lockMapInput = [](bool locked) { MergeMapMgr::Instance().SetInputLocked(locked); };
    UIGuideView::SetHooks(std::move(guide));
}

// Running out of energy on the board offers a refill: the pop energy screen, then the newbie gift.
static void InstallEnergyShortage() {
    MergeGameMgr::Hooks board = MergeGameMgr::GetHooks();
    board.openNoEnergyChain = [] { GameUtil::OnNotEnoughEnergy(); };
    MergeGameMgr::SetHooks(std::move(board));
}

void StartServices(const std::function<void(std::string_view step)>& step) {
    auto run = [&step](std::string_view name, const auto& fn) {
        if (step) step(name);
        Engine::SafeCall(name, fn);
    };
    run("InitSDK", [] { VornikBridge::InitSDK(); });
    run("LoadAds", [] { AnalyticsMgr::LoadAds(); });
    run("InitDevice", [] { DeviceSettings::InitDevice(); });
    run("PropMgr.Start", [] { PropMgr::Instance().Start(); });
    run("SaveMgr.InitPlayerData", [] { SaveMgr::InitPlayerData(); });
    run("SecondTicker.Start", [] { SecondTicker::Instance().Start(); });
    run("InterstitialPolicy.Init", [] { InterstitialPolicy::Instance().Init(); });
    run("AttributionLogger.Start", [] { AttributionLogger::Instance().Start(); });
    run("ReachabilityWatcher.Start", [] { ReachabilityWatcher::Instance().Start(); });
    run("DailyResetMgr.Start", [] { DailyResetMgr::Instance().Start(); });
    run("PlayTimeMgr.Start", [] { PlayTimeMgr::Instance().Start(); });
    run("PrivilegeList.Init", [] {
        PrivilegeList::Instance().Init();
        GrowUpMgr::Instance().Init();
    });
    run("EndlessTreasureStages.Start", [] { EndlessTreasureStages::Start(); });
    run("ShopMgr.Listen", [] { ShopMgr::Instance().Listen(); });
    run("1_star_game_act", [] { AttributionLogger::Instance().LogSingle("1_star_game_act"); });
}

void StartShop() {
    if (ShopMgr::Instance().IsStarted()) return;
    ShopMgr::Instance().Start();
    ZEventSystem::Dispatch(ZEventType::OnShopStart);
}

void InstallPlatformServices(const GameOptions& options) {
    // The desktop stand-ins of the phone's native layer: the SDK and analytics classes, the advert service, the
    // local store and the remote configuration with its file of overrides.
    DesktopNative::Install(ServiceSettings::Get());
    RemoteConfigBridge::Instance().SetService(std::make_shared<LocalRemoteConfig>());
    auto adverts = std::make_shared<SandboxAdverts>();
    adverts->SetFailLoads(options.adsFail);
    AdMediationSdk::SetService(adverts);
    SandboxStore::SetAutoAnswer(options.storeAnswer);
    SandboxStore::SetProductText(
        [](const std::string& storeId) {
            const PurchaseProductId product = GameUtil::GetProductByStoreId(storeId);
            const std::string& key = GameUtil::GetProductNameKey(product);
            return key.empty() ? storeId : Localise(key);
        },
        [](const std::string& storeId) {
            return CommodityInfoMgr::Instance().GetDisplayPrice(GameUtil::GetProductByStoreId(storeId));
        });
    DesktopNative::SetPurchaseHandler([](const std::string& storeId) { SandboxStore::StartPurchase(storeId); });
    DesktopNative::SetResumeHandler([] { SandboxStore::ResumeOpenPurchase(); });
    // --offline keeps the device unreachable; otherwise the system's network interfaces tell, now and while the
    // game runs.
    Engine::Platform& platform = *Engine::Ctx().platform;
    if (platform.Reachability() != Engine::NetworkReachability::None) {
        const Engine::NetworkReachability system = DesktopNative::SystemReachability();
        platform.SetReachability(system);
        NetworkPoller::Instance().StartFrom(system);
    } else {
        NetworkPoller::Instance().Stop();
    }
}

void EnsureCallbackListener() {
    AdSDKListener::Instance();
}

void InstallGameServices() {
    AnalyticsMgr::Hooks analytics;
    analytics.storeProductId = [](CommodityID product) { return GameUtil::GetStoreProductId(product); };
    analytics.priceDollars = [](CommodityID product) { return GameUtil::GetProductPrice(product); };
    analytics.commodityOfStoreId = [](std::string_view storeId) { return GameUtil::GetProductByStoreId(storeId); };
    analytics.showNotice = [](std::string_view key) {
        if (UIViewRoot* root = UIViewRoot::Instance()) root->ShowNotice(key, true);
    };
    analytics.refreshShopProducts = [] {
        if (ShopMgr::Instance().IsStarted()) ShopMgr::Instance().OnPaySuccess();
    };
    analytics.storeProductInfo = [](const std::string& json) { CommodityInfoMgr::Instance().UpdateFromStore(json); };
    AnalyticsMgr::SetHooks(std::move(analytics));
    InterstitialPolicy::SetHasNoAdsHook([] { return AnalyticsMgr::HasNoAds(); });
    AttributionLogger::Instance().SetSendHook(
        [](const std::string& token) { VornikBridge::SendAttributionEvent(token); });

    // The language, version and device facts come from the native bridge.
    SaveMgr::StartHooks start;
    start.systemLanguage = [] { return static_cast<int>(GameUtil::GetSystemLanguage()); };
    start.appVersion = [] { return AnalyticsMgr::GetAppVersionName(); };
    start.deviceInfo = [] { return AnalyticsMgr::GetDeviceInfo(); };
    start.systemMemory = [] { return AnalyticsMgr::GetSystemMemory(); };
    start.oaid = [] { return AnalyticsMgr::GetOaid(); };
    start.addStartResource = AddStartResource;
    start.levelReached = [](int level) { AttributionLogger::Instance().OnLevelReached(level); };
    start.userProperty = [](std::string_view name, const nlohmann::json& value, bool setOnce) {
        if (setOnce) {
            AnalyticsMgr::UserSetOnce(name, ToParams(value));
        } else {
            AnalyticsMgr::UserSet(name, ToParams(value));
        }
    };
    SaveMgr::SetStartHooks(std::move(start));

    PlayerDataMgr::Hooks data;
    data.mayOfferVideo = [](int placement) { return AnalyticsMgr::IsVideoReady(static_cast<VideoAdType>(placement)); };
    data.userPropertyOnce = [](std::string_view name, std::string_view value) {
        AnalyticsMgr::UserSetOnce(name, AnalyticsMgr::Params(std::string(value)));
    };
    PlayerDataMgr::SetHooks(std::move(data));

    // The interface's texts come from the localisation; a change of language refreshes every view, and
    // the glyphs the localisation wants ready are drawn once by the view root's probe label.
    UIText::SetSource([](std::string_view key) { return Localise(key); });
    UIText::SetApplier(
        [](Engine::Label& label, std::string_view key, bool descFont) { SetLocalizedText(&label, key, descFont); });
    LanguageMgr::SetRefreshTextsHook([] { UIMgr::Instance().RefreshAll(); });
    LanguageMgr::SetGlyphProbeHook([](const Engine::FontAsset& font, const std::string& chars) {
        if (UIViewRoot* root = UIViewRoot::Instance()) root->SetGlyphProbe(font.name, chars);
    });
    // The save store's notices ("DeviceNoSpaceNotice") show over the game; without a view root only the log has
    // them.
    SaveMgr::SetNoticeHook([](std::string_view key) {
        if (UIViewRoot* root = UIViewRoot::Instance()) root->ShowNotice(key, true);
    });
    UISound::SetClickPlayer([] { GameUtil::PlayClickSound(); });
    // The privilege and growth screens read the growth awards and the privileges through their source.
    IGrowUpSource::Install(&GrowUpMgr::ScreenSource());
    UIShowAwardsView::SetPrivilegeIconHook([](const Privilege* privilege) {
        return privilege ? privilege->GetIconSprite() : static_cast<int>(SpriteName::SPRITE_COMMON_NULL);
    });
    InstallBoardServices();
    InstallBuildingServices();
    InstallIdlePrompts();
    InstallGuideServices();
    InstallGuideScreenServices();
    InstallOfferScreenServices();
    InstallGiftPackServices();
    InstallEnergyShortage();
    GameUtil::Install();
}

} // namespace Game
