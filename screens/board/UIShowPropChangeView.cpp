/*
 * Shows a signed amount beside a prop icon at a screen point, as a label that lives about a second
 * and then waits in a pool. The public calls all funnel into Show, which takes an idle label or
 * spawns one, fills it, places it and runs a single tween sequence whose last callback returns it
 * to the pool. Present first compares the point with the top bars' change anchors to choose
 * between staying in place and rising. A label has to be prepared before its first SetProp,
 * because the row layout uses the rects that Prepare stores.
 */
#include "screens/board/UIShowPropChangeView.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "engine/anim/Tween.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UITopWidget.h"

#include <fmt/format.h>

#include <string>

namespace Game {

using Engine::Vec2;

namespace {

// Climbs from the node itself to the nearest one that carries a Canvas and asks that canvas's root
// for the camera, so a nested canvas still leads to the root's. Null when no canvas is found on
// the way up.
Engine::Camera* CameraOf(const Engine::Node* node) {
    const Engine::Canvas* canvas = nullptr;
    for (const Engine::Node* n = node; n && !canvas; n = n->Parent())
        canvas = n->Get<Engine::Canvas>();
    return canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
}

} // namespace

// --- the label ---

Engine::FadeGroup* UIShowPropChangeNodeBase::MainCg() {
    // The root is fetched on first use, so the getters need no separate bind step.
    if (!root) root = GetNode();
    return UIBindings::Element(root, mainCg, ShowPropChangeNodePaths::Main);
}

Engine::Image* UIShowPropChangeNodeBase::IconImg() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, iconImg, ShowPropChangeNodePaths::Icon);
}

Engine::Label* UIShowPropChangeNodeBase::CountTmpu() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, countTmpu, ShowPropChangeNodePaths::Count);
}

void UIShowPropChangeNodeBase::OnDestroyed() {
    root.Reset();
    mainCg.Reset();
    iconImg.Reset();
    countTmpu.Reset();
}

void UIShowPropChangeNode::Prepare() {
    if (Engine::Node* node = GetNode()) rect = node->GetOrAdd<Engine::UiRect>();
    if (Engine::Image* icon = IconImg()) iconRect = icon->GetNode()->GetOrAdd<Engine::UiRect>();
    if (Engine::Label* text = CountTmpu()) textRect = text->GetNode()->GetOrAdd<Engine::UiRect>();
}

void UIShowPropChangeNode::SetProp(PropType type, int amount) {
    if (Engine::Image* icon = IconImg()) {
        // Without a resource manager the image gets sprite id -1.
        const ResMgr* res = ResMgr::Instance();
        icon->SetSpriteId(res ? res->GetSprite(PropMgr::GetPropSprite(type)) : -1);
    }
    Engine::Label* text = CountTmpu();
    if (text) text->SetText(amount > 0 ? fmt::format("+{0}", amount) : std::to_string(amount));

    Engine::UiRect* iconBox = iconRect.Get();
    Engine::UiRect* textBox = textRect.Get();
    if (text && textBox) {
        // The width first: the height is measured wrapped at the rect's width.
        textBox->SetSize({text->MeasuredWidth(), textBox->Size().y});
        textBox->SetSize({textBox->Size().x, text->MeasuredHeight()});
    }
    // Widths are taken as drawn, size times the node's own scale. A missing piece counts as 0,
    // while the gap is still counted.
    const float wi = iconBox ? iconBox->Size().x * iconBox->GetNode()->LocalScale().x : 0;
    const float wt = textBox ? textBox->Size().x * textBox->GetNode()->LocalScale().x : 0;
    // c is half the row. With an icon 40 wide and a text 60 wide, c is (40 + 5 + 60) / 2 = 52.5,
    // so the icon sits at -32.5 and the text at 22.5, and with middle pivots the row spans -52.5
    // to 52.5.
    const float c = (wi + Gap + wt) / 2;
    if (iconBox) iconBox->SetAnchorPos({wi / 2 - c, 0});
    if (textBox) textBox->SetAnchorPos({wi + Gap + wt / 2 - c, 0});
}

// --- binding ---

void UIShowPropChangeViewBase::Bind() {
    root = GetNode();
}

void UIShowPropChangeViewBase::Unbind() {
    root.Reset();
}

// --- the screen ---

void UIShowPropChangeView::OnCreate() {
    if (Engine::Node* node = GetNode()) rect = node->GetOrAdd<Engine::UiRect>();
}

Engine::Camera* UIShowPropChangeView::Camera() const {
    return CameraOf(GetNode());
}

Vec2 UIShowPropChangeView::ScreenToLocal(Vec2 screen) const {
    // Without an own rect the point falls back to the local origin.
    Vec2 local{0, 0};
    if (const Engine::UiRect* own = rect.Get()) own->ScreenToLocal(screen, Camera(), local);
    return local;
}

UIShowPropChangeNode* UIShowPropChangeView::TakeNode() {
    // A queued reference may have lost its label in the meantime. Such entries are dropped until a
    // live one turns up or the queue is empty, and only then is a new label spawned.
    while (!idleNodes.empty()) {
        Engine::Ref<UIShowPropChangeNode> node = idleNodes.front();
        idleNodes.pop_front();
        if (UIShowPropChangeNode* label = node.Get()) {
            label->GetNode()->SetActive(true);
            return label;
        }
    }
    ResMgr* res = ResMgr::Instance();
    Engine::Node* parent = rect ? rect->GetNode() : nullptr;
    Engine::Node* node = res && parent ? res->Spawn(PrefabName::UI_SHOW_PROP_CHANGE_NODE, parent) : nullptr;
    UIShowPropChangeNode* label = node ? node->GetOrAdd<UIShowPropChangeNode>() : nullptr;
    // Only a fresh label is prepared; a reused one still has its rects.
    if (label) label->Prepare();
    return label;
}

void UIShowPropChangeView::RecycleNode(UIShowPropChangeNode* node) {
    if (!node || !node->GetNode()) return;
    node->GetNode()->SetActive(false);
    idleNodes.emplace_back(node);
}

UIShowPropChangeNode* UIShowPropChangeView::Show(Vec2 screenPos, PropType type, int amount, bool rise) {
    UIShowPropChangeNode* label = TakeNode();
    Engine::UiRect* box = label ? label->Rect() : nullptr;
    if (!box) {
        Log::Error("UIShowPropChangeView.Show failed, no label");
        return nullptr;
    }
    label->SetProp(type, amount);
    Engine::Node* node = box->GetNode();
    // Position, scale and alpha are all set again because a reused label comes back as its last
    // run left it: grown, faded out and perhaps raised.
    box->SetAnchorPos(ScreenToLocal(screenPos));
    node->SetLocalScale(0);
    Engine::FadeGroup* group = label->MainCg();
    if (group) group->SetAlpha(1);

    ++showing;
    // The sequence runs under the view's life token: its final callback uses this and must not run
    // after the view is gone.
    Engine::Tween seq = Engine::Tweens::Sequence(Life().Token());
    seq.At(0, Engine::Tweens::Scale(node, 1, GrowSeconds).Ease(Engine::Ease::OutCubic));
    if (rise) seq.At(0, Engine::UiTweens::AnchorMoveY(box, Rise, RiseSeconds).ByOffset().Ease(Engine::Ease::OutCubic));
    // Growth takes 0 to 0.8 s, the optional rise 0 to 0.4 s and the fade 0.8 to 1.0 s, so the
    // amount stays opaque until it has its full size.
    if (group) seq.At(GrowSeconds, Engine::UiTweens::Fade(group, 0, FadeSeconds));
    // The callback holds a reference instead of the raw pointer. If the label is destroyed during
    // the sequence, Get gives null and RecycleNode ignores it.
    Engine::Ref<UIShowPropChangeNode> ref(label);
    seq.Call([this, ref] {
        if (showing > 0) --showing;
        RecycleNode(ref.Get());
    });
    return label;
}

UIShowPropChangeNode* UIShowPropChangeView::ShowAtCounter(Vec2 screenPos, PropType type, int amount) {
    return Show(screenPos, type, amount, false);
}

UIShowPropChangeNode* UIShowPropChangeView::ShowAtPoint(Vec2 screenPos, PropType type, int amount) {
    return Show(screenPos, type, amount, true);
}

UIShowPropChangeNode* UIShowPropChangeView::Present(Vec2 screenPos, PropType type, int amount) {
    // At a counter when the point is the change anchor of the board or the map screen's top bar, where
    // GameUtil::ShowPropChangeAtTop takes it from.
    const GameUtil::Hooks& hooks = GameUtil::GetHooks();
    bool atCounter = false;
    // The first screen whose anchor matches ends the search; without the hook no screen is asked
    // and the label rises.
    for (const UIId screen : {UIId::Game, UIId::Main}) {
        if (atCounter || !hooks.topWidgetOf) break;
        UITopWidget* bar = nullptr;
        Engine::UiRect* anchor = nullptr;
        Engine::SafeCall("UIShowPropChangeView.topWidgetOf", [&] { bar = hooks.topWidgetOf(screen); });
        // The anchor stays null when the screen has no bar, so the test below relies on
        // ScreenPointOf returning false for a null rect.
        if (bar) anchor = bar->GetChangeAnchor(type);
        Vec2 point;
        atCounter = GameUtil::ScreenPointOf(anchor, point) && Vec2::Distance(point, screenPos) <= AnchorTolerance;
    }
    return Show(screenPos, type, amount, !atCounter);
}

} // namespace Game
