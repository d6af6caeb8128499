/*
 * Runs one guide step at a time: it veils the screen, points at a place with an arrow or a hand,
 * shows a text box or a dialogue, and ends when the player does what the step asks. The controller
 * hands a GuideParam to SetParam, which first undoes the previous step, then sets up the new one
 * by its kind; the open animation grows the text, and OnTick handles delayed closes and soft
 * steps. Positions are converted from screen points into the local space of the root rect. What a
 * step changes outside the screen (a lifted element, the board and map locks) is recorded in the
 * view, so that PutBack and ReleaseLocks can undo it.
 */
#include "ui/UIGuideView.h"

#include "core/Log.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "ui/UICommonDialogWidget.h"
#include "ui/UICommonTransparentMask.h"
#include "ui/UIGuideWidgets.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Game {

namespace {

// The target path is listed three times because one node has to carry all three components: the
// canvas sorts it, the image gives it an area and the listener takes the tap.
constexpr std::array kBindings = {
    UIBinding{GuidePaths::Hole, "Image"},
    UIBinding{GuidePaths::Veil, "UICommonTransparentMask"},
    UIBinding{GuidePaths::Show, ""},
    UIBinding{GuidePaths::Block, "Image"},
    UIBinding{GuidePaths::DialogPos, ""},
    UIBinding{GuidePaths::Target, "Canvas"},
    UIBinding{GuidePaths::Target, "Image"},
    UIBinding{GuidePaths::Target, "ZEventListener"},
};

// Has static storage, so the span that BoundTemplates returns over it stays valid.
const std::array kTemplates = {UIBoundTemplate{"UI_GUIDE", kBindings}};

// Makes the template's node under the given parent and gives the whole subtree the parent's layer.
// Without a parent nothing is made and the result is null, so callers test it before use.
Engine::Node* Spawn(std::string_view templateName, Engine::Node* under) {
    if (!under) return nullptr;
    Engine::Node* made = Engine::Ctx().templates->Spawn(templateName, under);
    made->SetLayerRecursive(under->Layer());
    return made;
}

// Gives the node a canvas that sorts by its own layer and order instead of following the canvas
// above it, so it can stand above the veil whatever its place in the tree.
void SortOwn(Engine::Node* node, int layer, int order) {
    Engine::Canvas* canvas = node->GetOrAdd<Engine::Canvas>();
    canvas->SetOwnSorting(true);
    canvas->SetSortLayer(layer);
    canvas->SetSortOrder(order);
}

// One lock of the board's touch input for as long as it lives (the open animation's).
class BoardLockScope {
public:
    // The hook is copied, so the destructor releases through the same function that took the lock
    // even if the view's hooks are replaced meanwhile. This lock does not touch the view's
    // boardLocked flag.
    explicit BoardLockScope(const UIGuideView::Hooks& hooks) : unlock(hooks.lockBoardTouch) {
        if (unlock) Engine::SafeCall("UIGuideView.lockBoardTouch", unlock, true);
    }
    ~BoardLockScope() {
        if (unlock) Engine::SafeCall("UIGuideView.lockBoardTouch", unlock, false);
    }
    // Not copyable: a second copy would release the same lock twice.
    BoardLockScope(const BoardLockScope&) = delete;
    BoardLockScope& operator=(const BoardLockScope&) = delete;

private:
    std::function<void(bool)> unlock;
};

} // namespace

// --- binding ---

std::span<const UIBoundTemplate> UIGuideViewBinding::BoundTemplates() {
    return kTemplates;
}

void UIGuideViewBinding::Bind() {
    rootRect = GetNode()->GetOrAdd<Engine::UiRect>();
}

// Drops only the cached elements of the layout; they are looked up again on the next access. The
// spawned widgets belong to the derived view and are not reset here.
void UIGuideViewBinding::Unbind() {
    rootRect.Reset();
    hole.Reset();
    show.Reset();
    dialogPos.Reset();
    target.Reset();
    veil.Reset();
    block.Reset();
}

Engine::UiRect* UIGuideViewBinding::HoleRect() {
    return UIBindings::Element(GetNode(), hole, GuidePaths::Hole);
}
UICommonTransparentMask* UIGuideViewBinding::Veil() {
    return UIBindings::Element(GetNode(), veil, GuidePaths::Veil);
}
Engine::UiRect* UIGuideViewBinding::ShowRect() {
    return UIBindings::Element(GetNode(), show, GuidePaths::Show);
}
Engine::Node* UIGuideViewBinding::BlockNode() {
    if (!block) block = UIBindings::Find(GetNode(), GuidePaths::Block);
    return block.Get();
}
Engine::UiRect* UIGuideViewBinding::DialogPos() {
    return UIBindings::Element(GetNode(), dialogPos, GuidePaths::DialogPos);
}
Engine::UiRect* UIGuideViewBinding::TargetRect() {
    return UIBindings::Element(GetNode(), target, GuidePaths::Target);
}

// --- the screen ---

void UIGuideView::Bind() {
    UIGuideViewBinding::Bind();
    Engine::Node* root = GetNode();
    // The spawned parts sort relative to the screen's own canvas; without one, layer and order
    // start from 0.
    Engine::Canvas* canvas = GetCanvas();
    const int layer = canvas ? canvas->SortLayer() : 0;
    const int order = canvas ? canvas->SortOrder() : 0;

    // Each widget is made only while its reference is empty, so binding again does not spawn a
    // second one.
    if (!textBox) {
        if (Engine::Node* made = Spawn(UIGuideTextWidget::Template, root)) {
            textBox = made->GetOrAdd<UIGuideTextWidget>();
            textBox->Init();
            SortOwn(made, layer, order + PointerOrderAbove);
            made->SetActive(false);
        }
    }
    if (!hand) {
        if (Engine::Node* made = Spawn(UIGuideHand::Template, root)) {
            hand = made->GetOrAdd<UIGuideHand>();
            hand->Init();
            hand->SetSorting(layer, order);
            made->SetActive(false);
        }
    }
    if (!arrow) {
        if (Engine::Node* made = Spawn(UIGuideArrow::Template, root)) {
            arrow = made->GetOrAdd<UIGuideArrow>();
            arrow->Init();
            SortOwn(made, layer, order + PointerOrderAbove);
            made->SetActive(false);
        }
    }
    if (!dialog) {
        Engine::UiRect* area = DialogPos();
        // If the dialogue area is missing, Spawn gets a null parent and returns null, so area is
        // not dereferenced inside the block.
        if (Engine::Node* made = Spawn(UICommonDialogWidget::Template, area ? area->GetNode() : nullptr)) {
            dialog = made->GetOrAdd<UICommonDialogWidget>();
            UIViewRoot* viewRoot = UIViewRoot::Instance();
            dialog->InitDialog(viewRoot ? viewRoot->SafeTopInset() : 0, viewRoot ? viewRoot->SafeBottomInset() : 0);
            if (Engine::UiRect* rect = made->Get<Engine::UiRect>()) rect->SetSize(area->Size());
            made->SetActive(false);
        }
    }
    if (Engine::UiRect* tap = TargetRect()) {
        SortOwn(tap->GetNode(), layer, order + TargetOrderAbove);
        tap->GetNode()->SetActive(false);
    }
}

// Sets the texts again in place, without restarting the step: the position, the handlers and the
// dialogue's progress stay as they are.
void UIGuideView::RefreshTexts() {
    if (UICommonDialogWidget* box = dialog.Get()) box->LocaliseSkip();
    if (UIGuideTextWidget* box = textBox.Get()) {
        box->LocaliseOk();
        if (!param.text.empty())
            if (Engine::Label* label = box->Text()) label->SetText(UIGuideTextWidget::TextOf(param.text));
    }
}

// Drops z and converts into the root rect's space, in which the hole, the pointers and the tap
// area are placed. Gives the origin when there is no root or the conversion fails.
Engine::Vec2 UIGuideView::ScreenToLocal(Engine::Vec3 point) const {
    Engine::Vec2 local;
    const Engine::UiRect* root = rootRect.Get();
    if (!root || !root->ScreenToLocal({point.x, point.y}, local)) return {0, 0};
    return local;
}

// Takes two opposite corners of the element through screen space into the root's space, so it
// works for an element under any other canvas. The size is made absolute because a flipped element
// swaps its corners.
UIGuideView::Placement UIGuideView::PlaceOf(const Engine::UiRect* element) const {
    if (!element) return {};
    const Engine::Rect r = element->LocalRect();
    const Engine::Vec2 a = element->LocalToScreen(r.Min());
    const Engine::Vec2 b = element->LocalToScreen(r.Max());
    const Engine::Vec2 la = ScreenToLocal({a.x, a.y, 0});
    const Engine::Vec2 lb = ScreenToLocal({b.x, b.y, 0});
    return {(la + lb) * 0.5f, {std::fabs(lb.x - la.x), std::fabs(lb.y - la.y)}};
}

// Example: corners that convert to (10, 40) and (110, -20) give the centre (60, 10) and the size
// 100 by 60.
UIGuideView::Placement UIGuideView::AreaOfParam() const {
    const Engine::Vec2 a = ScreenToLocal(param.areaTopLeft);
    const Engine::Vec2 b = ScreenToLocal(param.areaBottomRight);
    // A record with its corners the wrong way round still gives the area between them.
    return {(a + b) * 0.5f, {std::fabs(b.x - a.x), std::fabs(a.y - b.y)}};
}

// Keeps the hole's rect and the mask's opening in step. When not shown, the rect is still placed
// but hidden, and the mask gets an opening of zero size, which also clears the one left by the
// previous step.
void UIGuideView::PlaceHole(const Placement& area, bool shown) {
    if (Engine::UiRect* rect = HoleRect()) {
        rect->SetAnchorPos(area.center);
        rect->SetSize(area.size);
        rect->GetNode()->SetActive(shown);
    }
    if (UICommonTransparentMask* mask = Veil()) {
        // The mask is given the root rect before the hole, since the hole's centre and size are in
        // that rect's space.
        mask->Init(rootRect.Get());
        mask->SetHole(shown ? area.center : Engine::Vec2{0, 0}, shown ? area.size : Engine::Vec2{0, 0});
    }
}

// Safe to repeat while the screen is open: everything the last step left behind is undone or
// hidden before the new record takes effect.
void UIGuideView::SetParam(const GuideParam& value) {
    // Must come before anything that can lift again: there is a single liftedFrom record, and a
    // new lift would overwrite the place the old element has to return to.
    PutBack();
    ReleaseLocks();
    closePending = false;
    // Only the step methods below set it. Left over from the last step, it would make
    // KeepTextClear move the text away from an area that is no longer pointed at.
    pointed.reset();
    param = value;
    if (UIGuideHand* h = hand.Get()) {
        h->StopAnim();
        h->GetNode()->SetActive(false);
    }
    UIBindings::SetShown(arrow.Get(), false);
    if (Engine::UiRect* tap = TargetRect()) {
        tap->GetNode()->SetActive(false);
        // The tap area is shared by interface and building steps, so the old handler is cleared;
        // an interface step with an OK button sets none and relies on this.
        if (ZEventListener* listener = ZEventListener::Get(tap->GetNode())) listener->OnClick = nullptr;
    }
    UIBindings::SetShown(BlockNode(), !param.soft);
    if (UICommonTransparentMask* mask = Veil()) mask->SetAlpha(param.soft ? 0 : VeilAlpha);

    // Interface steps get no hole, because they lift their element above the veil instead; soft
    // steps have no veil to cut.
    PlaceHole(AreaOfParam(), param.kind != GuideKind::UI && !param.soft);

    if (UICommonDialogWidget* box = dialog.Get()) {
        const bool talks = param.dialogId > 0;
        box->GetNode()->SetActive(talks);
        if (talks) {
            const auto* lines = ConfigMgr::Instance().GetDialogs(param.dialogId);
            if (!lines || lines->empty()) Log::Warn("UIGuideView.SetParam: no dialogue lines of group {0}", param.dialogId);
            box->ShowDialog(lines, [this] { OnDialogueDone(); });
        }
    }

    // The board reads the pointer itself, past the veil: only a board step leaves it to the player.
    const bool boardStep = param.kind == GuideKind::EntityMerge || param.kind == GuideKind::EntityTouch;
    // Board steps need the board to answer the player, and soft steps block nothing, so neither
    // takes the lock.
    if (!param.soft && !boardStep) LockBoard(true);
    switch (param.kind) {
    case GuideKind::EntityMerge:
    case GuideKind::EntityTouch:
        HandStep();
        break;
    case GuideKind::Building:
        BuildingStep();
        break;
    case GuideKind::UI:
        InterfaceStep();
        break;
    default:
        break;
    }
    // Runs after the step methods, because keeping the text clear needs the area they have just
    // stored in pointed.
    ShowText();
}

// Shows the box only when the record has a text key. The OK handler stays empty unless the record
// asks for the button.
void UIGuideView::ShowText() {
    UIGuideTextWidget* box = textBox.Get();
    if (!box) return;
    const bool shown = !param.text.empty();
    box->GetNode()->SetActive(shown);
    if (!shown) return;
    std::function<void()> onOk;
    if (param.okButton) onOk = [this] { OnTextOk(); };
    box->Show(param.text, param.textPosY, std::move(onOk));
    box->LocaliseOk();
    KeepTextClear();
    // The open animation grows it.
    box->GetNode()->SetLocalScale(0);
}

// Moves the text box vertically when it would cover the pointed area widened by PointerReach on
// both sides; a box already clear of it keeps its configured height. Horizontal overlap is not
// considered. Without a pointed area, as in a pure dialogue step, it does nothing.
void UIGuideView::KeepTextClear() {
    UIGuideTextWidget* box = textBox.Get();
    Engine::UiRect* rect = box ? box->Root() : nullptr;
    const Engine::UiRect* root = rootRect.Get();
    if (!pointed || !rect || !root) return;
    const float h = rect->Size().y;
    const float below = pointed->center.y - pointed->size.y / 2 - PointerReach;
    const float above = pointed->center.y + pointed->size.y / 2 + PointerReach;
    float y = rect->AnchorPos().y;
    if (y + h / 2 <= below || y - h / 2 >= above) return;
    // To the side of the area the box was meant for, or the other one when that leaves the screen.
    const float half = root->Size().y / 2;
    // Example with a reach of 50: an area centred at 100 and 80 high blocks 10 to 190. A box 200
    // high at 120 overlaps it and goes to 290. If half the screen is 350, its top at 390 is
    // outside, so it goes to -90, below the area. When neither side fits, the last test leaves it
    // above.
    y = y >= pointed->center.y ? above + h / 2 : below - h / 2;
    if (y + h / 2 > half) y = below - h / 2;
    if (y - h / 2 < -half) y = above + h / 2;
    rect->SetAnchorPosY(y);
}

// Points the arrow at the element, lays the invisible tap area over it and, unless the step is
// soft, lifts the element above the veil. The tap area takes the press and OnTargetTap passes it
// on to the element.
void UIGuideView::InterfaceStep() {
    Engine::UiRect* target = param.target.Get();
    if (!target) {
        Log::Warn("UIGuideView.SetParam: an interface step without its element");
        return;
    }
    UIGuideArrow* pointer = arrow.Get();
    UIBindings::SetShown(pointer, true);

    // Measured before the lift; Lift keeps the element where it was on the screen, so the arrow
    // and the tap area still match it afterwards.
    const Placement area = PlaceOf(target);
    pointed = area;
    Engine::UiRect* tap = TargetRect();
    if (tap) {
        tap->SetAnchorPos(area.center);
        tap->SetSize(area.size);
        tap->GetNode()->SetActive(!param.soft);
        if (ZEventListener* listener = ZEventListener::Get(tap->GetNode())) {
            // With an OK button a tap on the element does nothing: only OK ends the step.
            if (!param.okButton) listener->OnClick = [this] { OnTargetTap(); };
        }
    }
    if (pointer) {
        pointer->SetTarget(area.size, param.arrowDir);
        if (Engine::UiRect* rect = pointer->Root()) rect->SetAnchorPos(area.center);
    }

    // The lifted element may be a larger part around the one to press, while the arrow and the tap
    // area keep to target.
    Engine::UiRect* shown = param.liftTarget ? param.liftTarget.Get() : target;
    if (!param.soft) Lift(shown, ShowRect());
    // The hole stays hidden for this kind; it marks the lifted element all the same.
    if (Engine::UiRect* rect = HoleRect()) {
        const Placement over = PlaceOf(shown);
        rect->SetAnchorPos(over.center);
        rect->SetSize(over.size);
    }
}

// Serves both board steps: a touch plays a tap at handFrom, a merge plays a drag from handFrom to
// handTo. The tap area stays hidden, since the player acts on the board itself.
void UIGuideView::HandStep() {
    UIGuideHand* pointer = hand.Get();
    if (!pointer) return;
    pointer->GetNode()->SetActive(true);
    // Goes under the root rect, not under the show rect that interface steps use.
    if (!param.soft && param.target) Lift(param.target.Get(), rootRect.Get());
    const Engine::Vec2 from = ScreenToLocal(param.handFrom);
    pointed = AreaOfParam();
    if (param.kind == GuideKind::EntityTouch) {
        pointer->PlayTap(from);
    } else {
        pointer->PlayDrag(from, ScreenToLocal(param.handTo));
    }
}

// Works like an interface step, but the place comes from the record's corners, as a building has
// no element to lift. The map input is locked too, so that the map cannot move away from under the
// arrow.
void UIGuideView::BuildingStep() {
    UIGuideArrow* pointer = arrow.Get();
    UIBindings::SetShown(pointer, true);
    if (!param.soft) LockMap(true);
    const Placement area = AreaOfParam();
    pointed = area;
    if (pointer) {
        pointer->SetTarget(area.size, param.arrowDir);
        if (Engine::UiRect* rect = pointer->Root()) rect->SetAnchorPos(area.center);
    }
    if (Engine::UiRect* tap = TargetRect()) {
        tap->SetAnchorPos(area.center);
        tap->SetSize(area.size);
        tap->GetNode()->SetActive(!param.soft);
        if (ZEventListener* listener = ZEventListener::Get(tap->GetNode()))
            listener->OnClick = [this] { OnBuildingTap(); };
    }
}

// The target is read from param at the moment of the tap; if it has gone by then, the step just
// closes.
void UIGuideView::OnTargetTap() {
    CompleteOnTarget(param.target.Get(), !param.soft);
}

// Opens the building's information directly instead of passing the tap on to the map, whose input
// is locked during the step.
void UIGuideView::OnBuildingTap() {
    UIMgr::Instance().Open(UIId::BuildingInfo, Args(param.buildingId));
    CloseSelf();
    if (!param.soft) {
        LockBoard(false);
        LockMap(false);
    }
}

void UIGuideView::OnTextOk() {
    UISound::PlayClick();
    CompleteOnTarget(param.target.Get(), !param.soft);
}

// For the other kinds only the dialogue box goes away and the step carries on with its pointer and
// text.
void UIGuideView::OnDialogueDone() {
    UIBindings::SetShown(dialog.Get(), false);
    // Closed on the next frame: the dialogue may end while the screen is still opening.
    if (param.kind == GuideKind::Dialog) closePending = true;
}

// Closes the guide first and presses the element afterwards, so that whatever the press opens or
// starts does not meet the guide's veil and locks. A null element only closes the guide.
void UIGuideView::CompleteOnTarget(Engine::UiRect* element, bool unlock) {
    Engine::Node* node = element ? element->GetNode() : nullptr;
    ZEventListener* listener = node ? node->Get<ZEventListener>() : nullptr;
    Engine::Button* button = node ? node->Get<Engine::Button>() : nullptr;
    // Kept as references, because closing can destroy the element; they are read again after the
    // close, and a component that has gone is skipped.
    Engine::Ref<ZEventListener> keptListener(listener);
    Engine::Ref<Engine::Button> keptButton(button);
    CloseSelf();
    // Does nothing if hiding the screen has already released the lock, since LockBoard compares
    // with its flag.
    if (unlock) LockBoard(false);
    // The tap reaches the element as if the player had pressed it: its listener's click, else its button's.
    if (ZEventListener* l = keptListener.Get(); l && l->OnClick) {
        // Calls a copy, so the handler may replace or clear OnClick, or destroy its listener,
        // while it runs.
        std::function<void()> click = l->OnClick;
        Engine::SafeCall("UIGuideView.CompleteOnTarget", click);
    } else if (Engine::Button* b = keptButton.Get(); b && b->IsInteractable()) {
        b->onTap.Emit();
    }
}

void UIGuideView::CloseSelf() {
    UIMgr::Instance().Close(UIId::Guide);
}

// Closes at once when the screen is fully open; otherwise the flag stays set and OnTick closes it
// once the opening is over.
void UIGuideView::CloseWhenReady() {
    closePending = true;
    if (!Opening()) CloseSelf();
}

// The controller's busy flag stands for a running open animation. With no controller the answer is
// false, so a close is not held back.
bool UIGuideView::Opening() {
    const UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Guide);
    return ctrl && ctrl->isBusy;
}

// Moves an element of another screen under this one without a visible jump, after recording all
// that PutBack needs. Nothing happens for an element without a parent, or for one that contains
// the new parent, which would make the tree a loop.
void UIGuideView::Lift(Engine::UiRect* element, Engine::UiRect* under) {
    if (!element || !under || element == under) return;
    Engine::Node* node = element->GetNode();
    Engine::Node* from = node->Parent();
    if (!from || node->IsAncestorOf(under->GetNode())) return;
    liftedFrom.parent = from;
    liftedFrom.index = node->ChildIndex();
    liftedFrom.layer = node->Layer();
    liftedFrom.anchorMin = element->AnchorMin();
    liftedFrom.anchorMax = element->AnchorMax();
    liftedFrom.pivot = element->Pivot();
    liftedFrom.anchorPos = element->AnchorPos();
    liftedFrom.sizeOffset = element->SizeOffset();
    liftedFrom.localPosition = node->LocalPosition();
    liftedFrom.localEuler = node->LocalEuler();
    liftedFrom.localScale = node->LocalScale();

    const Engine::Vec3 world = node->WorldPosition();
    // Read before the anchors change: with stretched anchors the size depends on the parent, and
    // it has to be fixed at its present value.
    const Engine::Vec2 size = element->Size();
    node->SetParent(under->GetNode(), true);
    node->SetLayerRecursive(under->GetNode()->Layer());
    // Fixed anchors at the parent's centre, then the rect moved so that it stays where it was on the screen.
    element->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    element->SetSizeOffset(size);
    // Changing anchors and size can shift the node, so the difference is added to the anchored
    // position. Example: wanted (120, 40), now (100, 50), so the position changes by (20, -10).
    const Engine::Vec3 want = under->GetNode()->WorldToLocal(world);
    const Engine::Vec3 now = node->LocalPosition();
    element->SetAnchorPos(element->AnchorPos() + Engine::Vec2{want.x - now.x, want.y - now.y});
    // Parts that sort on their own (a button with its own canvas) sort just above the veil meanwhile, in their
    // own order.
    liftedFrom.canvases.clear();
    // Collected before the loop below changes them, so the list holds the original layers and
    // orders for PutBack.
    CollectCanvases(node, liftedFrom.canvases);
    const Engine::Canvas* screen = GetCanvas();
    // The first canvas sets the starting value; starting from 0 would make the lowest order 0 for
    // a set of positive ones.
    int lowest = 0;
    for (std::size_t i = 0; i < liftedFrom.canvases.size(); ++i)
        lowest = i == 0 ? liftedFrom.canvases[i].order : std::min(lowest, liftedFrom.canvases[i].order);
    for (const LiftedCanvas& own : liftedFrom.canvases) {
        own.canvas->SetSortLayer(screen ? screen->SortLayer() : own.layer);
        // Example: with the screen at 100, canvases of orders 5 and 8 get 101 and 104, so their
        // distance is kept.
        own.canvas->SetSortOrder((screen ? screen->SortOrder() : 0) + 1 + (own.order - lowest));
    }
    lifted = element;
}

// Walks the node and its whole subtree. Canvases without their own sorting are left out, as they
// follow the one above them and need no change.
void UIGuideView::CollectCanvases(Engine::Node* node, std::vector<LiftedCanvas>& out) {
    if (!node) return;
    if (Engine::Canvas* canvas = node->Get<Engine::Canvas>(); canvas && canvas->OwnSorting())
        out.push_back({canvas, canvas->SortLayer(), canvas->SortOrder()});
    for (int i = 0; i < node->ChildCount(); ++i)
        CollectCanvases(node->Child(i), out);
}

// Returns the lifted element to its parent, sibling place, layer, transform and sorting. The
// reference is cleared first, so a second call does nothing, and an element destroyed meanwhile is
// simply forgotten.
void UIGuideView::PutBack() {
    Engine::UiRect* element = lifted.Get();
    lifted.Reset();
    if (!element) return;
    Engine::Node* node = element->GetNode();
    Engine::Node* parent = liftedFrom.parent.Get();
    liftedFrom.parent.Reset();
    if (!parent) {
        // Its screen has gone meanwhile: the element goes with it.
        Log::Warn("UIGuideView.PutBack: the parent of {0} has gone; it is destroyed", node->Name());
        liftedFrom.canvases.clear();
        // Left alone, it would stay under the guide screen, which it does not belong to.
        node->Destroy();
        return;
    }
    node->SetParent(parent, false);
    node->SetChildIndex(liftedFrom.index);
    node->SetLayerRecursive(liftedFrom.layer);
    node->SetLocalEuler(liftedFrom.localEuler);
    node->SetLocalScale(liftedFrom.localScale);
    node->SetLocalPosition(liftedFrom.localPosition);
    element->SetAnchors(liftedFrom.anchorMin, liftedFrom.anchorMax);
    element->SetPivot(liftedFrom.pivot);
    element->SetSizeOffset(liftedFrom.sizeOffset);
    // Set after the anchors, pivot and size, because the anchored position is measured from them.
    element->SetAnchorPos(liftedFrom.anchorPos);
    element->Refresh();
    for (const LiftedCanvas& own : liftedFrom.canvases) {
        // A canvas may have been destroyed while the element was lifted, so each reference is
        // tested.
        if (Engine::Canvas* canvas = own.canvas.Get()) {
            canvas->SetSortLayer(own.layer);
            canvas->SetSortOrder(own.order);
        }
    }
    liftedFrom.canvases.clear();
}

// The flag lets the hook run only on a change, so each lock is matched by one release however many
// paths ask for it. It changes even when no hook is set.
void UIGuideView::LockBoard(bool lock) {
    if (boardLocked == lock) return;
    boardLocked = lock;
    if (hooks.lockBoardTouch) Engine::SafeCall("UIGuideView.lockBoardTouch", hooks.lockBoardTouch, lock);
}

void UIGuideView::LockMap(bool lock) {
    if (mapLocked == lock) return;
    mapLocked = lock;
    if (hooks.lockMapInput) Engine::SafeCall("UIGuideView.lockMapInput", hooks.lockMapInput, lock);
}

void UIGuideView::ReleaseLocks() {
    LockBoard(false);
    LockMap(false);
}

// Grows the text box from the zero scale ShowText gave it, and ends at once when there is no text.
Engine::Routine UIGuideView::PlayOpenAnim() {
    // Lives in the coroutine's frame, so the board stays locked across the wait and is released
    // when the routine ends, including by the early return or by being destroyed.
    BoardLockScope hold(hooks);
    if (UICommonTransparentMask* mask = Veil()) mask->SetAlpha(param.soft ? 0 : VeilAlpha);
    UIGuideTextWidget* box = textBox.Get();
    if (param.text.empty() || !box) co_return;
    textGrow = Engine::Tweens::Scale(box->GetNode(), 1.0f, TextGrowSeconds);
    co_await Engine::WaitTween(textGrow);
}

// Undoes the step's outside effects when the screen is hidden, whichever way it was closed.
void UIGuideView::OnHide() {
    // Finishes the growth at once, so a tween does not go on running on a hidden box.
    textGrow.Complete();
    // Soft steps do not lift anything, so there is nothing to return.
    if (!param.soft) PutBack();
    if (UIGuideHand* h = hand.Get()) {
        h->StopAnim();
        h->GetNode()->SetActive(false);
    }
    UIBindings::SetShown(arrow.Get(), false);
    ReleaseLocks();
    closePending = false;
}

// A pending close comes first and waits until the screen has finished opening. Otherwise only soft
// steps act here, by watching the pointer.
void UIGuideView::OnTick() {
    if (closePending) {
        if (!Opening()) CloseSelf();
        return;
    }
    if (!param.soft || !Engine::HasContext() || !Engine::Ctx().input) return;
    const Engine::Input& input = *Engine::Ctx().input;
    // Held counts as well, so a press that began before this tick also closes the screen.
    if (input.PointerPressed() || input.PointerHeld()) CloseSelf();
}

// --- controller ---

void UIGuideCtrl::OnOpen(const EventArgs& args) {
    UIGuideView* v = GetView();
    if (!v) return;
    const GuideParam* given = args.empty() ? nullptr : args[0].TryGet<GuideParam>();
    if (!args.empty() && !given) Log::Warn("UIGuideCtrl.OnOpen: the first argument is not a GuideParam");
    v->SetParam(given ? *given : GuideParam{});
}

} // namespace Game
