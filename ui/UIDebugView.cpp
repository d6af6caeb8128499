/*
 * Drives the debug screen: typed amounts become resources, items and orders, and buttons switch
 * saved flags, open the mediation debugger or wipe the save. Bind connects the taps, OnRefresh
 * writes the captions, and OnShow fills in the values and connects the campaign field, which
 * OnHide lets go again. Row taps read their text field at the moment of the tap and pass the raw
 * text to a handler that parses it. Order changes edit the saved active and past lists in place,
 * then save them and notify the board through events. Items and new orders are made through hooks,
 * so these two need a board that has set them. At the end, a hidden entry counts quick taps and
 * opens the screen.
 */
#include "ui/UIDebugView.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/OnlineParamMgr.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/TextInput.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIDebugInfoView.h"
#include "ui/UIViewRoot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fmt/format.h>
#include <limits>
#include <vector>

#ifndef MERGE_DEV_TOOLS
// Off unless the build defines it. With 0 the tap entry deactivates its own node and Tap returns
// at once, so this entry cannot open the screen.
#define MERGE_DEV_TOOLS 0
#endif

namespace Game {

namespace {

using Paths = DebugPaths;

// The order is part of the logic: Bind picks the action by index. Rows 0 to 3 pair with
// kRowResources, 4 and 5 have the constants below, and what remains falls to finishing orders. A
// row inserted in the middle shifts the actions of those after it, and one added at the end would
// also finish orders.
constexpr std::array kRows = {
    DebugInputRow{Paths::Exp, "add_exp", "增加经验"},
    DebugInputRow{Paths::Energy, "add_energy", "增加能量"},
    DebugInputRow{Paths::Gold, "add_gold", "增加金币"},
    DebugInputRow{Paths::Diamond, "add_diamond", "增加钻石"},
    DebugInputRow{Paths::Entity, "add_entity", "增加实体"},
    DebugInputRow{Paths::AddOrder, "add_order", "添加订单"},
    DebugInputRow{Paths::FinishOrder, "finish_order", "完成前面订单"},
};
// Rows after the four resources, by their index in kRows.
constexpr std::size_t kEntityRow = 4;
constexpr std::size_t kAddOrderRow = 5;
// Matched to kRows by position, so index 2, the gold row, pays ResourceType::Money. Its size also
// decides in Bind which rows count as resources.
constexpr std::array<ResourceType, 4> kRowResources = {ResourceType::Exp, ResourceType::Energy, ResourceType::Money,
                                                       ResourceType::Diamond};

constexpr std::array kDebug = {
    UIBinding{Paths::Title, "Label"},         UIBinding{Paths::Close, "Button"},
    UIBinding{Paths::MainTab, "Button"},      UIBinding{Paths::MainTabFlag, ""},
    UIBinding{Paths::MainTabText, "Label"},   UIBinding{Paths::ParamTab, "Button"},
    UIBinding{Paths::ParamTabFlag, ""},       UIBinding{Paths::ParamTabText, "Label"},
    UIBinding{Paths::LayerTab, "Button"},     UIBinding{Paths::LayerTabFlag, ""},
    UIBinding{Paths::LayerTabText, "Label"},  UIBinding{Paths::AddOrder, "TextInput"},
    UIBinding{Paths::FinishOrder, "TextInput"}, UIBinding{Paths::Campaign, "TextInput"},
    UIBinding{Paths::CampaignText, "Label"},  UIBinding{Paths::Layer, "TextInput"},
    UIBinding{Paths::LayerText, "Label"},     UIBinding{Paths::Params, ""},
    UIBinding{Paths::ParamScroll, "ScrollView"}, UIBinding{Paths::ParamContent, ""},
    UIBinding{Paths::LayerInfo, ""},          UIBinding{Paths::LayerInfoText, "Label"},
    UIBinding{Paths::Main, ""},               UIBinding{Paths::Exp, "TextInput"},
    UIBinding{Paths::Energy, "TextInput"},    UIBinding{Paths::Gold, "TextInput"},
    UIBinding{Paths::Diamond, "TextInput"},   UIBinding{Paths::Entity, "TextInput"},
    UIBinding{Paths::Fps, "Button"},          UIBinding{Paths::FpsFlag, ""},
    UIBinding{Paths::FpsText, "Label"},       UIBinding{Paths::OrderEdit, "Button"},
    UIBinding{Paths::OrderEditFlag, ""},      UIBinding{Paths::OrderEditText, "Label"},
    UIBinding{Paths::Mediation, "Button"},    UIBinding{Paths::MediationText, "Label"},
    UIBinding{Paths::Remove, "Button"},       UIBinding{Paths::RemoveText, "Label"},
};
constexpr std::array kParamNode = {
    UIBinding{OnlineParamNodePaths::Name, "Label"},
    UIBinding{OnlineParamNodePaths::Raw, "TextInput"},
    UIBinding{OnlineParamNodePaths::Test, "TextInput"},
};
constexpr std::array kDebugInfo = {
    UIBinding{DebugInfoPaths::Rect, ""},
    UIBinding{DebugInfoPaths::Fps, ""},
    UIBinding{DebugInfoPaths::FpsText, "Label"},
};
// The debug overlay's template is listed here as well, so a path changed in DebugInfoPaths is
// covered by this table and not by one beside the overlay's own code.
constexpr std::array kTemplates = {UIBoundTemplate{"UI_DEBUG", kDebug},
                                   UIBoundTemplate{"UI_ONLINE_PARAM_NODE_WIDGET", kParamNode},
                                   UIBoundTemplate{"UI_DEBUG_INFO", kDebugInfo}};

// The tabs: button, selected mark, panel.
struct TabParts {
    DebugTab tab;
    std::string_view button;
    std::string_view flag;
    std::string_view panel;
};
// Both the taps in Bind and the switching in ShowTab run over this table. A tab without an entry
// would get no tap, and selecting it would hide the panels of all the others.
constexpr std::array kTabs = {
    TabParts{DebugTab::Main, Paths::MainTab, Paths::MainTabFlag, Paths::Main},
    TabParts{DebugTab::OnlineParam, Paths::ParamTab, Paths::ParamTabFlag, Paths::Params},
    TabParts{DebugTab::PlayerLayer, Paths::LayerTab, Paths::LayerTabFlag, Paths::LayerInfo},
};

// An order unlocked by completing another (OrderConditionType FinishOrder of the board).
constexpr int kUnlockByOrder = 2;
// The gap between two rows of the online parameter list.
constexpr float kParamRowGap = 5;

// Builds the path of a part below a row's input field. For the row named "add_exp" the tail "_btn"
// gives the input's path followed by "/add_exp_btn".
std::string RowPath(const DebugInputRow& row, std::string_view tail) {
    return fmt::format("{0}/{1}{2}", row.input, row.name, tail);
}

// A path that finds no node is skipped without a message; a node that has no Label gets one.
void SetLabel(Engine::Node* root, std::string_view path, std::string_view text) {
    Engine::Node* node = UIBindings::Find(root, path);
    if (Engine::Label* label = node ? node->GetOrAdd<Engine::Label>() : nullptr) label->SetText(text);
}

// The subscription is not handed back, so a caller has nothing to disconnect later. The lifetime
// token is what ties the action to the view, which matters because most actions capture it.
void OnTapOf(Engine::Node* root, std::string_view path, Engine::LifetimeToken token, std::function<void()> action) {
    Engine::Node* node = UIBindings::Find(root, path);
    UIBindings::OnTap(node ? node->GetOrAdd<Engine::Button>() : nullptr, std::move(token), std::move(action))
        .Release();
}

// Accepts a whole int with spaces around it and one leading plus, which from_chars itself refuses:
// " +25 " gives 25. "12a", an empty text and a number beyond int give false. After a false, out
// may still have changed ("12a" leaves 12 in it), so callers must go by the result.
bool ParseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

} // namespace

bool DevToolsBuilt() {
    return MERGE_DEV_TOOLS != 0;
}

std::span<const UIBoundTemplate> DebugTemplates() {
    return kTemplates;
}

std::span<const DebugInputRow> UIDebugView::Rows() {
    return kRows;
}

// Text that does not parse counts as 0, whatever ParseInt left in value, so callers cannot tell a
// typed 0 from a typing error.
int UIDebugView::ReadNumber(std::string_view text) {
    int value = 0;
    return ParseInt(text, value) ? value : 0;
}

// Asks for an existing TextInput and adds none, unlike the label and button helpers. The result is
// null when the node or the component is absent, and callers have to check it.
Engine::TextInput* UIDebugView::Input(std::string_view path) {
    Engine::Node* node = UIBindings::Find(root.Get(), path);
    return node ? node->Get<Engine::TextInput>() : nullptr;
}

// The root has to be set first, as every lookup below starts from it.
void UIDebugView::Bind() {
    root = GetNode();
    const Engine::LifetimeToken token = Life().Token();
    OnTapOf(root.Get(), Paths::Close, token, [] {
        GameUtil::PlayClickSound();
        UIMgr::Instance().Close(UIId::Debug);
    });
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const DebugInputRow& row = kRows[i];
        // Captures the index and not the loop's reference; the row is looked up again in kRows,
        // which lives as long as the program.
        OnTapOf(root.Get(), RowPath(row, "_btn"), token, [this, i] {
            GameUtil::PlayClickSound();
            Engine::TextInput* input = Input(kRows[i].input);
            // A missing field reads as empty text, which the handlers then treat like any other
            // text that does not parse.
            const std::string typed = input ? input->Text() : std::string();
            if (i < kRowResources.size()) {
                AddResource(kRowResources[i], typed);
            } else if (i == kEntityRow) {
                AddItem(typed);
            } else if (i == kAddOrderRow) {
                AddOrder(typed);
            } else {
                FinishOrdersBefore(typed);
            }
        });
    }
    for (const TabParts& parts : kTabs) {
        OnTapOf(root.Get(), parts.button, token, [this, value = parts.tab] {
            GameUtil::PlayClickSound();
            SelectTab(value);
        });
    }
    OnTapOf(root.Get(), Paths::Fps, token, [this] {
        GameUtil::PlayClickSound();
        ToggleFlag(PlayerDataKey::ShowFpsState);
    });
    OnTapOf(root.Get(), Paths::OrderEdit, token, [this] {
        GameUtil::PlayClickSound();
        ToggleFlag(PlayerDataKey::ShowOrderEdit);
    });
    OnTapOf(root.Get(), Paths::Mediation, token, [] {
        Log::Info("UIDebugView: opening the advert mediation debugger");
        AnalyticsMgr::ShowMediationDebugger();
    });
    OnTapOf(root.Get(), Paths::Remove, token, [this] { WipeData(); });
}

// Drops the references to the parameter rows along with the root. Lookups after this start from an
// empty root until Bind sets it again.
void UIDebugView::Unbind() {
    campaignSub.Disconnect();
    paramNodes.clear();
    root.Reset();
}

void UIDebugView::OnRefresh() {
    Engine::Node* r = root.Get();
    SetLabel(r, Paths::Title, TitleText);
    SetLabel(r, Paths::MainTabText, "主功能");
    SetLabel(r, Paths::LayerTabText, "用户分层");
    SetLabel(r, Paths::CampaignText, "归因信息");
    SetLabel(r, Paths::LayerText, "用户分层");
    for (const DebugInputRow& row : kRows) {
        SetLabel(r, RowPath(row, "_txt"), row.caption);
        // The button's caption repeats the row's name: for "add_exp" the path ends in
        // "add_exp_btn/add_exp_btn_txt".
        SetLabel(r, RowPath(row, "_btn/") + std::string(row.name) + "_btn_txt", ConfirmText);
    }
    SetLabel(r, Paths::FpsText, FpsCaption);
    SetLabel(r, Paths::OrderEditText, OrderEditCaption);
    SetLabel(r, Paths::MediationText, MediationCaption);
    SetLabel(r, Paths::RemoveText, RemoveCaption);
}

void UIDebugView::OnShow() {
    RefreshFlags();
    RefreshLayerInfo();
    ShowTab();
    RefreshParams();
    if (Engine::TextInput* campaign = Input(Paths::Campaign)) {
        std::string text;
        // Filled in before the handler is connected below, so on opening, the stored text is not
        // taken for an edit. Without a stored campaign the field keeps what it shows.
        if (PlayerDataMgr::TryGetCampaign(text)) campaign->SetText(text);
        campaignSub = campaign->onEditEnd.Connect(Life().Token(), [this](const std::string& t) { OnCampaignEdited(t); });
    }
    // Opening this screen marks the device as a test device. The saved flag keeps the analytics
    // property from being sent again on later openings.
    if (!SaveMgr::GetBool(PlayerDataKey::IsTestDevice)) {
        SaveMgr::SetBool(PlayerDataKey::IsTestDevice, true);
        AnalyticsMgr::UserSetOnce("is_test_device", AnalyticsMgr::Params(true));
    }
}

// Pairs with the connection made in OnShow, so edits are handled just while the screen is shown.
void UIDebugView::OnHide() {
    campaignSub.Disconnect();
}

// Choosing the current tab again does nothing, so it does not refresh that tab's values either.
void UIDebugView::SelectTab(DebugTab value) {
    if (tab == value) return;
    tab = value;
    ShowTab();
}

void UIDebugView::ShowTab() {
    for (const TabParts& parts : kTabs) {
        UIBindings::SetShown(UIBindings::Find(root.Get(), parts.flag), parts.tab == tab);
        UIBindings::SetShown(UIBindings::Find(root.Get(), parts.panel), parts.tab == tab);
    }
    // The layer texts are a snapshot, and the other tabs can change the numbers behind them, so
    // they are read again when this tab comes up.
    if (tab == DebugTab::PlayerLayer) RefreshLayerInfo();
}

// Brings the list to one row per parameter document, reusing the rows of earlier calls, then fills
// and stacks them. Without the content node or the resource manager it leaves the list as it was.
void UIDebugView::RefreshParams() {
    Engine::Node* content = UIBindings::Find(root.Get(), Paths::ParamContent);
    Engine::Node* scrollNode = UIBindings::Find(root.Get(), Paths::ParamScroll);
    Engine::ScrollView* scroll = scrollNode ? scrollNode->Get<Engine::ScrollView>() : nullptr;
    ResMgr* res = ResMgr::Instance();
    if (!content || !res) return;
    // Rows whose widget is gone are removed first. The count below would otherwise include them,
    // and the layout loop uses each remaining reference without a null check.
    std::erase_if(paramNodes, [](const Engine::Ref<UIOnlineParamNodeWidget>& ref) { return !ref.Get(); });
    while (paramNodes.size() < AllParamDocuments.size()) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_ONLINE_PARAM_NODE_WIDGET, content);
        if (!spawned) {
            Log::Error("UIDebugView.RefreshParams, no online parameter row template");
            // A failed spawn would fail again on the next pass, so the loop ends here and the rows
            // made so far are still laid out.
            break;
        }
        UIOnlineParamNodeWidget* node = spawned->GetOrAdd<UIOnlineParamNodeWidget>();
        node->Init(scroll);
        paramNodes.emplace_back(node);
    }
    float y = 0;
    float width = 0;
    for (std::size_t i = 0; i < paramNodes.size(); ++i) {
        UIOnlineParamNodeWidget* node = paramNodes[i].Get();
        // Rows beyond the number of documents are hidden and take no space.
        if (i >= AllParamDocuments.size()) {
            UIBindings::SetShown(node, false);
            continue;
        }
        const std::string name(ParamDocumentName(AllParamDocuments[i]));
        node->Set(name, AnalyticsMgr::GetRemoteValue(name, false), PlayerDataMgr::GetParamOverride(name),
                  [name](const std::string& text) {
                      // Stored before the reload and the apply, so both run with the new text
                      // already in place. The name is captured by value because the loop's string
                      // is gone when the edit comes.
                      PlayerDataMgr::SetParamOverride(name, text);
                      // From the shipped documents up: a cleared override leaves none of its values behind.
                      ParamDocumentStore::Instance().ReloadBuiltInDocuments();
                      AnalyticsMgr::ApplyRemoteConfig(true);
                  });
        UIBindings::SetShown(node, true);
        Engine::UiRect* rect = node->GetNode()->Get<Engine::UiRect>();
        if (!rect) continue;
        // Positions run downwards as negative y. With rows 100 high and the gap of 5 they sit at
        // 0, -105 and -210, and the content becomes 315 high, as the last row adds its gap too.
        rect->SetAnchorPos({0, -y});
        width = std::max(width, rect->Size().x);
        y += rect->Size().y + kParamRowGap;
    }
    if (Engine::UiRect* rect = content->Get<Engine::UiRect>()) rect->SetSize({width, y});
}

std::string UIDebugView::LayerInfoText() {
    using K = PlayerDataKey;
    std::string campaign;
    PlayerDataMgr::TryGetCampaign(campaign);
    std::string text = fmt::format("用户分层:{0}\n", EnumName(OnlineParamMgr::GetPlayerLayer()));
    text += std::string(32, '-') + "\n";
    // The g format drops trailing zeros and keeps six significant digits: 30.0 prints as 30, and
    // 1234567 as 1.23457e+06.
    text += fmt::format("用户总付费:{0:g}\n", SaveMgr::GetFloat(K::TotalPay));
    text += fmt::format("安装24小时内消耗钻石次数:{0}\n", SaveMgr::GetInt(K::CostDiamondTimesFirst24));
    text += fmt::format("安装24小时内消耗钻石数:{0}\n", SaveMgr::GetInt(K::CostDiamondFirst24));
    text += fmt::format("安装24小时内消耗体力数:{0}\n", SaveMgr::GetInt(K::CostEnergyFirst24));
    text += fmt::format("安装24小时内启动次数:{0}\n", SaveMgr::GetInt(K::OpenTimesFirst24));
    text += fmt::format("安装24小时内累计在线时长-秒:{0:g}\n", SaveMgr::GetFloat(K::OnlineTimeFirst24));
    text += fmt::format("连续活跃天数:{0}\n", SaveMgr::GetInt(K::ContinuousActiveDays));
    text += fmt::format("安装后七天内活跃天数:{0}\n", SaveMgr::GetInt(K::ActiveDaysFirst7));
    // The threshold here and in the similar lines below is caption text only. The counters are
    // read ready-made from the save, so changing a number here does not change what was counted.
    text += fmt::format("每日消耗钻石次数≥{0}次的最大连续天数:{1}\n", 5,
                        SaveMgr::GetInt(K::CostDiamondTimesDailyMoreThanThresholdMax));
    text += fmt::format("每日消耗钻石数≥{0}的最大连续天数:{1}\n", 40,
                        SaveMgr::GetInt(K::CostDiamondDailyMoreThanThreshouldMax));
    text += fmt::format("当天看视频次数:{0}\n", SaveMgr::GetInt(K::DailyWatchVideo));
    text += fmt::format("每日看视频次数≥{0}次的最大连续天数:{1}\n", 10,
                        SaveMgr::GetInt(K::DailyWatchVideoMoreThanThreasholdMax));
    text += fmt::format("当天打开商店次数:{0}\n", SaveMgr::GetInt(K::DailyOpenShop));
    text += fmt::format("每日打开商店次数≥{0}次的最大连续天数:{1}\n", 4,
                        SaveMgr::GetInt(K::DailyOpenShopMoreThanThresholdMax));
    text += fmt::format("广告归因信息:{0}\n", campaign);
    text += fmt::format("点击购买按钮但未成功支付次数:{0}", SaveMgr::GetInt(K::PayUnFinishTimes));
    return text;
}

void UIDebugView::RefreshLayerInfo() {
    if (Engine::TextInput* input = Input(Paths::Layer)) input->SetText(EnumName(OnlineParamMgr::GetPlayerLayer()));
    SetLabel(root.Get(), Paths::LayerInfoText, LayerInfoText());
}

// The order matters: the layer is updated after the campaign is stored, and the texts are read
// after both, so the screen shows the result of the edit.
void UIDebugView::OnCampaignEdited(const std::string& text) {
    PlayerDataMgr::SetCampaign(text);
    OnlineParamMgr::UpdateLayer(false);
    RefreshLayerInfo();
}

void UIDebugView::RefreshFlags() {
    UIBindings::SetShown(UIBindings::Find(root.Get(), Paths::FpsFlag), SaveMgr::GetInt(PlayerDataKey::ShowFpsState) != 0);
    UIBindings::SetShown(UIBindings::Find(root.Get(), Paths::OrderEditFlag),
                         SaveMgr::GetInt(PlayerDataKey::ShowOrderEdit) != 0);
}

// The log line is written even when there is no view root to show the notice on.
void UIDebugView::Notice(const std::string& text) {
    Log::Info("UIDebugView: {0}", text);
    if (UIViewRoot* viewRoot = UIViewRoot::Instance()) viewRoot->ShowNotice(text, false);
}

void UIDebugView::AddResource(ResourceType resource, std::string_view typed) {
    const int amount = ReadNumber(typed);
    // Covers a typed 0 as well as text that is no number, both without a notice. A negative amount
    // passes, so "-50" reaches AddProp as -50.
    if (amount == 0) return;
    PropMgr::Instance().AddProp(resource, amount, PropChangeReason::None, true, true);
}

// Expects "id,level". The typed level counts from 1 while the configuration and the hook count
// from 0: "3,5" looks up and gives item 3 at level 4, and the notices show 5. Parts after the
// second are ignored.
bool UIDebugView::AddItem(std::string_view typed) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = typed.find(',', start);
        // A comma at the end yields an empty last part: "3," splits into "3" and "", and the empty
        // level then fails to parse.
        parts.push_back(typed.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    int id = 0, level = 0;
    if (parts.size() < 2 || !ParseInt(parts[0], id) || !ParseInt(parts[1], level)) {
        Notice(std::string(ItemFormatNotice));
        return false;
    }
    const auto* config = ConfigMgr::Instance().GetItemConfig(id, level - 1);
    if (!config) {
        Notice(fmt::format("不存在实体[{0},{1}]", id, level));
        return false;
    }
    if (!hooks.giveItem) {
        Log::Error("UIDebugView.AddItem, no board to take item {0}/{1}", id, level - 1);
        return false;
    }
    Engine::SafeCall("UIDebugView.giveItem", hooks.giveItem, id, level - 1);
    Notice(fmt::format("增加实体\"{0}\"[{1},{2}]成功", config->name(), id, level));
    return true;
}

namespace {

using OrderConfigs = UIDebugView::OrderConfigs;

// The result points into the given list, so it is valid only as long as that list is. A null list
// gives null, just like an id that is not in it.
const MergeProto::MergeOrderConfig* FindConfigured(const OrderConfigs* configs, int id) {
    if (!configs) return nullptr;
    const auto it = std::find_if(configs->begin(), configs->end(),
                                 [id](const MergeProto::MergeOrderConfig& c) { return c.id() == id; });
    return it == configs->end() ? nullptr : &*it;
}

// The coins an active order pays: those of its configuration, fixed or made by the order generator.
int OrderCoins(const OrderConfigs* configs, int id) {
    // The configuration is asked first, and the generated orders only for an id it does not have.
    // An id found in neither pays 0.
    if (const MergeProto::MergeOrderConfig* config = FindConfigured(configs, id)) return config->money();
    for (const MergeProto::MergeOrderConfig& config : PlayerDataMgr::GetDynamicOrders(UIDebugView::OrderBoard))
        if (config.id() == id) return config.money();
    return 0;
}

bool Contains(const std::vector<std::int32_t>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The board screen rebuilds its order strip from the saved orders.
void OrdersChanged() {
    // Both lists are saved before the first event, so that listeners find the new state.
    PlayerDataMgr::SaveOrders(UIDebugView::OrderBoard);
    PlayerDataMgr::SavePastOrders(UIDebugView::OrderBoard);
    ZEventSystem::Dispatch(ZEventType::OnRefreshOrderList);
    ZEventSystem::Dispatch(ZEventType::RequestCheckOrdersState);
}

} // namespace

// Returns the configured orders if the typed id is among them, otherwise null. Text that is no int
// gives null without a notice, an unknown id gives one. A caller may use id only when the result
// is not null.
const UIDebugView::OrderConfigs* UIDebugView::TypedOrder(std::string_view typed, int& id) {
    if (!ParseInt(typed, id)) return nullptr;
    const OrderConfigs* configs = ConfigMgr::Instance().GetOrderList(OrderBoard);
    if (FindConfigured(configs, id)) return configs;
    Notice(fmt::format("订单ID {0} 不存在", typed));
    return nullptr;
}

bool UIDebugView::AddOrder(std::string_view typed) {
    int id = 0;
    const OrderConfigs* configs = TypedOrder(typed, id);
    if (!configs) return false;
    // An id may be active only once, and both the lookup and the finishing go by id, so a second
    // copy is refused before the hook runs.
    if (PlayerDataMgr::FindOrder(id, OrderBoard)) {
        Notice(fmt::format("订单ID {0} 已经存在", id));
        return false;
    }
    // Stays false when no hook is set or the hook reports failure, and both then end in the same
    // error before the past orders are touched.
    bool made = false;
    if (hooks.createOrder) Engine::SafeCall("UIDebugView.createOrder", [&] { made = hooks.createOrder(id); });
    if (!made) {
        Log::Error("UIDebugView.AddOrder, order {0} could not be made on board {1}", id, OrderBoard);
        return false;
    }
    // Done no more: the order and every order it unlocks.
    std::vector<std::int32_t>& past = PlayerDataMgr::GetPastOrders(OrderBoard);
    std::erase(past, id);
    // Goes one step deep: adding 12 also takes out 13 if 13 is unlocked by 12, but not 14 if that
    // is unlocked by 13.
    for (const MergeProto::MergeOrderConfig& config : *configs)
        if (config.unlocktype() == kUnlockByOrder && config.unlockparam() == id) std::erase(past, config.id());
    OrdersChanged();
    Notice(fmt::format("添加订单ID {0} 成功", id));
    return true;
}

// Finishes every order with an id below the typed one, active or not yet reached, and pays their
// coins in one sum. With 5 typed, 3 active, 1 past and 1 to 8 configured, 3 leaves the board, 2
// and 4 are added to the past, and the coins of 2, 3 and 4 are paid. Order 5 itself stays as it
// is.
bool UIDebugView::FinishOrdersBefore(std::string_view typed) {
    int last = 0;
    const OrderConfigs* configs = TypedOrder(typed, last);
    if (!configs) return false;
    std::vector<MergeOrderData>& active = PlayerDataMgr::GetOrders(OrderBoard);
    std::vector<std::int32_t>& past = PlayerDataMgr::GetPastOrders(OrderBoard);
    long long coins = 0;
    // Runs from the back because erasing shifts only the entries behind i, which have been visited
    // already.
    for (std::size_t i = active.size(); i-- > 0;) {
        const int id = active[i].ID;
        if (id >= last) continue;
        coins += OrderCoins(configs, id);
        if (!Contains(past, id)) past.push_back(id);
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const MergeProto::MergeOrderConfig& config : *configs) {
        // The active orders finished above are in past by now, so this check also keeps them from
        // being paid twice.
        if (config.id() >= last || Contains(past, config.id())) continue;
        past.push_back(config.id());
        coins += config.money();
    }
    // Summed in long long and then limited to the int that AddProp is given: a sum of 3000000000
    // pays 2147483647, and a negative one pays nothing.
    const int paid = static_cast<int>(std::clamp<long long>(coins, 0, std::numeric_limits<int>::max()));
    if (paid > 0) PropMgr::Instance().AddProp(ResourceType::Money, paid, PropChangeReason::None, true, true);
    OrdersChanged();
    Notice(fmt::format("已完成ID {0} 之前的订单", typed));
    return true;
}

void UIDebugView::ToggleFlag(PlayerDataKey key) {
    // A value other than 0 counts as on, so 0 becomes 1 and anything else becomes 0. The marks are
    // then redrawn from the saved value.
    SaveMgr::SetInt(key, SaveMgr::GetInt(key) == 0 ? 1 : 0);
    RefreshFlags();
}

void UIDebugView::WipeData() {
    SaveMgr::ClearAllAndQuit();
}

// --- hidden entry ---

void UIDebugTapEntry::OnCreated() {
    // The entry needs per-frame updates, since OnUpdate is where an unfinished burst runs out.
    SetUpdates(true);
}

void UIDebugTapEntry::OnStarted() {
    if (!DevToolsBuilt()) {
        // Nothing to open: the entry takes no taps at all.
        GetNode()->SetActive(false);
        return;
    }
    tapSub = UIBindings::OnTap(GetNode()->GetOrAdd<Engine::Button>(), Life().Token(), [this] { Tap(); });
}

void UIDebugTapEntry::OnUpdate() {
    const double now = Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0;
    // The gap is measured from the latest tap, not the first, so a burst may last long as long as
    // its taps follow closely. Without a clock both times are 0 and the count does not expire.
    if (count > 0 && now - lastTap > BurstGap) count = 0;
}

void UIDebugTapEntry::Tap() {
    if (!DevToolsBuilt()) return;
    ++count;
    lastTap = Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0;
    if (count < TapsToOpen) return;
    // Cleared before opening, so a further tap starts a new burst, and a failed opening needs the
    // full number of taps again. onOpened is sent only when the screen did open.
    count = 0;
    if (UIMgr::Instance().Open(UIId::Debug)) onOpened.Emit();
}

} // namespace Game
