/*
 * Runs the pass purchase screen and its information screen, which share a panel base that locks
 * the board's touch while shown. Bind spawns one node per privilege into the template's slots and
 * connects the buttons; RefreshTexts later passes a refresh on to those nodes. Paying only starts
 * the purchase: the result returns as an OnPaySuccess event through the controller, which hands it
 * to the view. The information screen is reached by a swap that passes the purchase screen's id
 * along, and closing it swaps back to that id.
 */
#include "ui/UIGrowUpPassView.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "core/RoutineTask.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIGrowUpCommon.h"
#include "ui/UIGrowUpSource.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include <fmt/format.h>

namespace Game {

namespace {

void ShowIcon(Engine::Node* root, std::string_view path, const IPrivilege* privilege) {
    Engine::Node* node = UIBindings::Find(root, path);
    if (auto* image = node ? node->Get<Engine::Image>() : nullptr) {
        // Without a privilege or an icon the sprite is -1, and the image is disabled below.
        const int sprite = GrowUpScreens::PrivilegeSprite(privilege);
        image->SetSpriteId(sprite);
        image->SetEnabled(sprite >= 0);
    }
}

Engine::Label* LabelAt(Engine::Node* root, std::string_view path) {
    Engine::Node* node = UIBindings::Find(root, path);
    return node ? node->Get<Engine::Label>() : nullptr;
}

} // namespace

// Closes one screen, waits until it is gone, then opens the other. keepMask is raised before the
// close and dropped after the open, so it spans the wait between them. The args are taken by value
// because the coroutine uses them after suspending, when the caller's temporary no longer exists.
Engine::Routine SwapGrowUpScreen(UIId from, UIId to, EventArgs args) {
    UIMgr& mgr = UIMgr::Instance();
    mgr.keepMask = true;
    mgr.Close(from);
    co_await GameUtil::WaitWhileOpen(from);
    UIMgr::Instance().Open(to, args);
    UIMgr::Instance().keepMask = false;
}

// --- privilege nodes ---

void UIGrowUpPassNode::SetPrivilege(IPrivilege* value) {
    // The pointer is borrowed and read again at every RefreshTexts, so the privilege has to
    // outlive its use by this node.
    privilege = value;
    ShowIcon(GetNode(), GrowUpPassNodePaths::Icon, privilege);
    RefreshTexts();
}

void UIGrowUpPassNode::RefreshTexts() {
    UIText::SetText(LabelAt(GetNode(), GrowUpPassNodePaths::Name), privilege ? privilege->GetDescKey() : "", true);
}

void UIGrowupPassInfoNode::SetPrivilege(IPrivilege* value) {
    privilege = value;
    ShowIcon(GetNode(), GrowUpPassInfoNodePaths::Icon, privilege);
    RefreshTexts();
}

void UIGrowupPassInfoNode::RefreshTexts() {
    UIText::SetText(LabelAt(GetNode(), GrowUpPassInfoNodePaths::Name), privilege ? privilege->GetDescKey() : "");
    Engine::Label* detail = LabelAt(GetNode(), GrowUpPassInfoNodePaths::Desc);
    UIText::SetText(detail, privilege ? privilege->GetDetailKey() : "", true);
    Engine::Node* scroll = UIBindings::Find(GetNode(), GrowUpPassInfoNodePaths::DescScroll);
    // Comes last because the layout measures the text set just above.
    GrowUpScreens::LayTextIntoScroll(scroll ? scroll->Get<Engine::ScrollView>() : nullptr, detail);
}

// --- shared panel ---

Engine::Node* UIGrowUpPanelBase::Find(std::string_view path) {
    return UIBindings::Find(root.Get(), path);
}

// Pairs with the release in OnHide. An override has to call this one too, as UIGrowUpPassView
// does, or the release would have no matching lock.
void UIGrowUpPanelBase::OnShow() {
    GrowUpScreens::LockBoardTouch(true);
}

void UIGrowUpPanelBase::OnHide() {
    GrowUpScreens::LockBoardTouch(false);
}

// The information screen inherits this, so its main node is looked up by the purchase screen's
// path as well.
Engine::Routine UIGrowUpPanelBase::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(GrowUpScreens::RectOf(Find(GrowUpPassPaths::Main)));
}

Engine::Routine UIGrowUpPanelBase::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(GrowUpScreens::RectOf(Find(GrowUpPassPaths::Main)));
}

// Pairs slots and privileges by position and stops at the shorter list: 5 slots and 3 privileges
// fill the first 3 slots. A slot whose node can't be made is logged and skipped, so positions in
// out may differ from slot numbers. New nodes are appended to out.
template <class TNode>
void UIGrowUpPanelBase::FillSlots(std::span<const std::string_view> slots, PrefabName prefab,
                                  std::vector<Engine::Ref<TNode>>& out) {
    IGrowUpSource* source = GrowUpScreens::Source();
    ResMgr* res = ResMgr::Instance();
    if (!source || !res) return;
    const std::vector<IPrivilege*>& privileges = source->Privileges();
    for (std::size_t i = 0; i < slots.size() && i < privileges.size(); ++i) {
        Engine::Node* spawned = res->Spawn(prefab, Find(slots[i]));
        TNode* node = spawned ? spawned->GetOrAdd<TNode>() : nullptr;
        if (!node) {
            Log::Error("UIGrowUpPanelBase.FillSlots failed, no node for slot {0}", i);
            continue;
        }
        node->SetPrivilege(privileges[i]);
        out.emplace_back(node);
    }
}

// --- purchase screen ---

void UIGrowUpPassView::Bind() {
    UIGrowUpPanelBase::Bind();
    FillSlots(GrowUpPassPaths::Slots, PrefabName::UI_GROW_UP_PASS_NODE, nodes);
    auto close = [] { UIMgr::Instance().Close(UIId::GrowUpPass); };
    // Part may give null for a button the template lacks; BindClose skips it.
    GrowUpScreens::BindClose(Find(GrowUpPassPaths::Backdrop),
                             {Part<Engine::Button>(GrowUpPassPaths::Close), Part<Engine::Button>(GrowUpPassPaths::Confirm)},
                             Life().Token(), subs, close);
    if (auto* pay = Part<Engine::Button>(GrowUpPassPaths::Pay))
        subs.push_back(pay->onTap.Connect(Life().Token(), [this] { OnPay(); }));
    if (auto* info = Part<Engine::Button>(GrowUpPassPaths::Info))
        subs.push_back(info->onTap.Connect(Life().Token(), [this] { OnInfo(); }));
}

void UIGrowUpPassView::RefreshTexts() {
    UIText::SetText(Part<Engine::Label>(GrowUpPassPaths::Tittle), TittleKey);
    UIText::SetText(Part<Engine::Label>(GrowUpPassPaths::Desc), DescKey, true);
    UIText::SetText(Part<Engine::Label>(GrowUpPassPaths::ConfirmText), ConfirmKey);
    // The format is parsed at run time, so a placeholder without a matching argument throws here
    // instead of failing the build.
    if (auto* off = Part<Engine::Label>(GrowUpPassPaths::Off))
        off->SetText(fmt::format(fmt::runtime(OffFormat), UIText::Localise(MoreKey)));
    for (const auto& node : nodes)
        if (UIGrowUpPassNode* n = node.Get()) n->RefreshTexts();
}

void UIGrowUpPassView::RefreshButtons() {
    IGrowUpSource* source = IGrowUpSource::Installed();
    // Without a source the pass counts as not bought, so Pay is shown and Confirm hidden. The
    // source is read without the warning, which OnShow has already logged.
    const bool bought = source && source->HasBoughtPass();
    UIBindings::SetShown(Find(GrowUpPassPaths::Pay), !bought);
    UIBindings::SetShown(Find(GrowUpPassPaths::Confirm), bought);
}

void UIGrowUpPassView::OnShow() {
    IGrowUpSource* source = GrowUpScreens::Source();
    if (auto* price = Part<Engine::Label>(GrowUpPassPaths::Price))
        price->SetText(source ? source->PassPriceText() : std::string());
    RefreshButtons();
    UIGrowUpPanelBase::OnShow();
}

// Leaves the screen open; closing it after a purchase is left to OnPaySuccess.
void UIGrowUpPassView::OnPay() {
    UISound::PlayClick();
    AnalyticsMgr::StartPay(PurchaseProductId::GrowUpPass, OrderSource::None);
}

void UIGrowUpPassView::OnInfo() {
    UISound::PlayClick();
    // The swap is handed to RoutineTask instead of running as part of this view, since its first
    // step closes this very screen. The id in the args becomes the information screen's returnTo.
    RoutineTask::Get()->Run(SwapGrowUpScreen(UIId::GrowUpPass, UIId::GrowUpPassInfo, Args(UIId::GrowUpPass)));
}

// The event also arrives for other products, which are ignored. The buttons are refreshed before
// the close, so Confirm can replace Pay while the screen goes away, provided the source already
// reports the pass as bought.
void UIGrowUpPassView::OnPaySuccess(PurchaseProductId product) {
    if (product != PurchaseProductId::GrowUpPass) return;
    RefreshButtons();
    ZEventSystem::Dispatch(ZEventType::OnPrivilegeWidgetRefresh);
    UIMgr::Instance().Close(UIId::GrowUpPass);
}

void UIGrowUpPassCtrl::OnOpened() {
    // The view is looked up when the event arrives, so an event without a view does nothing. A
    // missing product argument reads as None, which OnPaySuccess ignores. OnClosed removes the
    // registration under the same owner.
    ZEventSystem::Regist(ZEventType::OnPaySuccess, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIGrowUpPassView* v = GetView())
                                 v->OnPaySuccess(ArgAt<PurchaseProductId>(args, 0, PurchaseProductId::None));
                         }));
}

void UIGrowUpPassCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnPaySuccess, this);
}

// --- information screen ---

void UIGrowUpPassInfoView::Bind() {
    UIGrowUpPanelBase::Bind();
    FillSlots(GrowUpPassInfoPaths::Slots, PrefabName::UI_GROWUP_PASS_INFO_NODE, nodes);
    // Unlike on the purchase screen, closing goes through the member Close, because the target
    // depends on returnTo at the time of the tap.
    GrowUpScreens::BindClose(Find(GrowUpPassInfoPaths::Backdrop),
                             {Part<Engine::Button>(GrowUpPassInfoPaths::Close),
                              Part<Engine::Button>(GrowUpPassInfoPaths::Confirm)},
                             Life().Token(), subs, [this] { Close(); });
}

void UIGrowUpPassInfoView::RefreshTexts() {
    UIText::SetText(Part<Engine::Label>(GrowUpPassInfoPaths::Tittle), TittleKey);
    UIText::SetText(Part<Engine::Label>(GrowUpPassInfoPaths::ConfirmText), ConfirmKey);
    for (const auto& node : nodes)
        if (UIGrowupPassInfoNode* n = node.Get()) n->RefreshTexts();
    auto* desc = Part<Engine::Label>(GrowUpPassInfoPaths::Desc);
    if (desc) {
        // The two lines in the description font of the language.
        UIText::SetText(desc, Desc1Key, true);
        desc->SetText(fmt::format("{0}\n{1}", UIText::Localise(Desc1Key), UIText::Localise(Desc2Key)));
    }
    // Laid out after the text is final, since the content height comes from both lines; a missing
    // label or scroll view is tolerated.
    GrowUpScreens::LayTextIntoScroll(Part<Engine::ScrollView>(GrowUpPassInfoPaths::DescScroll), desc);
}

// Opened from the purchase screen, returnTo is GrowUpPass and that screen is opened again with
// empty args; with None this screen just closes.
void UIGrowUpPassInfoView::Close() {
    if (returnTo == UIId::None) {
        UIMgr::Instance().Close(UIId::GrowUpPassInfo);
        return;
    }
    RoutineTask::Get()->Run(SwapGrowUpScreen(UIId::GrowUpPassInfo, returnTo, {}));
}

void UIGrowUpPassInfoCtrl::OnOpen(const EventArgs& args) {
    // Set at each opening, so a return screen from an earlier visit does not linger: opening
    // without arguments stores None.
    if (UIGrowUpPassInfoView* v = GetView()) v->SetReturnScreen(ArgAt<UIId>(args, 0, UIId::None));
}

} // namespace Game
