#include "ui/UIDebugView.h"

#include "core/Log.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextInput.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <array>
#include <charconv>
#include <fmt/format.h>
#include <vector>

#ifndef MERGE_DEV_TOOLS
#define MERGE_DEV_TOOLS 0
#endif

namespace Game {

namespace {

using Paths = DebugPaths;

constexpr std::array kRows = {
    DebugInputRow{Paths::Exp, "add_exp", "增加经验"},
    DebugInputRow{Paths::Energy, "add_energy", "增加能量"},
    DebugInputRow{Paths::Gold, "add_gold", "增加金币"},
    DebugInputRow{Paths::Diamond, "add_diamond", "增加钻石"},
    DebugInputRow{Paths::Entity, "add_entity", "增加实体"},
};
constexpr std::array<ResourceType, 4> kRowResources = {ResourceType::Exp, ResourceType::Energy, ResourceType::Money,
                                                       ResourceType::Diamond};

constexpr std::array kDebug = {
    UIBinding{Paths::Title, "Label"},         UIBinding{Paths::Close, "Button"},
    UIBinding{Paths::Main, ""},               UIBinding{Paths::Exp, "TextInput"},
    UIBinding{Paths::Energy, "TextInput"},    UIBinding{Paths::Gold, "TextInput"},
    UIBinding{Paths::Diamond, "TextInput"},   UIBinding{Paths::Entity, "TextInput"},
    UIBinding{Paths::Fps, "Button"},          UIBinding{Paths::FpsFlag, ""},
    UIBinding{Paths::FpsText, "Label"},       UIBinding{Paths::OrderEdit, "Button"},
    UIBinding{Paths::OrderEditFlag, ""},      UIBinding{Paths::OrderEditText, "Label"},
    UIBinding{Paths::Mediation, "Button"},    UIBinding{Paths::MediationText, "Label"},
    UIBinding{Paths::Remove, "Button"},       UIBinding{Paths::RemoveText, "Label"},
};
constexpr std::array kTemplates = {UIBoundTemplate{"UI_DEBUG", kDebug}};

std::string RowPath(const DebugInputRow& row, std::string_view tail) {
    return fmt::format("{0}/{1}{2}", row.input, row.name, tail);
}

void SetLabel(Engine::Node* root, std::string_view path, std::string_view text) {
    Engine::Node* node = UIBindings::Find(root, path);
    if (Engine::Label* label = node ? node->GetOrAdd<Engine::Label>() : nullptr) label->SetText(text);
}

void OnTapOf(Engine::Node* root, std::string_view path, Engine::LifetimeToken token, std::function<void()> action) {
    Engine::Node* node = UIBindings::Find(root, path);
    UIBindings::OnTap(node ? node->GetOrAdd<Engine::Button>() : nullptr, std::move(token), std::move(action))
        .Release();
}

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

int UIDebugView::ReadNumber(std::string_view text) {
    int value = 0;
    return ParseInt(text, value) ? value : 0;
}

Engine::TextInput* UIDebugView::Input(std::string_view path) {
    Engine::Node* node = UIBindings::Find(root.Get(), path);
    return node ? node->Get<Engine::TextInput>() : nullptr;
}

void UIDebugView::Bind() {
    root = GetNode();
    const Engine::LifetimeToken token = Life().Token();
    OnTapOf(root.Get(), Paths::Close, token, [] {
        GameUtil::PlayClickSound();
        UIMgr::Instance().Close(UIId::Debug);
    });
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const DebugInputRow& row = kRows[i];
        OnTapOf(root.Get(), RowPath(row, "_btn"), token, [this, i] {
            GameUtil::PlayClickSound();
            Engine::TextInput* input = Input(kRows[i].input);
            const std::string typed = input ? input->Text() : std::string();
            if (i < kRowResources.size()) {
                AddResource(kRowResources[i], typed);
            } else {
                AddItem(typed);
            }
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
    OnTapOf(root.Get(), Paths::Mediation, token, [] { AnalyticsMgr::ShowMediationDebugger(); });
    OnTapOf(root.Get(), Paths::Remove, token, [this] { WipeData(); });
}

void UIDebugView::Unbind() {
    root.Reset();
}

void UIDebugView::OnRefresh() {
    Engine::Node* r = root.Get();
    SetLabel(r, Paths::Title, TitleText);
    for (const DebugInputRow& row : kRows) {
        SetLabel(r, RowPath(row, "_txt"), row.caption);
        SetLabel(r, RowPath(row, "_btn/") + std::string(row.name) + "_btn_txt", ConfirmText);
    }
    SetLabel(r, Paths::FpsText, FpsCaption);
    SetLabel(r, Paths::OrderEditText, OrderEditCaption);
    SetLabel(r, Paths::MediationText, MediationCaption);
    SetLabel(r, Paths::RemoveText, RemoveCaption);
}

void UIDebugView::OnShow() {
    RefreshFlags();
    if (!SaveMgr::GetBool(PlayerDataKey::IsTestDevice)) {
        SaveMgr::SetBool(PlayerDataKey::IsTestDevice, true);
        AnalyticsMgr::UserSetOnce("is_test_device", AnalyticsMgr::Params(true));
    }
}

void UIDebugView::RefreshFlags() {
    UIBindings::SetShown(UIBindings::Find(root.Get(), Paths::FpsFlag), SaveMgr::GetInt(PlayerDataKey::ShowFpsState) != 0);
    UIBindings::SetShown(UIBindings::Find(root.Get(), Paths::OrderEditFlag),
                         SaveMgr::GetInt(PlayerDataKey::ShowOrderEdit) != 0);
}

void UIDebugView::Notice(const std::string& text) {
    Log::Info("UIDebugView: {0}", text);
    if (UIViewRoot* viewRoot = UIViewRoot::Instance()) viewRoot->ShowNotice(text, false);
}

void UIDebugView::AddResource(ResourceType resource, std::string_view typed) {
    const int amount = ReadNumber(typed);
    if (amount == 0) return;
    PropMgr::Instance().AddProp(resource, amount, PropChangeReason::None, true, true);
}

bool UIDebugView::AddItem(std::string_view typed) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = typed.find(',', start);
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

void UIDebugView::ToggleFlag(PlayerDataKey key) {
    SaveMgr::SetInt(key, SaveMgr::GetInt(key) == 0 ? 1 : 0);
    RefreshFlags();
}

void UIDebugView::WipeData() {
    SaveMgr::ClearAll();
    if (Engine::Ctx().platform) Engine::Ctx().platform->RequestQuit();
}

// --- hidden entry ---

void UIDebugTapEntry::OnCreated() {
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
    if (count > 0 && now - lastTap > BurstGap) count = 0;
}

void UIDebugTapEntry::Tap() {
    if (!DevToolsBuilt()) return;
    ++count;
    lastTap = Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0;
    if (count < TapsToOpen) return;
    count = 0;
    UIMgr::Instance().Open(UIId::Debug);
}

} // namespace Game
