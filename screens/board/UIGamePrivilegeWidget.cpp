/*
 * Drives a small stack of two blocks, one for the growth activity and one for the active
 * privileges, that unfolds sideways when either has something to show. The refresh methods work
 * out whether a block belongs on screen, and the setters act only on a change: they switch the
 * block, place both, and open or shut the whole stack. Init has to run first, because it brings
 * the nodes and the remembered flags into the same closed state. Tick then polls the privileges,
 * rotates through them and rewrites the remaining times, while the growth progress and claim mark
 * change only through RefreshGrowUp.
 */
#include "screens/board/UIGamePrivilegeWidget.h"

#include "board/rewards/GrowUpMgr.h"
#include "board/rewards/Privileges.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/UIGrowUpCommon.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

namespace Game {

using Paths = GamePrivilegeWidgetPaths;

// --- binding ---

Engine::UiRect* UIGamePrivilegeWidgetBase::Root() {
    // Looked up on first use and kept; while the handle is empty, each call tries again.
    if (!root) root = GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
    return root.Get();
}
Engine::UiRect* UIGamePrivilegeWidgetBase::GrowUpRect() {
    return UIBindings::Element(GetNode(), growUpRect, Paths::GrowUp);
}
Engine::Image* UIGamePrivilegeWidgetBase::GrowUpProgress() {
    return UIBindings::Element(GetNode(), growUpProgress, Paths::GrowUpProgress);
}
Engine::Label* UIGamePrivilegeWidgetBase::GrowUpTimeTxt() {
    return UIBindings::Element(GetNode(), growUpTime, Paths::GrowUpTime);
}
Engine::Node* UIGamePrivilegeWidgetBase::ClaimGo() {
    if (!claimGo) claimGo = UIBindings::Find(GetNode(), Paths::Claim);
    return claimGo.Get();
}
Engine::Label* UIGamePrivilegeWidgetBase::ClaimTxt() {
    return UIBindings::Element(GetNode(), claimTxt, Paths::ClaimText);
}
Engine::UiRect* UIGamePrivilegeWidgetBase::PrivilegeRect() {
    return UIBindings::Element(GetNode(), privilegeRect, Paths::Privilege);
}
Engine::Image* UIGamePrivilegeWidgetBase::PrivilegeImg() {
    return UIBindings::Element(GetNode(), privilegeImg, Paths::PrivilegeIcon);
}
Engine::Label* UIGamePrivilegeWidgetBase::PrivilegeTimeTxt() {
    return UIBindings::Element(GetNode(), privilegeTime, Paths::PrivilegeTime);
}

// --- widget ---

double UIGamePrivilegeWidget::Now() {
    return Engine::HasContext() && Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0.0;
}

void UIGamePrivilegeWidget::Init() {
    // The widget's node must exist by now, since the click targets below are searched through it
    // without a null check.
    UIBindings::SetShown(GrowUpRect(), false);
    UIBindings::SetShown(PrivilegeRect(), false);
    // The flags must match the hidden blocks: the setters return early when the flag already has
    // the wanted value, so a stale one would leave its block unchanged.
    growUpShown = privilegeShown = stackShown = false;
    displayIndex = -1;
    tickCount = 0;
    // Zero width is the shut state that stackShown = false stands for, and the starting point of
    // the opening tween.
    if (Engine::UiRect* rect = Root()) rect->GetNode()->SetLocalScale({0, 1, 1});
    // The handler holds the screen id by value because it is called long after Init has returned.
    auto opener = [](UIId screen) {
        return [screen] {
            UISound::PlayClick();
            UIMgr::Instance().Open(screen);
        };
    };
    if (ZEventListener* listener = ZEventListener::Get(GetNode()->Find(Paths::GrowUp)))
        listener->OnClick = opener(UIId::GrowUp);
    if (ZEventListener* listener = ZEventListener::Get(GetNode()->Find(Paths::Privilege)))
        listener->OnClick = opener(UIId::Privilege);
}

void UIGamePrivilegeWidget::RefreshTexts() {
    UIText::SetText(ClaimTxt(), ClaimKey);
}

void UIGamePrivilegeWidget::RefreshGrowUp(bool animate) {
    GrowUpMgr& growth = GrowUpMgr::Instance();
    const bool running = growth.IsActivityRunning();
    const bool bought = SaveMgr::GetInt(PlayerDataKey::HasBuyGrowUpPass) > 0;
    const GrowUpTable& table = growth.Table();
    // An empty table would make the fill a division by zero, so the bar and the claim mark are
    // left as they are.
    if (!table.empty()) {
        const int level = growth.GetGrowthLevel();
        int reached = 0;
        bool claimable = false;
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Rows above the player's level are skipped rather than ending the loop, so reached is
            // the position of the last row that qualifies. With row levels 1, 3, 5, 8 and growth
            // level 5 it is 3, and the fill is 0.75.
            if (table[i].level > level) continue;
            reached = static_cast<int>(i) + 1;
            const int index = static_cast<int>(i);
            // One untaken award on a reached row is enough. The second kind of award counts only
            // when the pass was bought.
            if (!PlayerDataMgr::IsGrowUpAwardTaken(index, true) ||
                (bought && !PlayerDataMgr::IsGrowUpAwardTaken(index, false)))
                claimable = true;
        }
        if (Engine::Image* fill = GrowUpProgress())
            fill->SetFill(static_cast<float>(reached) / static_cast<float>(table.size()));
        UIBindings::SetShown(ClaimGo(), claimable);
    }
    SetGrowUpShown(running, animate);
}

void UIGamePrivilegeWidget::SetGrowUpShown(bool show, bool animate) {
    if (show == growUpShown) return;
    UIBindings::SetShown(GrowUpRect(), show);
    growUpShown = show;
    Layout();
    OpenOrShut(animate);
    // Written at once so that the block does not appear with an old time until the next tick.
    if (show) WriteGrowUpTime();
}

void UIGamePrivilegeWidget::RefreshPrivileges(bool animate) {
    bool found = false;
    for (const IPrivilege* privilege : PrivilegeList::Instance().GetAll())
        found = found || (privilege && privilege->IsOn());
    SetPrivilegeShown(found, animate);
}

void UIGamePrivilegeWidget::SetPrivilegeShown(bool show, bool animate) {
    if (show == privilegeShown) return;
    UIBindings::SetShown(PrivilegeRect(), show);
    privilegeShown = show;
    Layout();
    OpenOrShut(animate);
    if (show) {
        // Advance starts one past the index, so pointing at the last entry makes the search begin
        // at the first: with 4 entries, (3 + 1) % 4 = 0.
        displayIndex = static_cast<int>(PrivilegeList::Instance().GetAll().size()) - 1;
        Advance();
    }
}

void UIGamePrivilegeWidget::Advance() {
    if (!privilegeShown) return;
    const auto& all = PrivilegeList::Instance().GetAll();
    const int n = static_cast<int>(all.size());
    // The search runs a full circle and tries the current entry last: from index 2 of 4 it looks
    // at 3, 0, 1, 2. A single active privilege therefore stays selected, and an empty list never
    // reaches the modulo.
    for (int step = 1; step <= n; ++step) {
        const int index = ((displayIndex < 0 ? -1 : displayIndex) + step) % n;
        const IPrivilege* privilege = all[static_cast<std::size_t>(index)];
        if (!privilege || !privilege->IsOn()) continue;
        displayIndex = index;
        if (Engine::Image* image = PrivilegeImg()) image->SetSpriteId(GrowUpScreens::PrivilegeSprite(privilege));
        WritePrivilegeTime();
        return;
    }
}

void UIGamePrivilegeWidget::WritePrivilegeTime() {
    const auto& all = PrivilegeList::Instance().GetAll();
    Engine::Label* label = PrivilegeTimeTxt();
    if (!label) return;
    // Tick calls this even while the block is hidden, when the index may still be the -1 set by
    // Init.
    if (displayIndex < 0 || displayIndex >= static_cast<int>(all.size()) || !all[displayIndex]) {
        label->SetText("");
        return;
    }
    label->SetText(all[static_cast<std::size_t>(displayIndex)]->GetTimeLeftText());
}

void UIGamePrivilegeWidget::WriteGrowUpTime() {
    GrowUpMgr& growth = GrowUpMgr::Instance();
    if (Engine::Label* label = GrowUpTimeTxt())
        label->SetText(growth.IsActivityRunning() ? growth.GetTimeLeftText() : std::string());
}

// The privilege block is offset by the growth block's height, or sits at 0 when that block is
// hidden. A height of 120 puts it at y = 120.
void UIGamePrivilegeWidget::Layout() {
    float height = 0;
    if (growUpShown)
        if (Engine::UiRect* rect = GrowUpRect()) {
            rect->SetAnchorPos({0, 0});
            height = rect->Size().y;
        }
    if (privilegeShown)
        if (Engine::UiRect* rect = PrivilegeRect()) rect->SetAnchorPos({0, height});
}

void UIGamePrivilegeWidget::OpenOrShut(bool animate) {
    const bool target = growUpShown || privilegeShown;
    // The stack moves only when the first block appears or the last one goes; a change beside a
    // visible block needs just the new layout.
    if (target == stackShown) return;
    stackShown = target;
    Engine::UiRect* rect = Root();
    if (!rect) return;
    Engine::Node* node = rect->GetNode();
    // The running sequence has to end before the scale is set or tweened again, or two writers
    // would compete for the same node.
    sequence.Kill(true);
    if (!animate) {
        node->SetLocalScale(target ? Engine::Vec3{1, 1, 1} : Engine::Vec3{0, 1, 1});
        return;
    }
    using Engine::Ease;
    using Engine::Tweens;
    sequence = Tweens::Sequence(node);
    if (target) {
        sequence.Then(Tweens::ScaleX(node, OpenOvershoot, SlowStep).Ease(Ease::InSine));
        sequence.Then(Tweens::ScaleX(node, 1, QuickStep));
    } else {
        // Shutting mirrors opening, a quick step to the overshoot and then a slow one to 0. Both
        // directions end on the scales that the branch without animation sets.
        sequence.Then(Tweens::ScaleX(node, OpenOvershoot, QuickStep).Ease(Ease::InSine));
        sequence.Then(Tweens::ScaleX(node, 0, SlowStep).Ease(Ease::OutSine));
    }
}

void UIGamePrivilegeWidget::Tick() {
    const double now = Now();
    if (now - lastPrivilegeTick > TickSeconds) {
        // Comes before the rotation, so Advance sees whether the block is still shown.
        RefreshPrivileges(true);
        // The count has to exceed the limit: a RotationTicks of 5 would rotate on the sixth tick.
        if (++tickCount > RotationTicks) {
            Advance();
            tickCount = 0;
        }
        WritePrivilegeTime();
        // Set to the present time rather than moved on by one interval, so a long pause is
        // followed by one update and not a burst.
        lastPrivilegeTick = now;
    }
    if (now - lastGrowUpTick > TickSeconds) {
        WriteGrowUpTime();
        lastGrowUpTick = now;
    }
}

} // namespace Game
