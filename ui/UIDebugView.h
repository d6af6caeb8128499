#pragma once
// The testers' screen, present only in development builds (the MERGE_DEV_TOOLS build option; the release build
// registers neither the screen nor its controller, so it cannot be opened there). Three tabs:
// - main: adds experience, energy, coins, diamonds or a board item, adds an order of the main board or finishes
//   every order before an id, sets the attribution campaign, switches the frame-rate display and the order
//   editing flag, opens the advert mediation debugger and wipes all saved data;
// - online parameters: each parameter document's remote text and a local test override, which wins over the
//   remote text once typed (kept in the save folder, so it holds across restarts);
// - player layer: the values the player layer is computed from.
// Its labels are fixed texts, not localisation keys.
//
// UIDebugTapEntry is the hidden way in: the 8th tap of a burst (gaps of at most 1 s) on its node opens the
// screen.
//
//   if (DevToolsBuilt()) UIMgr::Instance().Open(UIId::Debug);
#include "core/PlayerDataKey.h"
#include "core/Types.h"
#include "proto/merge_config.pb.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIOnlineParamNodeWidget.h"
#include "ui/UIViewBase.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Label;
class Node;
class TextInput;
} // namespace Engine

namespace Game {

// True in a build made with the development tools.
bool DevToolsBuilt();

enum class DebugTab : std::int32_t { Main = 0, OnlineParam = 1, PlayerLayer = 2 };

struct DebugPaths {
    static constexpr std::string_view Title = "tittle_txt";
    static constexpr std::string_view Close = "close_btn";
    static constexpr std::string_view MainTab = "main_tab_btn";
    static constexpr std::string_view MainTabFlag = "main_tab_btn/main_tab_flag_go";
    static constexpr std::string_view MainTabText = "main_tab_btn/main_tab_desc_txt";
    static constexpr std::string_view ParamTab = "online_param_tab_btn";
    static constexpr std::string_view ParamTabFlag = "online_param_tab_btn/online_param_flag_go";
    static constexpr std::string_view ParamTabText = "online_param_tab_btn/online_param_tab_desc_txt";
    static constexpr std::string_view LayerTab = "player_layer_tab_btn";
    static constexpr std::string_view LayerTabFlag = "player_layer_tab_btn/player_layer_flag_go";
    static constexpr std::string_view LayerTabText = "player_layer_tab_btn/player_layer_tab_desc_txt";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Exp = "main_rect/vgroup/add_exp_input";
    static constexpr std::string_view Energy = "main_rect/vgroup/add_energy_input";
    static constexpr std::string_view Gold = "main_rect/vgroup/add_gold_input";
    static constexpr std::string_view Diamond = "main_rect/vgroup/add_diamond_input";
    static constexpr std::string_view Entity = "main_rect/vgroup/add_entity_input";
    static constexpr std::string_view AddOrder = "main_rect/vgroup/add_order_input";
    static constexpr std::string_view FinishOrder = "main_rect/vgroup/finish_order_input";
    static constexpr std::string_view Campaign = "main_rect/vgroup/campaign_input";
    static constexpr std::string_view CampaignText = "main_rect/vgroup/campaign_input/campaign_desc_txt";
    static constexpr std::string_view Layer = "main_rect/vgroup/player_layer_input";
    static constexpr std::string_view LayerText = "main_rect/vgroup/player_layer_input/player_layer_desc_txt";
    static constexpr std::string_view Fps = "main_rect/ggroup/show_fps_btn";
    static constexpr std::string_view FpsFlag = "main_rect/ggroup/show_fps_btn/bg/show_fps_flag_go";
    static constexpr std::string_view FpsText = "main_rect/ggroup/show_fps_btn/show_fps_txt";
    static constexpr std::string_view OrderEdit = "main_rect/ggroup/show_order_edit_btn";
    static constexpr std::string_view OrderEditFlag = "main_rect/ggroup/show_order_edit_btn/bg/show_order_edit_flag_go";
    static constexpr std::string_view OrderEditText = "main_rect/ggroup/show_order_edit_btn/show_order_edit_txt";
    static constexpr std::string_view Mediation = "main_rect/mediation_debug_btn";
    static constexpr std::string_view MediationText = "main_rect/mediation_debug_btn/mediation_debug_txt";
    static constexpr std::string_view Remove = "main_rect/remove_data_btn";
    static constexpr std::string_view RemoveText = "main_rect/remove_data_btn/remove_txt";
    static constexpr std::string_view Params = "online_param_rect";
    static constexpr std::string_view ParamScroll = "online_param_rect/online_param_sr";
    static constexpr std::string_view ParamContent = "online_param_rect/online_param_sr/viewport/online_param_content_rect";
    static constexpr std::string_view LayerInfo = "player_layer_info_rect";
    static constexpr std::string_view LayerInfoText = "player_layer_info_rect/player_layer_info_txt";
};

// The rows of the main tab that read a number or an item from an input: the input's path; its label and its
// button are "<name>_txt" and "<name>_btn" below it ("<name>_btn/<name>_btn_txt" the button's label).
struct DebugInputRow {
    std::string_view input;
    std::string_view name;
    std::string_view caption;
};

class UIDebugView : public UIViewBase {
public:
    static constexpr std::string_view TitleText = "调试界面";
    static constexpr std::string_view ConfirmText = "确定";
    static constexpr std::string_view FpsCaption = "显示帧率";
    static constexpr std::string_view OrderEditCaption = "订单编辑";
    static constexpr std::string_view MediationCaption = "中介调试";
    static constexpr std::string_view RemoveCaption = "清空数据\n(需要重启)";
    static constexpr std::string_view ItemFormatNotice = "获取实体ID或等级失败，所需格式\"实体ID,实体等级\"，如\"1001,1\"";
    // The board whose orders the order rows change.
    static constexpr std::string_view OrderBoard = "main";
    using OrderConfigs = google::protobuf::RepeatedPtrField<MergeProto::MergeOrderConfig>;

    // What the screen needs of the layers above it; app/ installs them. Unset: an item is not given, an order
    // is not added (both logged).
    struct Hooks {
        // One item of (id, level counted from 0) to the main board (reason Debug).
        std::function<void(int id, int level)> giveItem;
        // A new active order record of the main board for the configured order id (the caller saves); false
        // when it could not be made.
        std::function<bool(int id)> createOrder;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }

    // The number typed in an input: a decimal integer, 0 when the text is not one.
    static int ReadNumber(std::string_view text);
    // The rows of the main tab, in their order.
    static std::span<const DebugInputRow> Rows();

    void Bind() override;
    void Unbind() override;
    void OnRefresh() override;
    void OnShow() override;
    void OnHide() override;

    // The tab shown; kept while the screen is closed (the next open shows it again).
    static DebugTab CurrentTab() { return tab; }
    void SelectTab(DebugTab value);

    // The actions of the main tab's buttons.
    void AddResource(ResourceType resource, std::string_view typed);
    // "id,level" with the level counted from 1; the notice tells what happened. True when an item was given.
    bool AddItem(std::string_view typed);
    // The configured order id typed: made active on the main board (earlier completion forgotten, with that of
    // every order it unlocks). True when an order was added.
    bool AddOrder(std::string_view typed);
    // Every order of the main board configured before the id typed counts as done: the active ones leave, the
    // coins of those not done before are paid. True when the id is configured.
    bool FinishOrdersBefore(std::string_view typed);
    // The end of an edit of the campaign input: stored, and the player layer computed again.
    void OnCampaignEdited(const std::string& text);
    void ToggleFlag(PlayerDataKey key);
    // Erases every saved thing through the save store, then quits: the next start finds empty storage.
    void WipeData();

    Engine::TextInput* Input(std::string_view path);

    // The online parameter tab's rows, one per parameter document, in the order of the documents.
    std::span<const Engine::Ref<UIOnlineParamNodeWidget>> ParamNodes() const { return paramNodes; }
    // The player layer tab's text.
    static std::string LayerInfoText();

private:
    void RefreshFlags();
    void ShowTab();
    void RefreshParams();
    void RefreshLayerInfo();
    void Notice(const std::string& text);
    // The main board's order list when the text is the id of one of its orders (read into id); null otherwise,
    // with a notice when the id is a number without configuration.
    const OrderConfigs* TypedOrder(std::string_view typed, int& id);

    Engine::Ref<Engine::Node> root;
    std::vector<Engine::Ref<UIOnlineParamNodeWidget>> paramNodes;
    Engine::Subscription campaignSub;

    static inline DebugTab tab = DebugTab::Main;
    static inline Hooks hooks;
};

class UIDebugCtrl : public UIController<UIDebugView> {};

// Counts taps on its node (a Button there); the 8th of a burst opens the testers' screen. Nothing in a release
// build (the node is hidden there).
class UIDebugTapEntry : public Engine::Component {
public:
    static constexpr int TapsToOpen = 8;
    static constexpr double BurstGap = 1.0;

    void Tap();
    int Count() const { return count; }
    // After the 8th tap has opened the testers' screen (the screen holding the entry may close itself).
    Engine::Signal<> onOpened;

    template <class V> void Fields(V&) {}

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnUpdate() override;

private:
    int count = 0;
    double lastTap = 0;
    Engine::Subscription tapSub;
};

std::span<const UIBoundTemplate> DebugTemplates();

} // namespace Game
