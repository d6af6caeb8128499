// The steps that point at screens, orders, buildings of the town map and the dialogues.
//
// Most of them are RunUIStep on one screen with a getter of the element to point at: the getters take the
// screen's view as UIViewBase and cast it to the screen's own class, so that a view of another class (or an
// element that this build does not make) simply yields nothing and the step ends with a log line. Every enter
// action has its exit action, which runs when the guide screen has closed, or when the routine is stopped
// before that.
//
// The closures written inside a co_await expression below capture only plain values (ids, this): our compiler
// destroys such a closure temporary twice, which frees whatever a capture owns (a Ref, a string) twice.
#include "guide/GuideMgr.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/StaticHelpers.h"
#include "core/UIId.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameView.h"
#include "screens/map/UIBuildingFinishView.h"
#include "screens/map/UIBuildingInfoView.h"
#include "screens/map/UIMainView.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UITopWidget.h"

#include <string>
#include <string_view>
#include <utility>

namespace Game {

namespace {

// Paths of elements whose screens bind no accessor for them.
constexpr std::string_view UpgradeWidgetHighlight = "upgrade_rect";
constexpr std::string_view EntityInfoClose = "main_rect/tittle/close_btn";

std::string ScreenName(UIId screen) {
    const std::string_view name = EnumName(screen);
    return name.empty() ? std::to_string(static_cast<int>(screen)) : std::string(name);
}

// The rectangle of an element's own object; null for none.
Engine::UiRect* RectOf(Engine::Component* element) {
    return element && element->GetNode() ? element->GetNode()->GetOrAdd<Engine::UiRect>() : nullptr;
}
Engine::UiRect* RectOf(Engine::Node* node) {
    return node && !node->IsDestroyed() ? node->GetOrAdd<Engine::UiRect>() : nullptr;
}

// A getter of an element of a screen of class V: nothing for a view of another class.
template <class V, class F> GuideMgr::TargetGetter On(F get) {
    return [get](UIViewBase* view) -> Engine::UiRect* {
        V* typed = dynamic_cast<V*>(view);
        return typed ? get(*typed) : nullptr;
    };
}
// An action on a screen of class V; with the view gone or of another class it gets null.
template <class V, class F> GuideMgr::ViewAction Do(F action) {
    return [action](UIViewBase* view) { action(dynamic_cast<V*>(view)); };
}

void FreezeTopStrip(UIGameView* view, bool frozen) {
    if (view) view->topLayoutFrozen = frozen;
}

// Runs the exit action once: at the end of the step, or when the routine is stopped before it.
class ExitGuard {
public:
    ExitGuard(GuideMgr::ViewAction action, Engine::Ref<UIViewBase> view) : action(std::move(action)), view(view) {}
    ~ExitGuard() { Run(); }
    ExitGuard(const ExitGuard&) = delete;
    ExitGuard& operator=(const ExitGuard&) = delete;
    void Run() {
        GuideMgr::ViewAction pending = std::exchange(action, {});
        if (pending) Engine::SafeCall("GuideMgr exit action", [&] { pending(view.Get()); });
    }

private:
    GuideMgr::ViewAction action;
    Engine::Ref<UIViewBase> view;
};

// Frame by frame while the condition holds; ends at once when it does not.
Engine::Routine WaitWhile(std::function<bool()> condition) {
    while (condition())
        co_await Engine::WaitFrame();
}

bool ScreenBusy(UIId screen) {
    const UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(screen);
    return ctrl && ctrl->isBusy;
}

bool MapFlag(bool (MergeMapMgr::*flag)() const) {
    return MergeMapMgr::HasInstance() && (MergeMapMgr::Instance().*flag)();
}

UIGameOrderNodeWidget* FindOrderNode(UIGameView& view, int orderId, std::string_view step) {
    UIGameOrderNodeWidget* node = view.FindOrderNode(orderId);
    if (!node) Log::Warn("GuideMgr.{0}: no order node of order {1}", step, orderId);
    return node;
}

// The map's gestures are unlocked when the building step ends, however it ends.
class MapInputUnlock {
public:
    MapInputUnlock() = default;
    ~MapInputUnlock() {
        if (MergeMapMgr::HasInstance()) MergeMapMgr::Instance().SetInputLocked(false);
    }
    MapInputUnlock(const MapInputUnlock&) = delete;
    MapInputUnlock& operator=(const MapInputUnlock&) = delete;
};

} // namespace

Engine::Routine GuideMgr::RunUIStep(Guide guide, UIId screen, TargetGetter target, TargetGetter highlight,
                                    ViewAction enter, ViewAction exit, bool okButton, PreWait preWait) {
    const UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(screen);
    if (!ctrl || !ctrl->isOpen) {
        Log::Warn("GuideMgr.RunUIStep: guide {0}: the screen {1} is not open; the step ends", guide.id(),
                  ScreenName(screen));
        co_return;
    }
    auto busy = [screen] { return ScreenBusy(screen); };
    co_await WaitWhile(std::move(busy));
    // The manager may have started afresh, or the screen closed, meanwhile.
    ctrl = UIMgr::Instance().GetCtrl(screen);
    Engine::Ref<UIViewBase> view(ctrl && ctrl->isOpen ? ctrl->GetView() : nullptr);
    if (!view) {
        Log::Warn("GuideMgr.RunUIStep: guide {0}: the screen {1} has no view; the step ends", guide.id(),
                  ScreenName(screen));
        co_return;
    }
    Engine::Ref<Engine::UiRect> targetRect(target ? target(view.Get()) : nullptr);
    if (!targetRect) {
        Log::Warn("GuideMgr.RunUIStep: guide {0}: its element of the screen {1} cannot be found; the step ends",
                  guide.id(), ScreenName(screen));
        co_return;
    }
    Engine::Ref<Engine::UiRect> highlightRect(highlight ? highlight(view.Get()) : nullptr);

    if (enter) enter(view.Get());
    ExitGuard exitGuard(std::move(exit), view);
    if (preWait) co_await preWait();
    if (!targetRect) {
        Log::Warn("GuideMgr.RunUIStep: guide {0}: its element of the screen {1} went away; the step ends", guide.id(),
                  ScreenName(screen));
        co_return;
    }

    ShowUIGuide(guide, targetRect.Get(), highlightRect.Get(), okButton);
    if (UIMgr::Instance().IsOpen(UIId::Guide)) ++uiGuidesOpened;
    co_await GameUtil::WaitWhileOpen(UIId::Guide);
    exitGuard.Run();
}

Engine::Routine GuideMgr::WaitMapPanels() {
    // A loop, not WaitWhile with a closure holding the Ref: a closure with such captures made inside a co_await
    // expression is destroyed twice by our compiler.
    const Engine::Ref<UIMainView> view(UIMgr::Instance().GetView<UIMainView>(UIId::Main));
    while (view && view->IsPanelsMoving())
        co_await Engine::WaitFrame();
}

// --- the board screen ---

Engine::Routine GuideMgr::RunBoxButtonStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::Game, On<UIGameView>([](UIGameView& view) {
                           Engine::UiRect* info = view.InfoRect();
                           return RectOf(UIBindings::Find(info ? info->GetNode() : nullptr, InfoPanelPaths::BoxBtn));
                       }),
                       {}, {}, {}, false, {});
}

Engine::Routine GuideMgr::RunBubbleButtonStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::Game, On<UIGameView>([](UIGameView& view) {
                           Engine::UiRect* info = view.InfoRect();
                           return RectOf(UIBindings::Find(info ? info->GetNode() : nullptr, InfoPanelPaths::BubbleBtn));
                       }),
                       {}, {}, {}, false, {});
}

Engine::Routine GuideMgr::RunMapButtonStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::Game,
                       On<UIGameView>([](UIGameView& view) { return RectOf(view.MapBtn()); }), {}, {}, {}, false, {});
}

Engine::Routine GuideMgr::RunShopButtonStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::Game,
                       On<UIGameView>([](UIGameView& view) { return RectOf(view.ShopBtn()); }), {}, {}, {}, false, {});
}

Engine::Routine GuideMgr::RunEnergyStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::Game, On<UIGameView>([](UIGameView& view) {
                           UITopWidget* bar = view.TopWidget();
                           return bar ? bar->EnergyRect() : nullptr;
                       }),
                       {}, {}, {}, true, {});
    // The energy pop-up follows whether or not the counter was pointed at.
    UIMgr& ui = UIMgr::Instance();
    if (!UIMgr::IsAvailable(UIId::PopEnergy)) {
        Log::Info("GuideMgr.RunEnergyStep: the energy pop-up is not in this build");
    } else if (!ui.IsOpen(UIId::PopEnergy)) {
        ui.Open(UIId::PopEnergy);
    }
}

Engine::Routine GuideMgr::RunCacheStep(Guide guide) {
    if (!MergeGameMgr::HasInstance() || !MergeGameMgr::Instance().Grid()) {
        Log::Warn("GuideMgr.RunCacheStep: guide {0}: no board is loaded; the step ends", guide.id());
        co_return;
    }
    // The node springs open when the first award waits: the guide points at it once it stands where it stays.
    co_await WaitWhile([] {
        UIGameView* view = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
        return view && view->IsTopNodeAnimating(TopNodeKind::Cache);
    });
    // The widget's tap is on its cache_rect: the guide points there (the guide performs the target's click) and
    // lifts the whole widget.
    const TargetGetter cacheButton = On<UIGameView>([](UIGameView& view) -> Engine::UiRect* {
        UIGameCacheWidget* cache = view.CacheWidgetView();
        return cache ? cache->CacheRect() : nullptr;
    });
    const TargetGetter cacheRoot = On<UIGameView>([](UIGameView& view) -> Engine::UiRect* {
        UIGameCacheWidget* cache = view.CacheWidgetView();
        return cache ? cache->Rect() : nullptr;
    });
    const ViewAction freeze = Do<UIGameView>([](UIGameView* view) { FreezeTopStrip(view, true); });
    const ViewAction thaw = Do<UIGameView>([](UIGameView* view) { FreezeTopStrip(view, false); });

    if (!guide.force()) {
        co_await RunUIStep(std::move(guide), UIId::Game, cacheButton, cacheRoot, freeze, thaw, false, {});
        co_return;
    }
    // Forced: point at the cache again after every item taken out, until it is empty or the board is full.
    while (true) {
        const std::vector<MergeEntity*>* cache = MergeGameMgr::Instance().GetCache();
        if (!cache || cache->empty()) co_return;
        const int opened = uiGuidesOpened;
        co_await RunUIStep(guide, UIId::Game, cacheButton, cacheRoot, freeze, thaw, false, {});
        // A pass that pointed at nothing would point at nothing again.
        if (uiGuidesOpened == opened) co_return;
        co_await GameUtil::WaitWhileOpen(UIId::NewCreator);
        if (!MergeGameMgr::Instance().Grid() || MergeGameMgr::Instance().CountFreeCells() == 0) co_return;
    }
}

Engine::Routine GuideMgr::RunUpgradeStep(Guide guide) {
    co_await WaitWhile([] {
        UIGameView* view = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
        return view && view->IsTopNodeAnimating(TopNodeKind::Upgrade);
    });
    co_await RunUIStep(
        std::move(guide), UIId::Game, On<UIGameView>([](UIGameView& view) { return RectOf(view.UpgradeWidget()); }),
        On<UIGameView>([](UIGameView& view) -> Engine::UiRect* {
            Engine::Component* widget = view.UpgradeWidget();
            return widget ? RectOf(UIBindings::Find(widget->GetNode(), UpgradeWidgetHighlight)) : nullptr;
        }),
        Do<UIGameView>([](UIGameView* view) { FreezeTopStrip(view, true); }),
        Do<UIGameView>([](UIGameView* view) { FreezeTopStrip(view, false); }), false, {});
}

// --- the order strip ---

Engine::Routine GuideMgr::RunOrderStep(Guide guide) {
    std::int32_t orderId = 0;
    if (!StaticHelpers::TryParseInt(guide.guideparam(), orderId)) orderId = 0;
    const auto node = [orderId](UIGameView* view) -> UIGameOrderNodeWidget* {
        return view ? view->FindOrderNode(orderId) : nullptr;
    };
    // The getters are made before the co_await: closures written inside it are destroyed twice (Routine.h).
    TargetGetter claim = On<UIGameView>([orderId](UIGameView& view) -> Engine::UiRect* {
        UIGameOrderNodeWidget* found = FindOrderNode(view, orderId, "RunOrderStep");
        return found ? RectOf(found->ClaimBtn()) : nullptr;
    });
    TargetGetter whole = On<UIGameView>([orderId](UIGameView& view) -> Engine::UiRect* {
        UIGameOrderNodeWidget* found = FindOrderNode(view, orderId, "RunOrderStep");
        return found ? found->Rect() : nullptr;
    });
    ViewAction lift = Do<UIGameView>([node](UIGameView* view) {
        if (UIGameOrderNodeWidget* found = node(view)) found->SetGuideHighlight(true);
        FreezeTopStrip(view, true);
    });
    ViewAction drop = Do<UIGameView>([node](UIGameView* view) {
        if (UIGameOrderNodeWidget* found = node(view)) found->SetGuideHighlight(false);
        FreezeTopStrip(view, false);
    });
    co_await RunUIStep(std::move(guide), UIId::Game, std::move(claim), std::move(whole), std::move(lift), std::move(drop),
                       false, {});
}

Engine::Routine GuideMgr::RunOrderItemStep(Guide guide) {
    const std::vector<std::int32_t> parts = StaticHelpers::SplitInts(guide.guideparam(), '-');
    if (parts.size() < 3) {
        Log::Warn("GuideMgr.RunOrderItemStep: guide {0}: the parameter \"{1}\" is not order-item-level", guide.id(),
                  guide.guideparam());
        co_return;
    }
    const int orderId = parts[0], itemId = parts[1], level = parts[2] - 1;
    TargetGetter demanded = On<UIGameView>([orderId, itemId, level](UIGameView& view) -> Engine::UiRect* {
        UIGameOrderNodeWidget* node = FindOrderNode(view, orderId, "RunOrderItemStep");
        if (!node) return nullptr;
        UIGameOrderEntityWidget* demand = node->FindEntityWidget(itemId, level);
        if (!demand) Log::Warn("GuideMgr.RunOrderItemStep: order {0} demands no item {1}-{2}", orderId, itemId, level + 1);
        return demand ? demand->Rect() : nullptr;
    });
    ViewAction first = Do<UIGameView>([this, orderId](UIGameView* view) {
        SetGuideOrderId(orderId);
        if (!view) return;
        view->RefreshOrders();
        view->LayoutTopStrip();
        view->topLayoutFrozen = true;
    });
    ViewAction back = Do<UIGameView>([this](UIGameView* view) {
        SetGuideOrderId(0);
        if (!view) return;
        view->topLayoutFrozen = false;
        view->RefreshOrders();
        view->LayoutTopStrip();
    });
    co_await RunUIStep(std::move(guide), UIId::Game, std::move(demanded), {}, std::move(first), std::move(back), false,
                       {});
}

// --- the town map and its screens ---

Engine::Routine GuideMgr::RunPlayButtonStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::Main,
                       On<UIMainView>([](UIMainView& view) { return RectOf(view.PlayBtn()); }), {}, {}, {}, false,
                       [this] { return WaitMapPanels(); });
}

Engine::Routine GuideMgr::RunBookButtonStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::Main,
                       On<UIMainView>([](UIMainView& view) { return RectOf(view.BookBtn()); }), {}, {}, {}, false,
                       [this] { return WaitMapPanels(); });
}

Engine::Routine GuideMgr::RunBuildingUpgradeStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::BuildingInfo,
                       // An unaffordable stage shows its disabled button instead: nothing to point at.
                       On<UIBuildingInfoView>([](UIBuildingInfoView& view) {
                           return view.UpgradeShown() ? RectOf(view.UpgradeBtn()) : nullptr;
                       }),
                       {},
                       {}, {}, false, {});
    // The upgrade the tap started plays on the map; the next step waits for its end.
    co_await WaitWhile([] { return MapFlag(&MergeMapMgr::IsBuildingBusy); });
}

Engine::Routine GuideMgr::RunFinishConfirmStep(Guide guide) {
    co_await RunUIStep(std::move(guide), UIId::BuildingFinish,
                       On<UIBuildingFinishView>([](UIBuildingFinishView& view) { return RectOf(view.ConfirmBtn()); }),
                       {}, {}, {}, false, {});
}

Engine::Routine GuideMgr::RunInfoCloseStep(Guide guide) {
    // The item information screen binds its close button at this path below its root.
    co_await RunUIStep(std::move(guide), UIId::EntityInfo,
                       [](UIViewBase* view) -> Engine::UiRect* {
                           return view ? RectOf(UIBindings::Find(view->GetNode(), EntityInfoClose)) : nullptr;
                       },
                       {}, {}, {}, false, {});
}

Engine::Routine GuideMgr::RunBuildingStep(Guide guide) {
    MergeGameMgr::Instance().LeaveBoard(0);
    std::int32_t buildingId = 0;
    if (!StaticHelpers::TryParseInt(guide.guideparam(), buildingId) || buildingId <= 0) {
        Log::Warn("GuideMgr.RunBuildingStep: guide {0}: \"{1}\" is no building", guide.id(), guide.guideparam());
        co_return;
    }
    MapInputUnlock unlock;
    MergeMapMgr::Instance().FocusBuilding(true, buildingId, {0, 0, 0}, false, false);
    co_await WaitWhile([] { return MapFlag(&MergeMapMgr::IsFocusing); });
    ShowBuildingGuide(guide, buildingId);
    co_await GameUtil::WaitWhileOpen(UIId::Guide);
}

// --- the dialogues ---

Engine::Routine GuideMgr::RunDialogStep(Guide guide) {
    ShowDialogGuide(guide);
    co_await GameUtil::WaitWhileOpen(UIId::Guide);
}

} // namespace Game
