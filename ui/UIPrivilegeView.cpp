/*
 * Lists the privileges that are running, one row each, and keeps the list packed as they start and
 * end. Bind asks the growth source for its privileges and spawns a row for every one, whether on
 * or off; after that Layout only shows, hides and moves these rows. OnShow lays out at once and
 * OnTick repeats it about once a second. Layout relies on the row size that Bind records, so Bind
 * has to come first.
 */
#include "ui/UIPrivilegeView.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIGrowUpCommon.h"
#include "ui/UIGrowUpSource.h"
#include "ui/UIId.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

namespace Game {

namespace {

// Without a context or a clock the time stays 0, so OnTick sees no time pass and does not lay out
// again.
double EngineTime() {
    return Engine::HasContext() && Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0.0;
}

} // namespace

// --- node ---

void UIPrivilegeNode::BindOnce() {
    // SetPrivilege, RefreshName and RefreshTime all come through here, so they can be called in
    // any order. The flag is set before the lookups, so an element that was not found is not
    // searched for again.
    if (bound) return;
    bound = true;
    Engine::Node* node = GetNode();
    UIBindings::Element(node, icon, PrivilegeNodePaths::Icon);
    UIBindings::Element(node, name, PrivilegeNodePaths::Name);
    UIBindings::Element(node, timeLeft, PrivilegeNodePaths::TimeLeft);
}

void UIPrivilegeNode::SetPrivilege(IPrivilege* value) {
    BindOnce();
    // A plain pointer that the row does not own. It has to stay valid as long as the row is in
    // use, since Layout calls IsOn through it each time.
    privilege = value;
    if (Engine::Image* image = icon.Get()) {
        const int sprite = GrowUpScreens::PrivilegeSprite(privilege);
        image->SetSpriteId(sprite);
        // A negative sprite id means there is no picture, so the image is switched off instead of
        // showing an old one.
        image->SetEnabled(sprite >= 0);
    }
    RefreshName();
    RefreshTime();
}

void UIPrivilegeNode::RefreshName() {
    BindOnce();
    UIText::SetText(name.Get(), privilege ? privilege->GetDescKey() : std::string(), true);
}

void UIPrivilegeNode::RefreshTime() {
    BindOnce();
    // The privilege supplies finished text, which goes to the label directly instead of through
    // UIText as a key.
    if (privilege && timeLeft) timeLeft->SetText(privilege->GetTimeLeftText());
}

// --- binding ---

void UIPrivilegeViewBinding::Bind() {
    root = GetNode();
}

// The accessors below fill these refs from the tree under root, so they are all dropped along with
// it.
void UIPrivilegeViewBinding::Unbind() {
    root.Reset();
    mainRect.Reset();
    listRect.Reset();
    tittleTxt.Reset();
    descTxt.Reset();
    confirmTxt.Reset();
    bottomDescTxt.Reset();
    closeBtn.Reset();
    confirmBtn.Reset();
}

// Looked up on each call; the other accessors pass a ref member for Element to fill.
Engine::Node* UIPrivilegeViewBinding::Backdrop() {
    return UIBindings::Find(root.Get(), PrivilegePaths::Backdrop);
}
Engine::UiRect* UIPrivilegeViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, PrivilegePaths::Main);
}
Engine::Label* UIPrivilegeViewBinding::TittleTxt() {
    return UIBindings::Element(root, tittleTxt, PrivilegePaths::Tittle);
}
Engine::Button* UIPrivilegeViewBinding::CloseBtn() {
    return UIBindings::Element(root, closeBtn, PrivilegePaths::Close);
}
Engine::Label* UIPrivilegeViewBinding::DescTxt() {
    return UIBindings::Element(root, descTxt, PrivilegePaths::Desc);
}
Engine::UiRect* UIPrivilegeViewBinding::ListRect() {
    return UIBindings::Element(root, listRect, PrivilegePaths::List);
}
Engine::Button* UIPrivilegeViewBinding::ConfirmBtn() {
    return UIBindings::Element(root, confirmBtn, PrivilegePaths::Confirm);
}
Engine::Label* UIPrivilegeViewBinding::ConfirmTxt() {
    return UIBindings::Element(root, confirmTxt, PrivilegePaths::ConfirmText);
}
Engine::Label* UIPrivilegeViewBinding::BottomDescTxt() {
    return UIBindings::Element(root, bottomDescTxt, PrivilegePaths::BottomDesc);
}

// --- view ---

void UIPrivilegeView::Bind() {
    // Sets root, which ListRect and the other accessors below need.
    UIPrivilegeViewBinding::Bind();
    IGrowUpSource* source = GrowUpScreens::Source();
    Engine::UiRect* list = ListRect();
    ResMgr* res = ResMgr::Instance();
    if (source && list && res) {
        // Privileges that are off get a row too, so one that comes on while the screen is open
        // appears at the next layout without a spawn.
        for (IPrivilege* privilege : source->Privileges()) {
            Engine::Node* spawned = res->Spawn(PrefabName::UI_PRIVILEGE_NODE, list->GetNode());
            UIPrivilegeNode* node = spawned ? spawned->GetOrAdd<UIPrivilegeNode>() : nullptr;
            if (!node) {
                Log::Error("UIPrivilegeView.Bind failed, no node for a privilege");
                // One failure ends the loop; the rows made so far stay and are shown.
                break;
            }
            if (Engine::UiRect* rect = GrowUpScreens::RectOf(spawned)) {
                // Rows hang from the top of the list, whatever the template's anchors.
                rect->SetAnchors({0.5f, 1}, {0.5f, 1});
                rect->SetPivot({0.5f, 1});
                // The size of the last row is the one kept, and Layout uses it for all of them, so
                // rows are expected to be equally large.
                nodeSize = rect->Size();
            }
            node->SetPrivilege(privilege);
            nodes.emplace_back(node);
        }
    }
    // The backdrop, the close button and the confirm button share this one action.
    auto close = [] { UIMgr::Instance().Close(UIId::Privilege); };
    GrowUpScreens::BindClose(Backdrop(), {CloseBtn(), ConfirmBtn()}, Life().Token(), subs, close);
}

void UIPrivilegeView::OnRefresh() {
    RefreshTexts();
}

void UIPrivilegeView::RefreshTexts() {
    UIText::SetText(TittleTxt(), TittleKey);
    UIText::SetText(DescTxt(), DescKey, true);
    UIText::SetText(ConfirmTxt(), ConfirmKey);
    UIText::SetText(BottomDescTxt(), BottomDescKey, true);
    // Rows carry texts of their own, so their names are refreshed here as well; the time left is
    // Layout's work.
    for (const auto& node : nodes)
        if (UIPrivilegeNode* n = node.Get()) n->RefreshName();
}

// Laying out here avoids showing stale rows until the first tick, and noting the time puts the
// next layout more than a second away. The touch lock is undone in OnHide.
void UIPrivilegeView::OnShow() {
    Layout();
    lastLayout = EngineTime();
    GrowUpScreens::LockBoardTouch(true);
}

void UIPrivilegeView::OnHide() {
    GrowUpScreens::LockBoardTouch(false);
}

void UIPrivilegeView::OnTick() {
    const double now = EngineTime();
    if (now - lastLayout <= LayoutSeconds) return;
    Layout();
    // Set to the current time, not moved on by LayoutSeconds, so a stall of 5 s is followed by one
    // layout and not by five.
    lastLayout = now;
}

Engine::Routine UIPrivilegeView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UIPrivilegeView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

// shown counts the visible rows so far and so gives the slot of the next one. A row that is off is
// placed as well but does not advance the count, and the next visible row takes its slot. With
// rows 100 high the slots are 0, -106.3 and -212.6; if the second of three is off, the third moves
// up to -106.3.
void UIPrivilegeView::Layout() {
    int shown = 0;
    for (const auto& ref : nodes) {
        UIPrivilegeNode* node = ref.Get();
        if (!node) continue;
        IPrivilege* privilege = node->GetPrivilege();
        const bool on = privilege && privilege->IsOn();
        // Only visible rows need a new time text, and it is set before the row is activated.
        if (on) node->RefreshTime();
        node->GetNode()->SetActive(on);
        if (Engine::UiRect* rect = GrowUpScreens::RectOf(node->GetNode()))
            rect->SetAnchorPos({0, -(nodeSize.y + Gap) * static_cast<float>(shown)});
        if (on) ++shown;
    }
    const float k = static_cast<float>(shown);
    // Gaps lie only between rows: three rows 100 high need 300 + 2 * 6.3 = 312.6.
    if (Engine::UiRect* list = ListRect()) list->SetSize({nodeSize.x, nodeSize.y * k + Gap * (k - 1)});
}

} // namespace Game
