#pragma once
// The board screen: the screen on which the merge board is played. It frames the board (drawn by the board
// manager with its own cameras) with a top band (the resource bar, the shop button, the gift buttons and the
// scrolling top strip with the order nodes) and a bottom band (the bag, map and editor buttons and the item
// information panel), and lays a free layer (show_rect) over both for hints and flying icons.
//
//   UIMgr::Instance().Open(UIId::Game);                      // the first board of the configuration
//   UIMgr::Instance().Open(UIId::Game, Args(std::string("massion")));
//
// The panels run in helpers the view owns (UIGameOrderStrip, UIGameFlyIcons, UIGameInfoPanel); the view hands
// them its elements through one UIGameScreenParts, filled at creation and on every show. The controller
// registers the screen's event handlers while the screen is open and keeps the floating-text overlay
// (GameShowTxt) open exactly as long.
#include "board/UpgradeInfo.h"
#include "board/shop/ShopTypes.h"
#include "core/Variant.h"
#include "core/ZEventType.h"
#include "engine/anim/Tween.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "screens/board/UIGameScreenParts.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Camera;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class MergeEntity;
class UIGameCacheWidget;
class UIGameDailyNodeWidget;
class UIGameFlyIcons;
class UIGameFormulaHint;
class UIGameGiftEntry;
class UIGameInfoPanel;
class UIGameOrderNodeWidget;
class UIGameOrderStrip;
class UIGamePrivilegeWidget;
class UIGameUpgradeWidget;
class UIRedPointWidget;
class UITopWidget;

class UIGameViewBase : public UIViewBase {
public:
    Engine::UiRect* CloudsRect();
    Engine::UiRect* TopRect();
    Engine::ScrollView* TopSr();
    Engine::UiRect* TopContentRect();
    Engine::UiRect* OrdersRect();
    Engine::Button* ShopBtn();
    Engine::Node* ShopNotifyGo();
    Engine::UiRect* RightRect();
    Engine::Button* DailyGiftBtn();
    Engine::Label* DailyGiftTxt();
    Engine::Button* NewbieGiftBtn();
    Engine::Label* NewbieGiftTmpu();
    Engine::UiRect* BottomRect();
    Engine::Button* BagBtn();
    Engine::Node* BagHintGo();
    Engine::UiRect* BagEffectRect();
    Engine::UiRect* BagLbPosRect();
    // The item information panel's holder; the panel binds what lies below it.
    Engine::UiRect* InfoRect();
    Engine::Button* MapBtn();
    Engine::UiRect* TaskHintPosRect();
    Engine::Button* EditorBtn();
    Engine::UiRect* ShowRect();
    Engine::UiRect* ShowTxtRect();
    // The captions of the shop, bag, map and editor buttons.
    Engine::Label* ShopTxt();
    Engine::Label* BagTxt();
    Engine::Label* MapTxt();
    Engine::Label* EditorTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> cloudsRect, topRect, topContentRect, ordersRect, rightRect, bottomRect, bagEffectRect,
        bagLbPosRect, infoRect, taskHintPosRect, showRect, showTxtRect;
    Engine::Ref<Engine::ScrollView> topSr;
    Engine::Ref<Engine::Button> shopBtn, dailyGiftBtn, newbieGiftBtn, bagBtn, mapBtn, editorBtn;
    Engine::Ref<Engine::Node> shopNotifyGo, bagHintGo;
    Engine::Ref<Engine::Label> dailyGiftTxt, newbieGiftTmpu, shopTxt, bagTxt, mapTxt, editorTxt;
};

class UIGameView : public UIGameViewBase {
public:
    // Layout of the top strip: where its first item starts, the gap between its items and between order nodes.
    static constexpr float TopStripStart = 2.0f;
    static constexpr float TopStripGap = 5.0f;
    static constexpr float OrderNodeGap = 0.0f;
    // The board area loses this share of its smaller side on every side.
    static constexpr float BoardAreaMargin = 0.03f;
    static constexpr float BagPulseAmplitude = 0.1f;
    // The top-node widget's scale in the strip: its grid of two rows in the strip's height.
    static constexpr float TopNodeScale = 0.75f;
    static constexpr const char* DailyGiftKey = "DailyGiftShopTittle";
    static constexpr const char* ShopKey = "ShopTittle";
    static constexpr const char* BagKey = "GameBagBtn";
    static constexpr const char* MapKey = "GameMapBtn";
    static constexpr const char* EditorKey = "GameEditorBtn";

    // What the screen asks of the town map, which sits above it. app/ installs them; unset, no building step is
    // affordable.
    struct Hooks {
        // Fills the list with the building steps the player can pay now, in the map's order.
        std::function<void(std::vector<UpgradeInfo>&)> collectUpgrades;
    };
    static void SetHooks(Hooks value);
    static const Hooks& GetHooks();

    UIGameView();
    ~UIGameView() override;

    // The board's share of the screen (x, y from the bottom left, both 0 to 1) between a top band of height
    // topBand and a bottom band of height bottomBand, on a screen of height screenHeight with the given safe-area
    // fractions at the top and the bottom, shrunk by BoardAreaMargin; an empty rect when nothing is left.
    static Engine::Rect BoardArea(float screenHeight, float safeTop, float safeBottom, float topBand, float bottomBand);
    // The scale of the top strip on a screen of that many pixels: max(1, (h / 1920 + 1.01) / (w / 1080 + 1)).
    static float TopStripScale(float screenWidth, float screenHeight);

    // --- what other code calls on the open screen ---

    // The cache widget's icon, where items fly into the cache; null while there is no cache widget.
    Engine::UiRect* GetCacheIconRect() const;
    UITopWidget* TopWidget() const;
    void SetTopWidget(UITopWidget* widget);
    std::vector<UIGameOrderNodeWidget*> OrderNodes() const;
    Engine::Camera* BoardCamera() const;
    Engine::Component* CacheWidget() const;
    UIGameCacheWidget* CacheWidgetView() const;
    Engine::Component* UpgradeWidget() const;
    UIGameUpgradeWidget* UpgradeWidgetView() const;
    UIGameTopNodeWidget* TopNodeWidget() const;
    UIGameGiftEntry* NewbieGiftEntry() const;
    UIGameGiftEntry* DiamondGiftEntry() const;
    UIRedPointWidget* MapRedDot() const;
    // The building steps found by the last upgrade-node refresh.
    const std::vector<UpgradeInfo>& UpgradeInfos() const { return upgradeInfos; }
    void SelectEntity(MergeEntity* item);
    // Shows another grid on the open screen (as an open with that name would) and fits the board to it.
    void ShowGrid(const std::string& name);
    void RefreshOrders();
    void LayoutTopStrip();
    UIGameOrderNodeWidget* FindOrderNode(int orderId) const;
    bool ClaimOrderWithEntity(MergeEntity* item);
    // Some open screen is not a passive one (the board is covered).
    bool HasOtherScreenOpen() const;
    bool IsTopNodeShown(TopNodeKind kind) const;
    bool IsTopNodeAnimating(TopNodeKind kind) const;
    // The back key: opens Exit when nothing but passive screens is open; always true (the screen stays).
    bool OnBackKey();
    // The screens that do not count as covering the board.
    static const std::vector<UIId>& PassiveScreens();

    // --- refreshes of the top strip and the buttons ---

    void RefreshShopButton();
    void RefreshDailyGiftButton();
    void RefreshMapButton();
    void RefreshBagButton();
    void RefreshShopNotify();
    void HideMapRedDot();
    // The building-upgrade hint: shown while some building step is affordable, the level is above 1 and the map
    // is unlocked; the hint sound plays when more steps became affordable since the last refresh.
    void RefreshUpgradeNode(bool animate);
    // The cache node: shown while items wait in the board's cache.
    void RefreshCacheNode(bool animate);
    // The daily-task node (its own show rule, UIGameDailyNodeWidget) and its countdown to the daily reset.
    void RefreshDailyNode(bool animate);
    void RefreshDailyCountdown();
    // The privilege widget: the growth activity's part, then the running privileges.
    void RefreshPrivilegeWidget(bool animate);
    UIGameDailyNodeWidget* DailyNodeView() const { return dailyNode.Get(); }
    UIGamePrivilegeWidget* PrivilegeWidgetView() const { return privilegeWidget.Get(); }
    void RefreshNewbieGiftEntry(bool animate);
    void RefreshDiamondGiftEntry(bool animate);
    void RefreshNewbieGiftCountdown();
    void RefreshDiamondGiftCountdown();
    // The formula hint: a picked-up (held) or created item shows the bubble over the board item that needs it,
    // a touch toggles the touched item's bubble (UIGameFormulaHint).
    void ShowFormulaHint(MergeEntity* item, bool held);
    void ToggleFormulaHint(MergeEntity* item);
    void HideFormulaHint();
    UIGameFormulaHint* FormulaHint() const { return formulaHint.get(); }
    // Starts one pop chain (UIGamePopChain) that ends with the screen.
    void RunPopChain();
    void StartBagPulse();
    void StopBagPulse();
    // Leaves the board for the town map (building group 0: the one the game picks), under the loading curtain.
    void GoToMap(int buildingGroup);

    // --- event handlers of the controller ---

    void OnRequestCheckOrdersState() { ++pendingOrderChecks; }
    void OnAddProp(const EventArgs& args);
    void OnEntityAddProp(const EventArgs& args);
    void OnVideoAdOver(const EventArgs& args);
    void OnVideoAdCancel(const EventArgs& args);
    void OnDailyTaskComplete(const EventArgs& args);
    void OnRefreshOrderList();
    void OnSellConfirm();
    void OnExcuteGuideAction(const EventArgs& args);
    void OnLevelChange();
    void OnShopRefresh(const EventArgs& args);
    void OnCheckUnlockCell();
    void OnShopStart();

    // --- state ---

    const std::string& GridName() const { return gridName; }
    void SetGridName(std::string name) { gridName = std::move(name); }
    bool PointerOverBag() const { return pointerOverBag; }
    void SetPointerOverBag(bool over);
    int PendingOrderChecks() const { return pendingOrderChecks; }
    // Order refreshes run by the tick so far (RefreshOrders calls).
    int OrderRefreshes() const { return orderRefreshes; }
    // The board area last handed to the board manager.
    Engine::Rect LastBoardArea() const { return lastBoardArea; }
    float ItemFlyScale() const { return parts.itemFlyScale; }
    const UIGameScreenParts& Parts() const { return parts; }
    UIGameOrderStrip* OrderStrip() const { return orderStrip.get(); }
    UIGameInfoPanel* InfoPanel() const { return infoPanel.get(); }
    UIGameFlyIcons* FlyIcons() const { return flyIcons.get(); }

    // While set the top strip is not laid out (the guide holds it still).
    bool topLayoutFrozen = false;

    // --- the view's calls from the UI manager ---

    void OnCreate() override;
    Engine::Routine PlayOpenAnim() override;
    void OnShow() override;
    void OnHide() override;
    void RefreshTexts() override;
    void OnTick() override;

protected:
    void OnDestroyed() override;

private:
    void WireButtons();
    void MakeTopWidget();
    void MakeFormulaHint();
    void MakeTopNodes();
    UIGameGiftEntry* MakeGiftEntry(ShopGroupKind group, UIId screen);
    void MakeMapRedDot();
    void TapCache();
    void TapUpgrade();
    void FillParts();
    void FitTopBand();
    void HandBoardArea();
    void SetBagGlow(bool on);
    void OnSecondTimers();

    UIGameScreenParts parts;
    std::unique_ptr<UIGameFlyIcons> flyIcons;
    std::unique_ptr<UIGameOrderStrip> orderStrip;
    std::unique_ptr<UIGameInfoPanel> infoPanel;
    std::unique_ptr<UIGameFormulaHint> formulaHint;

    Engine::Ref<UITopWidget> topWidget;
    // The rectangles laid out left to right in the top strip: the top-node widget, the daily node, the privilege
    // widget, the newbie and the diamond gift entries, the order holder. An item this build does not make is an
    // empty slot.
    std::vector<Engine::Ref<Engine::UiRect>> topContentItems;

    std::string gridName;
    Engine::Ref<Engine::Camera> boardCamera;
    Engine::Ref<Engine::UiRect> screenRect;
    Engine::Ref<Engine::UiRect> bagButtonRect;
    Engine::Vec2 topBandSize{};
    Engine::Vec2 bottomBandSize{};
    Engine::Ref<Engine::UiRect> topStripRect;
    Engine::Vec2 topStripSize{};
    bool topBandKept = false;
    Engine::Rect lastBoardArea{};

    bool pointerOverBag = false;
    bool bagSyncPending = false;
    bool bagGlowShown = false;
    int pendingOrderChecks = 0;
    int orderRefreshes = 0;

    // Game time of the last run of the once-a-second steps: orders poll, daily countdown, shop dot, gift entries.
    double ordersPollAt = 0;
    double dailyTextAt = 0;
    double shopNotifyAt = 0;
    double giftEntriesAt = 0;

    Engine::Tween bagPulse;
    Engine::Subscription shopSub, dailyGiftSub, newbieGiftSub, bagSub, mapSub, editorSub, cacheSub, upgradeSub,
        newbieEntrySub, diamondEntrySub, dailyNodeSub;
    Engine::Ref<UIGameTopNodeWidget> topNodeWidget;
    Engine::Ref<UIGameCacheWidget> cacheWidget;
    Engine::Ref<UIGameUpgradeWidget> upgradeWidget;
    Engine::Ref<UIGameGiftEntry> newbieEntry, diamondEntry;
    Engine::Ref<UIGameDailyNodeWidget> dailyNode;
    Engine::Ref<UIGamePrivilegeWidget> privilegeWidget;
    Engine::Ref<UIRedPointWidget> mapRedDot;
    std::vector<UpgradeInfo> upgradeInfos;
    // The building group a tap on the upgrade node goes to; none until the node has been shown (a tap then does
    // what a tap on the cache does).
    std::optional<int> upgradeTarget;

    static inline Hooks hooks;
};

class UIGameViewCtrl : public UIController<UIGameView> {
public:
    // The first argument, as text, is the grid to show; empty (the first grid) when there is none.
    void OnOpen(const EventArgs& args) override;
    // Registers the handlers of the screen's events and opens the floating-text overlay.
    void OnOpened() override;
    // Removes exactly those handlers and closes the overlay.
    void OnClosed() override;
    bool OnBack(UIId uiid) override;
    // Ends with the controller: a manager rebuilt while the screen is open leaves no handler behind.
    const Engine::Lifetime& Life() const { return life; }

private:
    void On(ZEventType type, std::function<void(UIGameView&, const EventArgs&)> fn);

    std::vector<ZEventType> registered;
    Engine::Lifetime life;
};

} // namespace Game
