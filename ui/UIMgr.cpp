/*
 * Takes a screen from a request by id to a drawn view and back again. An open checks the request,
 * loads the view if there is none yet, shows its canvas, runs the hooks, places the mask and
 * starts OpenAnim; a close updates the mask, then finishes at once or after CloseAnim. The
 * controller carries the state: isOpen is set before the open hooks and cleared after OnClosed,
 * isBusy lasts as long as an animation's scope. Build replaces all controllers, so a routine that
 * has waited compares generation before it touches one again. Entries such as Open, Close and Tick
 * call EnsureContext first.
 */
#include "ui/UIMgr.h"

#include "core/FrameTicker.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/GameUtil.h"
#include "ui/UILayers.h"
#include "ui/UIViewRoot.h"

#include <fmt/format.h>

#include <algorithm>

namespace Game {

using namespace Engine;

namespace {

std::string UIName(UIId uiid) {
    std::string_view name = EnumName(uiid);
    return name.empty() ? fmt::format("{0}", static_cast<std::int32_t>(uiid)) : std::string(name);
}

std::string PrefabText(PrefabName name) {
    const int index = static_cast<int>(name);
    // A value outside the name table is printed as its number instead of being used as an index.
    if (index >= 0 && index < PrefabNameCount) return std::string(PrefabNameNames[static_cast<std::size_t>(index)]);
    return fmt::format("{0}", index);
}

// The template's record in the manifest when its file is among the assets too (the manifest names templates
// that are still to come).
const TemplateAsset* ShippedTemplate(PrefabName name) {
    ResMgr* res = ResMgr::Instance();
    const TemplateAsset* asset = res ? res->GetPrefab(name) : nullptr;
    if (!asset || !Files::Exists(Ctx().assets->Root() + Ctx().templates->TemplateFile(asset->name))) return nullptr;
    return asset;
}

// Runs a screen's hook; an exception stays inside the screen.
template <class F> void Hook(std::string_view what, F&& fn) {
    SafeCall(what, std::forward<F>(fn));
}

} // namespace

// Marks a screen busy and blocks input for one animation; undone when it goes, also when the routine is
// stopped half-way.
class UIBusyScope {
public:
    // The generation is noted here so that Release can tell whether the controller still exists,
    // and the root is held by Ref so that the unblock goes to the same root that was blocked.
    UIBusyScope(UIMgr& m, UIControllerBase& c) : mgr(&m), ctrl(&c), generation(m.generation) {
        ctrl->isBusy = true;
        root = UIViewRoot::Instance();
        if (UIViewRoot* r = root.Get()) r->BlockInput();
    }
    ~UIBusyScope() { Release(); }
    UIBusyScope(const UIBusyScope&) = delete;
    UIBusyScope& operator=(const UIBusyScope&) = delete;

    // Works once: mgr doubles as the "still held" mark, so the destructor does nothing after an
    // early Release by CloseAnim. The generation is compared before ctrl is used, because Build
    // deletes the controllers.
    void Release() {
        if (!mgr) return;
        if (UIViewRoot* r = root.Get()) r->UnblockInput();
        // After a fresh start the controller is gone.
        if (mgr->generation == generation) ctrl->isBusy = false;
        mgr = nullptr;
    }

private:
    UIMgr* mgr;
    UIControllerBase* ctrl;
    std::uint64_t generation;
    Ref<UIViewRoot> root;
};

UIMgr::UIMgr() {
    Build();
}

// The order matters: views are reached through the old controllers and the mask request is read
// from the old stack, so both are dealt with before the containers are cleared. The old lifetime
// ends before the controllers go, since the animation routines run on its token and hold pointers
// to them.
void UIMgr::Build() {
    // A fresh start within a live context takes the old views and the mask request with it.
    for (auto& [id, ctrl] : ctrls) {
        if (UIViewBase* view = ctrl->GetView()) view->GetNode()->Destroy();
    }
    if (!maskStack.empty()) {
        if (UIViewRoot* root = UIViewRoot::Instance()) root->HideMask(true);
    }
    if (life) life->End();
    life = std::make_unique<Lifetime>();
    ++generation;
    backStack.clear();
    maskStack.clear();
    keepMask = false;
    ctrls.clear();
    for (UIId uiid : CtrlOrder())
        ctrls.emplace_back(uiid, UIControllers::Make(uiid));
    // Without a context the token stays empty, so EnsureContext builds again as soon as there is
    // one.
    contextLife = {};
    if (HasContext()) contextLife = detail::RegisterTicked(this, 2);
}

// Rebuilds when the context of the last build has gone and another is there; with no context at
// all the present controllers stay in use.
void UIMgr::EnsureContext() {
    if (!contextLife.Alive() && HasContext()) Build();
}

void UIMgr::Reset() {
    Build();
}

// EditorOrderConfig is skipped at its own place and added behind PayRefresh: a registry of
// EditorOrderConfig, PayRefresh, X gives PayRefresh, EditorOrderConfig, X. Its place thus hangs on
// the PayRefresh record, not on its own.
std::vector<UIId> UIMgr::CtrlOrder() const {
    std::vector<UIId> order;
    for (const UIConfig& config : UIRegistry::All()) {
        if (config.id == UIId::EditorOrderConfig) continue;
        order.push_back(config.id);
        if (config.id == UIId::PayRefresh) order.push_back(UIId::EditorOrderConfig);
    }
    return order;
}

UIControllerBase* UIMgr::Find(UIId uiid) {
    for (auto& [id, ctrl] : ctrls)
        if (id == uiid) return ctrl.get();
    return nullptr;
}

UIControllerBase* UIMgr::GetCtrl(UIId uiid) {
    EnsureContext();
    return Find(uiid);
}

bool UIMgr::IsAvailable(UIId uiid) {
    const UIConfig* entry = UIRegistry::Get(uiid);
    // The record is tested first because the template check reads resName from it.
    return entry && UIControllers::Has(uiid) && ShippedTemplate(entry->resName);
}

void UIMgr::RefuseNotReady(UIId uiid) {
    const UIConfig* entry = UIRegistry::Get(uiid);
    // Tests in the same order as IsAvailable, so "no template" is what remains once record and
    // controller are present.
    const char* missing = !entry                       ? "no record"
                          : !UIControllers::Has(uiid) ? "no controller"
                                                      : "no template";
    Log::Warn("UIMgr._open refused, uiid {0} is not in this build yet ({1}), res name {2}", UIName(uiid), missing,
              entry ? PrefabText(entry->resName) : std::string("-"));
    GameUtil::ShowNotice(NotReadyNotice);
}

bool UIMgr::Open(UIId uiid, const EventArgs& args) {
    EnsureContext();
    return _open(uiid, args);
}

bool UIMgr::OpenInstead(UIId uiid, std::span<const UIId> keep, const EventArgs& args) {
    EnsureContext();
    // Asked before CloseAllExcept, although _open asks again: otherwise a refused screen would
    // leave the player with everything else already closed.
    if (!IsAvailable(uiid)) {
        RefuseNotReady(uiid);
        return false;
    }
    CloseAllExcept(keep);
    return _open(uiid, args);
}

bool UIMgr::Close(UIId uiid) {
    EnsureContext();
    return _close(uiid, false);
}

bool UIMgr::IsUIOpen(UIId uiid) {
    EnsureContext();
    UIControllerBase* ctrl = Find(uiid);
    if (!ctrl) {
        Log::Error("UIMgr.IsUIOpen failed, ui {0} not registed", UIName(uiid));
        return false;
    }
    return ctrl->isOpen;
}

bool UIMgr::IsOpen(UIId uiid) {
    EnsureContext();
    UIControllerBase* ctrl = Find(uiid);
    return ctrl && ctrl->isOpen;
}

bool UIMgr::NoneOpenExcept(std::span<const UIId> ids) {
    EnsureContext();
    for (auto& [id, ctrl] : ctrls)
        if (ctrl->isOpen && std::find(ids.begin(), ids.end(), id) == ids.end()) return false;
    return true;
}

void UIMgr::CloseAllExcept(std::span<const UIId> ids) {
    EnsureContext();
    // The ids are collected first because closing runs screen hooks, which may open or close other
    // screens; each id is then looked up afresh, and one that has closed meanwhile is passed over
    // without _close's error line.
    std::vector<UIId> open;
    for (auto& [id, ctrl] : ctrls)
        if (ctrl->isOpen && std::find(ids.begin(), ids.end(), id) == ids.end()) open.push_back(id);
    // A screen may close another one as it closes (the board screen its text overlay).
    for (UIId id : open) {
        const UIControllerBase* ctrl = Find(id);
        if (ctrl && ctrl->isOpen) _close(id, true);
    }
}

Routine UIMgr::CloseAllAnimated() {
    EnsureContext();
    const std::uint64_t gen = generation;
    // The list is fixed here: a screen opened during the wait is neither closed nor waited for.
    std::vector<UIId> open;
    for (auto& [id, ctrl] : ctrls)
        if (ctrl->isOpen) open.push_back(id);
    if (open.empty()) co_return;
    for (UIId id : open)
        Close(id);
    for (;;) {
        // After a fresh start the same ids name new controllers, which this run must not close.
        if (gen != generation) co_return;
        bool anyOpen = false;
        for (UIId id : open) {
            UIControllerBase* ctrl = Find(id);
            if (!ctrl || !ctrl->isOpen) continue;
            anyOpen = true;
            // A screen keeps isOpen until its close animation has finished, so a busy one is left
            // alone and looked at again on the next frame.
            if (!ctrl->isBusy) Close(id);
        }
        if (!anyOpen) co_return;
        co_await WaitFrame();
    }
}

void UIMgr::RefreshAll() {
    EnsureContext();
    for (auto& [id, ctrl] : ctrls) {
        // Held by Ref because OnRefresh may destroy the view; the second hook runs only if it is
        // still there.
        Ref<UIViewBase> view = ctrl->GetView();
        if (!view) continue;
        Hook("UIMgr.RefreshAll", [&] { view->OnRefresh(); });
        if (view) Hook("UIMgr.RefreshAll", [&] { view->RefreshTexts(); });
    }
}

void UIMgr::RefreshAllTexts() {
    EnsureContext();
    for (auto& [id, ctrl] : ctrls) {
        Ref<UIViewBase> view = ctrl->GetView();
        if (view) Hook("UIMgr.RefreshAllTexts", [&] { view->RefreshTexts(); });
    }
}

void UIMgr::Tick() {
    EnsureContext();
    UIViewRoot* root = UIViewRoot::Instance();
    const bool blocked = root && root->BlockCount() > 0;
    const bool back = Ctx().input->BackReleased() && !Ctx().canvases->KeyboardCaptured();
    // The back key is ignored, not queued, while input is blocked or a text field has the
    // keyboard, and one press reaches the top screen alone.
    if (back && !blocked && !backStack.empty()) {
        const UIId top = backStack.back();
        if (UIControllerBase* ctrl = Find(top)) {
            // OnBack answers true to keep the screen open. If it throws, handled stays false and
            // the screen is closed.
            bool handled = false;
            Hook("UIMgr.Tick", [&] { handled = ctrl->OnBack(top); });
            if (!handled) Close(top);
        }
    }
    for (auto& [id, ctrl] : ctrls) {
        // Read at each turn, so a screen closed at once by an earlier screen's OnTick gets no tick
        // of its own.
        if (!ctrl->isOpen) continue;
        Ref<UIViewBase> view = ctrl->GetView();
        if (view) Hook("UIMgr.Tick", [&] { view->OnTick(); });
    }
}

// --- opening ---

bool UIMgr::_open(UIId uiid, const EventArgs& args) {
    UIControllerBase* ctrl = Find(uiid);
    if (!ctrl) {
        Log::Error("UIMgr._open failed, uiid {0} has no ctrl", UIName(uiid));
        return false;
    }
    if (ctrl->isOpen) {
        Log::Error("UIMgr._open failed, uiid {0} has been opend", UIName(uiid));
        return false;
    }
    const UIConfig* entry = UIRegistry::Get(uiid);
    if (!entry) {
        Log::Error("UIMgr._open failed, no data found of uiid {0}", UIName(uiid));
        return false;
    }
    // Comes before the busy test and before anything is created, so a refusal leaves the screen as
    // it was.
    if (!IsAvailable(uiid)) {
        RefuseNotReady(uiid);
        return false;
    }
    if (ctrl->isBusy) {
        Log::Error("UIMgr._open failed, ui {0} is busy", UIName(uiid));
        return false;
    }
    if (!_loadUI(*ctrl, *entry) || !_showUI(*ctrl, *entry)) return false;
    // Set before the hooks, so OnOpen already sees the screen as open and a second open from
    // inside it is refused.
    ctrl->isOpen = true;
    UpdateBackStack(entry, uiid, true);
    Hook("UIMgr._open", [&] { ctrl->OnOpen(args); });
    Hook("UIMgr._open", [&] { ctrl->OnOpened(); });
    // Fetched after the controller's hooks, as they may have removed the view; the open then still
    // counts, but without mask or animation.
    Ref<UIViewBase> view = ctrl->GetView();
    if (!view) return true;
    if (CanvasInput* gr = view->GR()) gr->SetEnabled(true);
    Hook("UIMgr._open", [&] { view->OnRefresh(); });
    if (view) Hook("UIMgr._open", [&] { view->RefreshTexts(); });
    if (view) Hook("UIMgr._open", [&] { view->OnShow(); });
    // Must follow _showUI and the hooks: the mask takes its place from the sort layer and order
    // the canvas has by now.
    UpdateMask(entry, uiid, true, false);
    // Running on life's token ties the animation to this set of controllers, since Build ends that
    // lifetime.
    RoutineTask::Get()->Run(OpenAnim(uiid), life->Token());
    return true;
}

bool UIMgr::_loadUI(UIControllerBase& ctrl, const UIConfig& entry) {
    // A view is set up once. This also keeps the safe area insets below from being added again at
    // each open.
    if (ctrl.GetView()) return true;
    // Out of range values are pulled in, not refused: layer 0 becomes 1 and 15 becomes 11. The
    // sort value is held to the range of a signed 16-bit number.
    const int layer = std::clamp(entry.layer, 1, SortingLayers::UILayerCount);
    const int sort = std::clamp(entry.sort, -32768, 32767);
    const int sortingLayer = SortingLayers::IdOf(SortingLayers::UILayerName(layer));

    const TemplateAsset* asset = ShippedTemplate(entry.resName);
    if (!asset) {
        Log::Error("UIMgr._loadUI failed, load res failed, res name {0}", PrefabText(entry.resName));
        return false;
    }
    UIViewRoot* root = UIViewRoot::Instance();
    UiRect* parent = nullptr;
    // Layers 8 to 11 hang under the front root, 7 under the middle canvas and 1 to 6 under the
    // back canvas; the render layer below is chosen by the same bounds.
    if (root) parent = layer >= 8 ? root->FrontRoot() : layer == 7 ? root->MiddleCanvas() : root->BackCanvas();
    if (!parent) {
        Log::Error("UIMgr._loadUI failed, no parent canvas for layer {0}, uiid {1}", layer, UIName(entry.id));
        return false;
    }

    Node* node = Ctx().templates->Spawn(asset->name, parent->GetNode());
    const int renderLayer = RenderLayers::LayerOf(layer > 7 ? "UI" : layer == 7 ? "MiddleUI" : "BackUI");
    // An unknown layer name gives -1, and the template's own layers are then kept.
    if (renderLayer >= 0) node->SetLayerRecursive(renderLayer);
    UIViewBase* view = node->Get<UIViewBase>();
    if (!view) {
        Log::Error("UIMgr._loadUI failed, UIViewBase component not found on the ui gameobject:{0}, uiid {1}",
                   node->Name(), UIName(entry.id));
        node->Destroy();
        return false;
    }
    // From layer 7 up the view has its own input component, which stays off until _open enables
    // it. Lower layers store null, which is why _open and FinishClose test GR().
    if (layer > 6) {
        auto* gr = node->GetOrAdd<CanvasInput>();
        gr->SetEnabled(false);
        view->SetGR(gr);
    } else {
        view->SetGR(nullptr);
    }
    Canvas* canvas = view->GetCanvas();
    canvas->SetOwnSorting(true);
    canvas->SetSortLayer(sortingLayer);
    // Odd layers take the registry's sort value once, here; even layers are set to 0 by _showUI at
    // every open. With sort 20, layer 3 draws at 20 and layer 4 at 0.
    if (layer % 2 == 1) canvas->SetSortOrder(sort);
    if (entry.hasSafeArea) {
        UiRect* rect = node->GetOrAdd<UiRect>();
        // Moves the bottom edge up and the top edge down: with offsets of 0 and insets of 20 below
        // and 40 above, they become 20 and -40.
        rect->SetEdgeOffsets(rect->EdgeOffsetMin() + Vec2{0, root->SafeBottomInset()},
                             rect->EdgeOffsetMax() - Vec2{0, root->SafeTopInset()});
    }
    // Bind or OnCreate may destroy the view, which empties this Ref. A view that is gone, or that
    // the controller does not accept, makes the load fail.
    Ref<UIViewBase> kept(view);
    Hook("UIMgr._loadUI", [&] { view->Bind(); });
    if (kept) Hook("UIMgr._loadUI", [&] { view->OnCreate(); });
    if (!kept || !ctrl.SetView(view)) {
        node->Destroy();
        return false;
    }
    // Stays undrawn until _showUI, which is also what brings back a view hidden by an earlier
    // close.
    canvas->SetEnabled(false);
    return true;
}

bool UIMgr::_showUI(UIControllerBase& ctrl, const UIConfig& entry) {
    UIViewBase* view = ctrl.GetView();
    if (!view) return true;
    Canvas* canvas = view->GetCanvas();
    if (!canvas) return true;
    if (std::clamp(entry.layer, 1, SortingLayers::UILayerCount) % 2 == 0) canvas->SetSortOrder(0);
    canvas->SetEnabled(true);
    return true;
}

Routine UIMgr::OpenAnim(UIId uiid) {
    UIControllerBase* ctrl = Find(uiid);
    if (!ctrl || !ctrl->GetView()) co_return;
    Ref<UIViewBase> view = ctrl->GetView();
    // Lives in the routine's frame, so busy and the input block last through the wait and end with
    // the routine however it ends.
    UIBusyScope busy(*this, *ctrl);
    co_await view->PlayOpenAnim();
}

// --- closing ---

bool UIMgr::_close(UIId uiid, bool immediate) {
    UIControllerBase* ctrl = Find(uiid);
    if (!ctrl) {
        Log::Error("UIMgr._close failed, uiid {0} not registed", UIName(uiid));
        return false;
    }
    if (!ctrl->isOpen) {
        Log::Error("UIMgr._close failed, ui {0} is closed, no need to close again", UIName(uiid));
        return false;
    }
    if (ctrl->isBusy) {
        Log::Error("UIMgr._close failed, ui {0} is busy", UIName(uiid));
        return false;
    }
    const UIConfig* entry = UIRegistry::Get(uiid);
    // Without a view there is nothing to hide or animate, so the close is complete within this
    // call.
    if (!ctrl->GetView()) {
        Hook("UIMgr._close", [&] { ctrl->OnClosed(); });
        ctrl->isOpen = false;
        UpdateBackStack(entry, uiid, false);
        return true;
    }
    // Done before the animation, so the mask fades or moves under the next masked screen while
    // this one is still closing.
    UpdateMask(entry, uiid, false, immediate);
    if (immediate)
        FinishClose(*ctrl, entry, uiid);
    else
        RoutineTask::Get()->Run(CloseAnim(uiid), life->Token());
    return true;
}

// Shared end of both kinds of close. isOpen drops only after OnHide and OnClosed, so the hooks
// still see the screen as open and cannot reopen it from there. The view is tested again after
// each hook because the hook may destroy it.
void UIMgr::FinishClose(UIControllerBase& ctrl, const UIConfig* entry, UIId uiid) {
    Ref<UIViewBase> view = ctrl.GetView();
    if (view) Hook("UIMgr._close", [&] { view->OnHide(); });
    if (view) {
        if (Canvas* canvas = view->GetCanvas()) canvas->SetEnabled(false);
    }
    Hook("UIMgr._close", [&] { ctrl.OnClosed(); });
    ctrl.isOpen = false;
    UpdateBackStack(entry, uiid, false);
    if (view) {
        if (CanvasInput* gr = view->GR()) gr->SetEnabled(false);
    }
}

Routine UIMgr::CloseAnim(UIId uiid) {
    UIControllerBase* ctrl = Find(uiid);
    if (!ctrl || !ctrl->GetView()) co_return;
    const std::uint64_t gen = generation;
    Ref<UIViewBase> view = ctrl->GetView();
    UIBusyScope busy(*this, *ctrl);
    co_await view->PlayCloseAnim();
    // Released before FinishClose, so that OnHide and OnClosed run with this animation's input
    // block lifted and the screen no longer busy.
    busy.Release();
    // ctrl was found before the wait and is a dangling pointer once Build has run.
    if (gen != generation) co_return;
    FinishClose(*ctrl, UIRegistry::Get(uiid), uiid);
}

// --- stacks ---

void UIMgr::UpdateBackStack(const UIConfig* entry, UIId uiid, bool opening) {
    if (!entry || !entry->goBack) return;
    // Removing first keeps each id in the stack once and moves a reopened one to the end: opening
    // A on A, B gives B, A.
    std::erase(backStack, uiid);
    if (opening) backStack.push_back(uiid);
}

void UIMgr::UpdateMask(const UIConfig* entry, UIId uiid, bool opening, bool immediate) {
    if (!entry || !entry->hasBg) return;
    // Comparing the size before and after shows the first masked screen coming and the last one
    // going. From 2 to 1 the mask is just placed anew, with no fade.
    const std::size_t before = maskStack.size();
    std::erase(maskStack, uiid);
    if (opening) maskStack.push_back(uiid);
    const std::size_t after = maskStack.size();
    UIViewRoot* root = UIViewRoot::Instance();
    if (!root) return;
    if (after > 0) {
        // The mask lies just under the topmost masked screen: highest sorting layer, then highest order
        // within that layer.
        bool found = false;
        int topLayer = 0, topOrder = 0;
        for (UIId id : maskStack) {
            UIControllerBase* ctrl = Find(id);
            UIViewBase* view = ctrl ? ctrl->GetView() : nullptr;
            Canvas* canvas = view ? view->GetCanvas() : nullptr;
            // A masked screen without a view or canvas has no place in the drawing order, so it
            // cannot carry the mask.
            if (!canvas) continue;
            const int layer = canvas->SortLayer(), order = canvas->SortOrder();
            // For (layer, order) pairs (3, 50), (5, 0) and (5, 20) the result is (5, 20), and the
            // mask goes to layer 5, order 15.
            if (!found || layer > topLayer || (layer == topLayer && order > topOrder)) {
                topLayer = layer;
                topOrder = order;
                found = true;
            }
        }
        if (found) root->PlaceMask(topLayer, topOrder - 5);
    }
    // Stands after the stack update and PlaceMask, so with keepMask set the bookkeeping stays
    // right and only the fade is left out.
    if (keepMask) return;
    if (after > 0 && before == 0)
        root->ShowMask(immediate);
    else if (before > 0 && after == 0)
        root->HideMask(immediate);
}

} // namespace Game
