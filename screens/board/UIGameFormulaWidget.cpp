/*
 * Fills a bubble with one node per needed ingredient unit and places it beside a board item. Init
 * must run first: it reads the sizes of the node and plus-sign templates, which the layout depends
 * on. Show then copies the fed units into pooled counters, matches them against the formula, grows
 * the lists of nodes and plus signs to the length needed and hands the sizes to ComputeLayout,
 * which is pure arithmetic and touches no scene object. The result stays in layout and is written
 * to the rectangles in the same call.
 */
#include "screens/board/UIGameFormulaWidget.h"

#include "core/Log.h"
#include "core/ObjectPool.h"
#include "core/UIId.h"
#include "core/Variant.h"
#include "engine/anim/Ease.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include <algorithm>

namespace Game {

namespace {

constexpr std::string_view NodeTemplate = "UI_GAME_FORMULA_NODE_WIDGET";
constexpr std::string_view PlusTemplate = "UI_GAME_FORMULA_ADD_NODE";

// Sets root on the first call, so an accessor works whether or not Init has run before it.
template <class T>
T* Bound(Engine::Ref<Engine::Node>& root, Engine::Component* self, Engine::Ref<T>& slot, std::string_view path) {
    if (!root) root = self->GetNode();
    return UIBindings::Element(root, slot, path);
}

Engine::Node* BoundNode(Engine::Ref<Engine::Node>& root, Engine::Component* self, Engine::Ref<Engine::Node>& slot,
                        std::string_view path) {
    if (!root) root = self->GetNode();
    if (Engine::Node* cached = slot.Get()) return cached;
    slot = UIBindings::Find(root.Get(), path);
    return slot.Get();
}

// The rectangle of the component's own node, added when the node has none. Null when there is no
// node.
Engine::UiRect* OwnRect(Engine::Ref<Engine::Node>& root, Engine::Component* self, Engine::Ref<Engine::UiRect>& slot) {
    if (!root) root = self->GetNode();
    if (Engine::UiRect* cached = slot.Get()) return cached;
    if (Engine::Node* node = root.Get()) slot = node->GetOrAdd<Engine::UiRect>();
    return slot.Get();
}

// A hidden rectangle keeps its last position, so the caller may pass any point with shown false. A
// null rectangle is skipped.
void Place(Engine::UiRect* rect, Engine::Vec2 at, bool shown) {
    if (!rect) return;
    if (shown) rect->SetAnchorPos(at);
    UIBindings::SetShown(rect->GetNode(), shown);
}

} // namespace

// --- binding ---

Engine::UiRect* UIGameFormulaNodeWidgetBase::Rect() {
    return OwnRect(root, this, rect);
}
Engine::Node* UIGameFormulaNodeWidgetBase::CompleteBgGo() {
    return BoundNode(root, this, completeBgGo, FormulaNodePaths::CompleteBg);
}
Engine::Node* UIGameFormulaNodeWidgetBase::UncompleteBgGo() {
    return BoundNode(root, this, uncompleteBgGo, FormulaNodePaths::UncompleteBg);
}
Engine::Image* UIGameFormulaNodeWidgetBase::EntityImg() {
    return Bound(root, this, entityImg, FormulaNodePaths::Entity);
}
Engine::Image* UIGameFormulaNodeWidgetBase::EntityDisableImg() {
    return Bound(root, this, entityDisableImg, FormulaNodePaths::EntityDisable);
}

Engine::UiRect* UIGameFormulaWidgetBase::Rect() {
    return OwnRect(root, this, rect);
}
Engine::UiRect* UIGameFormulaWidgetBase::BubbleRect() {
    return Bound(root, this, bubbleRect, FormulaPaths::Bubble);
}
Engine::UiRect* UIGameFormulaWidgetBase::BubbleContentRect() {
    return Bound(root, this, bubbleContentRect, FormulaPaths::BubbleContent);
}
Engine::Node* UIGameFormulaWidgetBase::ArrowDownGo() {
    return BoundNode(root, this, arrowDownGo, FormulaPaths::ArrowDown);
}
Engine::Node* UIGameFormulaWidgetBase::ArrowUpGo() {
    return BoundNode(root, this, arrowUpGo, FormulaPaths::ArrowUp);
}

// --- one node ---

void UIGameFormulaNodeWidget::Init() {
    Rect();
    Engine::Node* own = GetNode();
    if (!own) return;
    Engine::Button* button = own->GetOrAdd<Engine::Button>();
    // The handler reads itemId and itemLevel at the moment of the tap, so a node connected once
    // opens whatever item the latest SetItem gave it.
    tapSub = UIBindings::OnTap(button, Life().Token(), [this] {
        UISound::PlayClick();
        UIMgr::Instance().Open(UIId::EntityInfo, Args(itemId, itemLevel));
    });
}

void UIGameFormulaNodeWidget::SetItem(int id, int level) {
    itemId = id;
    itemLevel = level;
}

// Both pictures get the sprite whatever the state, and visibility picks one pair of background and
// picture. All four are switched on every call, because a node is reused for other units by later
// formulas.
void UIGameFormulaNodeWidget::SetUnit(int sprite, bool isFed) {
    fed = isFed;
    UIGameOrderEntityWidget::ShowSprite(EntityImg(), sprite, imageBox);
    UIGameOrderEntityWidget::ShowSprite(EntityDisableImg(), sprite, disableBox);
    UIBindings::SetShown(CompleteBgGo(), fed);
    UIBindings::SetShown(EntityImg(), fed);
    UIBindings::SetShown(UncompleteBgGo(), !fed);
    UIBindings::SetShown(EntityDisableImg(), !fed);
}

// --- the bubble ---

UIGameFormulaWidget::Layout UIGameFormulaWidget::ComputeLayout(int units, Engine::Vec2 nodeSize, float plusWidth,
                                                               Engine::Vec2 anchor, const Bounds& bounds,
                                                               float cellSize) {
    // Example with 3 units, nodes 100 by 100 and a plus sign 30 wide: 2 plus signs, content 2 * 5
    // * 2 + 300 + 60 = 380 wide. Positions are centres measured from the middle of the content:
    // nodes at -140, 0 and 140, plus signs at -70 and 70.
    Layout out;
    // A formula whose counts add up to nothing has no nodes: an empty bubble of its margins, never a negative
    // width.
    out.nodes = std::max(0, units);
    out.pluses = std::max(0, out.nodes - 1);
    const float wn = std::max(0.0f, nodeSize.x);
    const float hn = std::max(0.0f, nodeSize.y);
    const float wp = std::max(0.0f, plusWidth);
    const float n = static_cast<float>(out.nodes);
    const float d = static_cast<float>(out.pluses);
    out.contentWidth = 2 * PlusGap * d + wn * n + wp * d;
    const float half = out.contentWidth / 2;
    out.nodeX.reserve(static_cast<std::size_t>(out.nodes));
    for (int k = 0; k < out.nodes; ++k)
        out.nodeX.push_back(wn / 2 + (wn + 2 * PlusGap + wp) * static_cast<float>(k) - half);
    out.plusX.reserve(static_cast<std::size_t>(out.pluses));
    for (int j = 0; j < out.pluses; ++j)
        out.plusX.push_back(wp / 2 + wn + PlusGap + (wn + wp + 2 * PlusGap) * static_cast<float>(j) - half);

    out.bubbleSize = {out.contentWidth + MarginLeft + MarginRight, hn + MarginTop + MarginBottom};
    // A bubble wider than the board is drawn smaller, so that it fits between the sides instead of running off
    // the screen.
    const float room = bounds.right - bounds.left;
    // With its margins the example is 430 by 140. Between bounds 215 apart it gets scale 0.5 and
    // counts as 215 by 70 from here on. bubbleSize itself stays unscaled, because Show puts the
    // scale on the bubble's node. The room > 0 test keeps empty or reversed bounds from giving a
    // zero or negative scale.
    if (room > 0 && out.bubbleSize.x > room) out.scale = room / out.bubbleSize.x;
    const float bw = out.bubbleSize.x * out.scale;
    const float bh = out.bubbleSize.y * out.scale;
    out.above = anchor.y + GapAbove + bh < bounds.top;
    const float side = out.above ? 1.0f : -1.0f;
    const float gap = out.above ? GapAbove : GapBelow;
    // Inside the bounds; should they be narrower than the bubble after all, its right edge keeps to the right one.
    const float x = std::min(std::max(0.0f, bounds.left + bw / 2 - anchor.x), bounds.right - bw / 2 - anchor.x);
    // Example for x: bounds -300 to 300, a bubble 430 wide, an item at x -200. Centred, its left
    // edge would lie at -415, so x becomes 115 and the edge lands on -300. The y is the bubble's
    // centre seen from the widget: 140 / 2 + 7 = 77 above the item, -(140 / 2 + 10) = -80 below
    // it.
    out.bubblePos = {x, side * (bh / 2 + gap)};
    // The widget sits on the top or bottom edge of the item's cell, so the gap in bubblePos counts
    // from that edge and not from the item's centre.
    out.widgetPos = {anchor.x, anchor.y + side * cellSize / 2};
    return out;
}

// Only missing bubble elements make this fail. A missing template is logged and still returns
// true: NodeAt or PlusAt then returns null and Show goes on without those parts.
bool UIGameFormulaWidget::Init() {
    root = GetNode();
    Rect();
    if (!BubbleRect() || !BubbleContentRect()) {
        Log::Error("UIGameFormulaWidget.Init failed, the bubble's elements are missing");
        return false;
    }
    ArrowDownGo();
    ArrowUpGo();
    Engine::Templates* templates = Engine::Ctx().templates.get();
    nodeTemplate = templates ? templates->Prototype(NodeTemplate) : nullptr;
    plusTemplate = templates ? templates->Prototype(PlusTemplate) : nullptr;
    if (Engine::Node* proto = nodeTemplate.Get())
        if (auto* protoRect = proto->Get<Engine::UiRect>()) nodeSize = protoRect->Size();
    if (Engine::Node* proto = plusTemplate.Get())
        if (auto* protoRect = proto->Get<Engine::UiRect>()) plusWidth = protoRect->Size().x;
    if (!nodeTemplate || !plusTemplate) Log::Error("UIGameFormulaWidget.Init, a node or plus-sign template is missing");
    return true;
}

// Makes nodes up to and including index and reuses those already there. When a clone cannot be
// made it returns null and adds no entry for it, so the next call tries again.
UIGameFormulaNodeWidget* UIGameFormulaWidget::NodeAt(std::size_t index) {
    Engine::UiRect* content = BubbleContentRect();
    Engine::Templates* templates = Engine::Ctx().templates.get();
    while (nodes.size() <= index) {
        Engine::Node* made =
            content && templates && nodeTemplate ? templates->Clone(nodeTemplate.Get(), content->GetNode()) : nullptr;
        if (!made) return nullptr;
        made->SetLayerRecursive(GetNode()->Layer());
        auto* node = made->GetOrAdd<UIGameFormulaNodeWidget>();
        node->Init();
        nodes.emplace_back(node);
    }
    return nodes[index].Get();
}

Engine::UiRect* UIGameFormulaWidget::PlusAt(std::size_t index) {
    Engine::UiRect* content = BubbleContentRect();
    Engine::Templates* templates = Engine::Ctx().templates.get();
    while (pluses.size() <= index) {
        Engine::Node* made =
            content && templates && plusTemplate ? templates->Clone(plusTemplate.Get(), content->GetNode()) : nullptr;
        if (!made) return nullptr;
        made->SetLayerRecursive(GetNode()->Layer());
        pluses.emplace_back(made->GetOrAdd<Engine::UiRect>());
    }
    return pluses[index].Get();
}

// The list is cleared after the release: units left in it would be released a second time by the
// next Show or by OnDestroyed.
void UIGameFormulaWidget::ReturnHeld() {
    for (HeldUnit* unit : held)
        ObjectPool::Release(unit);
    held.clear();
}

void UIGameFormulaWidget::Show(const FormulaNeedList* formula, const FormulaList* fed, Engine::Vec2 anchor,
                               const Bounds& bounds, float cellSize) {
    if (formula == nullptr || fed == nullptr) return;
    int units = 0;
    for (const auto& entry : *formula)
        units += std::max(0, entry.count());

    // The counters of the last Show go back to the pool before new ones are taken. The fed counts
    // are copied because the matching below counts them down, and the caller's list must stay as
    // it is.
    ReturnHeld();
    for (const auto& entry : *fed) {
        HeldUnit* unit = ObjectPool::Get<HeldUnit>();
        unit->id = entry.id();
        unit->level = entry.lv();
        unit->count = entry.count();
        held.push_back(unit);
    }

    // Units of one entry are fed from the left.
    std::size_t index = 0;
    for (const auto& entry : *formula) {
        const int count = std::max(0, entry.count());
        if (count == 0) continue;
        const int sprite = UIGameOrderEntityWidget::EntitySprite(entry.id(), entry.lv());
        for (int u = 0; u < count; ++u, ++index) {
            bool isFed = false;
            for (HeldUnit* unit : held) {
                // Each fed unit fills one node and is then used up. With 3 needed and 2 fed of an
                // item, the first two nodes are filled and the third is greyed. A second formula
                // entry for the same item finds only what the first left over.
                if (unit->id == entry.id() && unit->level == entry.lv() && unit->count > 0) {
                    --unit->count;
                    isFed = true;
                    break;
                }
            }
            if (UIGameFormulaNodeWidget* node = NodeAt(index)) {
                node->SetUnit(sprite, isFed);
                node->SetItem(entry.id(), entry.lv());
            }
        }
    }

    layout = ComputeLayout(units, nodeSize, plusWidth, anchor, bounds, cellSize);
    // Runs over all nodes made so far, not just those in use: after a formula of 5 units, one of 3
    // hides nodes 3 and 4. The shown test also guards the read of nodeX, which is only as long as
    // the current formula.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const bool shown = k < layout.nodeX.size();
        if (UIGameFormulaNodeWidget* node = nodes[k].Get())
            Place(node->Rect(), {shown ? layout.nodeX[k] : 0, 0}, shown);
    }
    // Called only to grow the list; the loop below places the plus signs and hides the spare ones.
    for (std::size_t j = 0; j < layout.plusX.size(); ++j)
        PlusAt(j);
    for (std::size_t j = 0; j < pluses.size(); ++j) {
        const bool shown = j < layout.plusX.size();
        Place(pluses[j].Get(), {shown ? layout.plusX[j] : 0, 0}, shown);
    }

    if (Engine::UiRect* content = BubbleContentRect()) {
        content->SetSize({layout.contentWidth, nodeSize.y});
        content->SetAnchorPos({MarginLeft - MarginRight, MarginBottom - MarginTop});
    }
    if (Engine::UiRect* bubble = BubbleRect()) {
        bubble->SetSize(layout.bubbleSize);
        bubble->SetAnchorPos(layout.bubblePos);
        // The fit scale goes on the bubble's node while PlayPopIn drives the widget's own node, so
        // neither overwrites the other.
        bubble->GetNode()->SetLocalScale(Engine::Vec3{layout.scale, layout.scale, 1});
    }
    UIBindings::SetShown(ArrowUpGo(), layout.above);
    UIBindings::SetShown(ArrowDownGo(), !layout.above);
    if (Engine::UiRect* own = Rect()) own->SetAnchorPos(layout.widgetPos);
}

void UIGameFormulaWidget::PlayPopIn() {
    // A pop-in still running is landed first, otherwise two tweens would drive the same scale.
    StopPopIn();
    Engine::Node* own = GetNode();
    if (!own) return;
    own->SetLocalScale(Engine::Vec3{PopInScale, PopInScale, PopInScale});
    popIn = Engine::Tweens::Scale(own, 1.0f, PopInSeconds).Ease(Engine::Ease::OutBack, PopInOvershoot);
    popIn.BindTo(Life().Token());
    // Forgets the finished tween, so that PopInRunning and StopPopIn do not work with an old
    // handle.
    popIn.AtComplete([this] { popIn = Engine::Tween{}; });
}

void UIGameFormulaWidget::StopPopIn() {
    if (popIn.IsActive()) popIn.Complete();
    popIn = Engine::Tween{};
}

void UIGameFormulaWidget::OnDestroyed() {
    StopPopIn();
    ReturnHeld();
    UIGameFormulaWidgetBase::OnDestroyed();
}

} // namespace Game
