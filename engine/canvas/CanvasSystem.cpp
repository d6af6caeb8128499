/*
 * Keeps the registered canvases, lays them out and finds what lies under a point. Layout places
 * each active root and then arranges its subtree; CollectHits puts the drawable canvases in draw
 * order, walks them with CanvasWalk as drawing does, and appends its hits topmost first. Loops
 * that place canvases run over a copy in scratch, so a change to the registered list does not
 * disturb them. Text input focus is held here too and counts towards keyboard capture.
 */
#include "engine/canvas/CanvasSystem.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Sort.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasWalk.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/TextInput.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

namespace {

int SceneOrder(const Scene* s) {
    const Scenes& scenes = *Ctx().scenes;
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (scenes.SceneAt(i) == s) return i;
    }
    // A scene not in the list sorts after all the listed ones: with 3 scenes it gets 3.
    return scenes.SceneCount();
}

// Scene walk order: scenes in load order (the persistent one last), then pre-order.
bool PreOrderLess(const Node* a, const Node* b) {
    if (a == b) return false;
    if (a->GetScene() != b->GetScene()) return SceneOrder(a->GetScene()) < SceneOrder(b->GetScene());
    const Node* chainA[64];
    const Node* chainB[64];
    int na = 0, nb = 0;
    // Each chain runs from the node up, so its last entry is the topmost ancestor and the
    // comparison starts from the end.
    for (const Node* n = a; n && na < 64; n = n->Parent())
        chainA[na++] = n;
    for (const Node* n = b; n && nb < 64; n = n->Parent())
        chainB[nb++] = n;
    // From the top down to the first difference.
    int ia = na - 1, ib = nb - 1;
    while (ia >= 0 && ib >= 0 && chainA[ia] == chainB[ib]) {
        --ia;
        --ib;
    }
    if (ia < 0) return true; // a is an ancestor of b
    if (ib < 0) return false;
    return chainA[ia]->ChildIndex() < chainB[ib]->ChildIndex();
}

bool LayoutPass(Node* node) {
    if (node->IsDestroyed() || !node->IsActiveInTree()) return false;
    bool changed = false;
    const auto& comps = node->Components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        CanvasElement* e = c->AsCanvasElement();
        if (!e) continue;
        // Arrange stands left of the || so that it runs even when changed is already true;
        // swapped, later groups would be skipped. The child loop below relies on the same order.
        if (e->Role() == CanvasRole::Layout) changed = static_cast<LayoutGroup*>(e)->Arrange() || changed;
        if (e->Role() == CanvasRole::Graphic) static_cast<Graphic*>(e)->Prepare();
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        changed = LayoutPass(node->Child(i)) || changed;
    return changed;
}

// Reads whether a key went up this frame, through the input service when it offers KeyReleased.
template <class I> bool KeyWentUp(I& input, Key key) {
    // Decided at compile time for each input type, so the branch not taken need not compile for
    // it.
    if constexpr (requires { input.KeyReleased(key); }) {
        return input.KeyReleased(key);
    } else {
        const auto& up = input.Raw().keysUp;
        return std::find(up.begin(), up.end(), key) != up.end();
    }
}

} // namespace

bool CanvasSystem::Configure(const AppConfig& cfg) {
    SetScreenSize({static_cast<float>(cfg.windowWidth), static_cast<float>(cfg.windowHeight)});
    return true;
}

void CanvasSystem::SetScreenSize(Vec2 px) {
    // The negated test also turns away NaN, and the last good size stays in use.
    if (!(px.x > 0 && px.y > 0)) {
        Log::Warn("CanvasSystem: screen size {}x{} ignored", px.x, px.y);
        return;
    }
    if (px == screen) return;
    screen = px;
    scratch = canvases;
    for (Canvas* c : scratch) {
        if (!c->IsDestroyed() && c->IsRoot()) c->Place();
    }
}

void CanvasSystem::Layout() {
    scratch = canvases;
    for (Canvas* c : scratch) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled() || !c->IsRoot()) continue;
        c->Place();
        LayoutSubtree(c->GetNode());
    }
    // The flag keeps KeyboardCaptured true after focus is gone, until Escape goes up, so the press
    // that ended an edit can stay captured.
    if (escapeHeld && KeyWentUp(*Ctx().input, Key::Escape)) escapeHeld = false;
}

void CanvasSystem::LayoutSubtree(Node* node) {
    if (!node) return;
    // A fitted group changes its size after the group above placed it: a few passes settle it.
    for (int pass = 0; pass < 3 && LayoutPass(node); ++pass) {
    }
}

CanvasView CanvasSystem::ViewOf(const Node* node) {
    const Canvas* root = nullptr;
    for (const Node* n = node; n; n = n->Parent()) {
        if (const Canvas* c = n->Get<Canvas>()) root = c;
    }
    return root ? root->View() : CanvasView{};
}

void CanvasSystem::CollectHits(Vec2 point, std::vector<PointerHit>& out) {
    scratch.clear();
    for (Canvas* c : canvases) {
        if (!c->IsDestroyed() && c->WantsDraw()) scratch.push_back(c);
    }
    // Within one draw key, farther canvases draw first, then scene order.
    StableSort(scratch.begin(), scratch.end(), [](const Canvas* a, const Canvas* b) {
        float za = a->GetNode()->WorldPosition().z, zb = b->GetNode()->WorldPosition().z;
        // The larger z comes first, so a canvas at z 10 ranks below one at z 5 and loses to it in
        // the final sort when their keys are equal.
        if (za != zb) return za > zb;
        return PreOrderLess(a->GetNode(), b->GetNode());
    });
    hits.clear();
    std::uint64_t rank = 0;
    for (Canvas* c : scratch) {
        ++rank;
        CanvasView view = c->View();
        if (!view.valid) continue;
        CanvasWalkState state;
        // A nested canvas begins its own walk, so the alpha, clip and input state from above are
        // fetched first, as in Canvas::Draw.
        if (!c->IsRoot() && !CanvasWalk::Inherited(c->GetNode(), view, state)) continue;
        std::uint64_t index = 0;
        const int depth = view.Depth();
        auto test = [&](Graphic& g, const CanvasWalkState& s) {
            // Counted before any rejection, so the index is the graphic's place in the walk,
            // whether or not earlier ones were hit.
            ++index;
            if (!g.IsHitTarget() || !s.input || s.blocked) return;
            if (s.clipped && (s.clip.Empty() || !s.clip.Contains(point))) return;
            const UiRect* r = g.GetRect();
            if (!r) return;
            Rect lr = r->LocalRect();
            if (!(lr.w > 0 && lr.h > 0)) return;
            Vec2 local;
            if (!r->ScreenToLocal(point, view.camera, local) || !lr.Contains(local)) return;
            PointerHit& h = hits.emplace_back();
            h.node = g.GetNode();
            h.cameraDepth = depth;
            h.sortLayer = c->SortLayer();
            h.sortOrder = c->SortOrder();
            // Canvas rank fills the high half and walk position the low half: the third graphic of
            // the second canvas gets (2 << 32) | 3, above everything in the first canvas.
            h.order = (rank << 32) | index;
            h.ui = true;
            h.worldPos = g.GetNode()->LocalToWorld({local.x, local.y, 0});
        };
        CanvasWalk::Visit(c->GetNode(), CanvasWalk::Place::Start, view, state, test);
    }
    // All comparisons are reversed against draw order, so what is drawn last comes first.
    StableSort(hits.begin(), hits.end(), [](const PointerHit& a, const PointerHit& b) {
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.sortLayer != b.sortLayer) return a.sortLayer > b.sortLayer;
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        return a.order > b.order;
    });
    out.insert(out.end(), hits.begin(), hits.end());
}

bool CanvasSystem::KeyboardCaptured() const {
    return focused.Get() != nullptr || escapeHeld;
}

void CanvasSystem::Register(Canvas* c) {
    if (std::find(canvases.begin(), canvases.end(), c) == canvases.end()) canvases.push_back(c);
}

void CanvasSystem::Unregister(Canvas* c) {
    std::erase(canvases, c);
}

void CanvasSystem::SetFocus(TextInput* input) {
    TextInput* old = focused.Get();
    if (old == input) return;
    // Focus moves before EndEdit runs: if the old input calls ClearFocus on itself from there, the
    // check in ClearFocus fails and the new focus survives.
    focused = input;
    if (old) old->EndEdit();
}

void CanvasSystem::ClearFocus(TextInput* input) {
    if (focused.Get() == input) focused.Reset();
}

} // namespace Engine
