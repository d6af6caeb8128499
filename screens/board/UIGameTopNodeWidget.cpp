/*
 * Springs nodes open and shut by their horizontal scale and packs the shown ones into a grid.
 * SetNodeShown flips the flag at once, while Layout waits until the scale has settled, so
 * neighbours don't jump during a spring. Tick reads positions and current scales back from the
 * rects, which makes the width follow a running spring frame by frame.
 */
#include "screens/board/UIGameTopNodeWidget.h"

#include "core/Log.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <limits>

namespace Game {

// The spring starts from whatever scale the node has and lasts 0.466 s either way; the long step
// covers the large change, the short one the overshoot.
Engine::Tween SpringWidth(Engine::Node* node, bool show, std::function<void()> done) {
    Engine::Tween sequence = Engine::Tweens::Sequence(node);
    if (show) {
        sequence.Then(Engine::Tweens::ScaleX(node, SpringPeak, SpringLong).Ease(Engine::Ease::InSine))
            .Then(Engine::Tweens::ScaleX(node, 1.0f, SpringShort));
    } else {
        sequence.Then(Engine::Tweens::ScaleX(node, SpringPeak, SpringShort).Ease(Engine::Ease::InSine))
            .Then(Engine::Tweens::ScaleX(node, 0.0f, SpringLong).Ease(Engine::Ease::OutSine));
    }
    if (done) sequence.AtComplete(std::move(done));
    return sequence;
}

Engine::UiRect* UIGameTopNodeWidgetBase::Rect() {
    if (!rect && GetNode()) rect = GetNode()->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

UIGameTopNodeWidget::Entry* UIGameTopNodeWidget::Find(TopNodeKind kind) {
    for (Entry& entry : nodes)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

const UIGameTopNodeWidget::Entry* UIGameTopNodeWidget::Find(TopNodeKind kind) const {
    for (const Entry& entry : nodes)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

void UIGameTopNodeWidget::AddNode(TopNodeKind kind, ITopNode* node) {
    if (!node) return;
    if (Find(kind)) {
        Log::Warn("UIGameTopNodeWidget.AddNode: kind {0} is registered already", static_cast<int>(kind));
        return;
    }
    // The rect is taken once, here. Nothing is placed or scaled yet, so the caller has to run
    // Layout afterwards.
    nodes.push_back({kind, node->GetRect(), true, {}});
}

void UIGameTopNodeWidget::SetNodeShown(TopNodeKind kind, bool show, bool animate) {
    Entry* entry = Find(kind);
    if (!entry || entry->shown == show) return;
    entry->shown = show;
    // A change still playing lands first, so that it cannot write over this one.
    entry->sequence.Complete();
    entry->sequence = {};
    Engine::UiRect* rect = entry->rect.Get();
    if (!rect) return;
    Engine::Node* node = rect->GetNode();
    if (!animate) {
        node->SetLocalScale({show ? 1.0f : 0.0f, 1.0f, 1.0f});
        Layout();
        return;
    }
    // The callback looks the entry up by kind because adding a node may move the vector's entries
    // and leave a stored pointer dangling.
    entry->sequence = SpringWidth(node, show, [this, kind] {
        if (Entry* done = Find(kind)) done->sequence = {};
        Layout();
    });
}

bool UIGameTopNodeWidget::IsNodeShown(TopNodeKind kind) const {
    const Entry* entry = Find(kind);
    return entry && entry->shown;
}

bool UIGameTopNodeWidget::IsNodeAnimating(TopNodeKind kind) const {
    const Entry* entry = Find(kind);
    return entry && entry->sequence.IsActive();
}

void UIGameTopNodeWidget::Layout() {
    int n = 0;
    for (Entry& entry : nodes) {
        Engine::UiRect* rect = entry.rect.Get();
        if (!entry.shown || !rect) continue;
        // Cells fill column by column: the first three shown nodes go to (0, 0), (0, 114) and
        // (114, 0).
        rect->SetAnchorPos({CellSize * static_cast<float>(n / 2), CellSize * static_cast<float>(n % 2)});
        ++n;
    }
}

void UIGameTopNodeWidget::Tick() {
    // The extremes start reversed, so with no live rect left stays above right and the width
    // becomes 0. A node 114 wide at x = 0 gives about 127.5 at the spring's peak.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (const Entry& entry : nodes) {
        const Engine::UiRect* rect = entry.rect.Get();
        if (!rect) continue;
        const float x = rect->AnchorPos().x;
        left = std::min(left, x);
        right = std::max(right, x + rect->Size().x * rect->GetNode()->LocalScale().x);
    }
    Engine::UiRect* own = Rect();
    if (!own) return;
    own->SetWidth(left <= right ? right - left : 0.0f);
}

} // namespace Game
