/*
 * Moves pooled icons through show_rect space with tweens and settles what a flight stands for when
 * it lands. Points of the board and of other rectangles become screen points and then show_rect
 * points; a flight takes an icon from its pool, places it, animates it in a sequence and returns
 * it in a completion callback. Infinite energy and cells about to open are still owed while their
 * icons are in the air, so they are recorded in the shared State and settled by the landing or by
 * the destructor. The destructor takes over these debts and ends the State's lifetime before it
 * pays them, so a debt is paid once.
 */
#include "screens/board/UIGameFlyIcons.h"

#include "board/MergeCell.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/Variant.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Lifetime.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasView.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "systems/props/PropMgr.h"
#include "ui/UILayers.h"
#include "ui/UITopWidget.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Game {

namespace {

using Engine::Vec2;
using Engine::Vec3;

// Prop flights from the board: at least this long, else one second per 1000 units of way.
constexpr float PropFlyMinSeconds = 0.6f;
// Counted in show_rect units. A way of 900 units takes 0.9 s; one of 300 units would take 0.3 s
// and is held at the 0.6 s minimum.
constexpr float PropFlyUnitsPerSecond = 1000.0f;
constexpr float PropFlyEndScale = 0.4f;
constexpr float CoinFlySeconds = 0.5f;
constexpr float AwardFlySeconds = 0.5f;
constexpr float AwardFlyStep = 0.05f;
constexpr float ExpFlySeconds = 0.7f;
constexpr float ExpStartScale = 0.4f;
// Where the experience icons leave the resource bar: its level holder.
constexpr std::string_view ExpHolderPath = "ui_top_exp_rect/exp_rect";

// The point of show_rect's space where a rect's pivot sits: its node's local position.
Vec2 PositionOf(const Engine::UiRect* rect) {
    if (!rect || !rect->GetNode()) return {0, 0};
    const Vec3 p = rect->GetNode()->LocalPosition();
    return {p.x, p.y};
}

// Moves a rect so that its pivot sits at a point of its parent's space, whatever its anchors.
void PlaceAt(Engine::UiRect* rect, Vec2 point) {
    if (!rect || !rect->GetNode()) return;
    // Local position minus anchored position is the offset that the anchors add. With a local
    // position of (100, 50) and an anchored one of (20, 10) the base is (80, 40), so the point
    // (200, 90) needs the anchored position (120, 50).
    const Vec2 anchorBase = PositionOf(rect) - rect->AnchorPos();
    rect->SetAnchorPos(point - anchorBase);
}

int ItemSprite(int id, int level) {
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(id, level);
    ResMgr* res = ResMgr::Instance();
    // A missing config is tolerated above, so callers need not check the id and level first;
    // without a resource manager the result is -1.
    if (!res) return -1;
    return res->GetEntitySprite(config ? config->sprite() : std::string());
}

// Null for a missing widget, for one whose node is gone and for one without a rectangle, so a
// caller can test this single result after taking a widget.
Engine::UiRect* WidgetRect(UIGameEntityFlyWidget* widget) {
    return widget && widget->GetNode() ? widget->GetNode()->Get<Engine::UiRect>() : nullptr;
}

// Opens the cells of a cell-unlock flight that are still covered. They are found again by place: the board may
// have changed meanwhile; nothing opens on another board.
void UnlockCells(const std::string& board, const std::vector<std::pair<int, int>>& cells) {
    MergeGameMgr& boards = MergeGameMgr::Instance();
    MergeGrid* grid = boards.Grid();
    if (!grid || boards.BoardName() != board) return;
    for (const auto& [x, y] : cells)
        if (MergeCell* cell = grid->GetCell(x, y); cell && !cell->IsUnlocked()) cell->TryOpen(true);
    // Done once after the loop, not per cell, and also when none of the cells was left to open.
    boards.MarkDirty();
    boards.RequestOrderCheck();
}

// Grants the prop of a flight from the board on its arrival (or at once when it cannot fly).
void GrantBoardProp(UITopWidget* topWidget, PropType prop, int amount) {
    // Unlike the other props, this one is added here and not merely shown, so a flight may come
    // through here only once. The ticket of a pending grant sees to that.
    if (prop == PropType::InfinityEnergy) {
        PropMgr::Instance().AddProp(prop, amount, PropChangeReason::None, true, true);
        return;
    }
    // Every other prop was granted by the board already: the counter only catches up with it.
    if (topWidget) topWidget->AnimateTo(prop, PropMgr::Instance().GetProp(prop));
}

} // namespace

// Callbacks reach this through the helper's own pointer, so life has to end before the pools and
// records go.
struct UIGameFlyIcons::State {
    // Every tween and callback of the icons ends with this, so none reaches into a destroyed helper.
    Engine::Lifetime life;
    // Idle widgets, reused from the front. An entry may outlive its widget, so whoever takes one
    // checks that Get() is not null.
    std::deque<Engine::Ref<UIGameEntityFlyWidget>> flyWidgetPool;
    std::deque<Engine::Ref<Engine::UiRect>> expIconPool;
    Engine::Tween cellUnlock;
    // Infinite energy on its way: granted on arrival, or when the screen goes before the icon lands.
    struct PendingGrant {
        // Tells apart grants of equal amount. Numbering starts at 1, because nextTicket is raised
        // before it is used.
        int ticket = 0;
        int amount = 0;
    };
    std::vector<PendingGrant> pendingGrants;
    int nextTicket = 0;
    // The cells of the running cell-unlock flight, by board and place: opened when it ends, however it ends.
    struct PendingUnlock {
        std::string board;
        std::vector<std::pair<int, int>> cells;
    };
    // One flight at most: PlayCellUnlockFlight completes a running one before it stores the next.
    std::optional<PendingUnlock> pendingUnlock;

    Engine::LifetimeToken Token() const { return life.Token(); }
    // True only for the first call with a pending ticket, which makes it the right to pay the
    // grant. Flights may land in another order than they started: with 1, 2 and 3 pending, taking
    // 2 leaves 1 and 3.
    bool TakePending(int ticket) {
        auto it = std::find_if(pendingGrants.begin(), pendingGrants.end(),
                               [ticket](const PendingGrant& g) { return g.ticket == ticket; });
        if (it == pendingGrants.end()) return false;
        pendingGrants.erase(it);
        return true;
    }
};

// Keeps a reference to the parts, so they must outlive the helper. Their refs are read anew on
// each call and may be filled in after construction.
UIGameFlyIcons::UIGameFlyIcons(UIGameScreenParts& screenParts) : parts(screenParts), state(std::make_unique<State>()) {}

UIGameFlyIcons::~UIGameFlyIcons() {
    // Flights cut short by the screen going still pay what they carry, and no cell stays half uncovered.
    std::vector<State::PendingGrant> pending = std::move(state->pendingGrants);
    std::optional<State::PendingUnlock> unlock = std::move(state->pendingUnlock);
    // Ended after the debts were moved to locals and before they are paid, so no landing callback
    // can pay one a second time while the code below runs.
    state->life.End();
    // The managers are reached only while the engine context exists; without it the pending grants
    // and cells are let go.
    if (!Engine::HasContext()) return;
    for (const State::PendingGrant& grant : pending)
        Engine::SafeCall("UIGameFlyIcons.GrantOnClose", [&grant] {
            PropMgr::Instance().AddProp(PropType::InfinityEnergy, grant.amount, PropChangeReason::None, true, true);
        });
    if (unlock)
        Engine::SafeCall("UIGameFlyIcons.UnlockOnClose", [&unlock] { UnlockCells(unlock->board, unlock->cells); });
}

// (0, 0, 0) is also a real screen point, so a caller that must tell failure apart has to check the
// rectangle itself.
Vec3 UIGameFlyIcons::ToScreenPoint(Engine::UiRect* rect) const {
    Engine::Canvas* canvas = parts.canvas.Get();
    if (!rect || !rect->GetNode() || !canvas) return {0, 0, 0};
    // The canvas's view: its camera, or the screen itself for a canvas drawn straight onto it.
    const Engine::CanvasView view = canvas->View();
    if (!view.valid) return {0, 0, 0};
    const Vec2 screen = view.ToScreen(rect->GetNode()->WorldPosition());
    return {screen.x, screen.y, 0};
}

Vec2 UIGameFlyIcons::ScreenToShowLocal(Vec3 screenPoint) const {
    Vec2 local{0, 0};
    Engine::UiRect* show = parts.showRect.Get();
    Engine::Canvas* canvas = parts.canvas.Get();
    if (!show || !canvas) return local;
    const Engine::CanvasView view = canvas->View();
    if (!view.valid) return local;
    // Uses the camera of the same canvas view as ToScreenPoint. With another one the two
    // conversions would not match and icons would start or land beside their rectangles.
    show->ScreenToLocal({screenPoint.x, screenPoint.y}, view.camera, local);
    return local;
}

// Goes by way of the screen because the rectangle may hang under a different parent than
// show_rect, where its local position means something else.
Vec2 UIGameFlyIcons::GetShowPosition(Engine::UiRect* rect) const {
    return ScreenToShowLocal(ToScreenPoint(rect));
}

float UIGameFlyIcons::CumulativeScale(Engine::UiRect* rect, Engine::UiRect* root) {
    float scale = 1.0f;
    const Engine::Node* stop = root ? root->GetNode() : nullptr;
    // Only x is read, so the scales are taken as uniform. A rect at 0.5 under a parent at 2 gives
    // 1.0, and a null rect gives 1. If root is not among the parents, the walk runs to the top.
    for (const Engine::Node* node = rect ? rect->GetNode() : nullptr; node && node != stop; node = node->Parent())
        scale *= node->LocalScale().x;
    return scale;
}

// Drops pool entries whose widget was destroyed and spawns only when the pool has run dry. A
// widget taken here is in no pool until ReturnFlyWidget, so each path of a flight has to hand it
// back.
UIGameEntityFlyWidget* UIGameFlyIcons::TakeFlyWidget() {
    while (!state->flyWidgetPool.empty()) {
        Engine::Ref<UIGameEntityFlyWidget> pooled = state->flyWidgetPool.front();
        state->flyWidgetPool.pop_front();
        if (UIGameEntityFlyWidget* widget = pooled.Get()) {
            // A returned widget rests at scale 0 and may still have its burst on, so both are
            // reset before it is used again.
            widget->SetBurst(false);
            widget->GetNode()->SetLocalScale(1.0f);
            return widget;
        }
    }
    Engine::UiRect* show = parts.showRect.Get();
    ResMgr* res = ResMgr::Instance();
    if (!show || !res) return nullptr;
    Engine::Node* node = res->Spawn(PrefabName::UI_GAME_ENTITY_FLY_WIDGET, show->GetNode());
    if (!node) return nullptr;
    auto* widget = node->GetOrAdd<UIGameEntityFlyWidget>();
    widget->Init(parts.canvas.Get(), RenderLayers::MiddleUI());
    node->SetLocalScale(1.0f);
    return widget;
}

void UIGameFlyIcons::ReturnFlyWidget(UIGameEntityFlyWidget* widget) {
    if (!widget || !widget->GetNode()) return;
    // Idle widgets are hidden by scale and their node stays active, unlike the experience icons,
    // which are deactivated.
    widget->GetNode()->SetLocalScale(0.0f);
    // A second return of the same widget is ignored. Queued twice, it would be handed to two
    // flights at once.
    for (const auto& pooled : state->flyWidgetPool)
        if (pooled.Get() == widget) return;
    state->flyWidgetPool.emplace_back(widget);
}

void UIGameFlyIcons::FlyPropFromBoard(Vec3 screenPoint, int id, int level, PropType prop, int amount) {
    UITopWidget* topWidget = parts.topWidget.Get();
    Engine::UiRect* counter = topWidget ? topWidget->GetFlyTarget(prop) : nullptr;
    // A widget is taken only when there is a counter to reach. A missing counter and a missing
    // widget both end in a null rect, so one test covers them, and a widget without a rectangle
    // still goes back to the pool.
    UIGameEntityFlyWidget* widget = counter ? TakeFlyWidget() : nullptr;
    Engine::UiRect* rect = WidgetRect(widget);
    if (!rect) {
        ReturnFlyWidget(widget);
        // Nothing to fly to (or with): the reward is not lost for it.
        GrantBoardProp(topWidget, prop, amount);
        return;
    }
    // Both ends are read once, at the start: a counter that moves during the flight is not
    // followed, unlike the cache icon in FlyAwardToCache.
    const Vec2 end = GetShowPosition(counter);
    const Vec2 start = ScreenToShowLocal(screenPoint);
    const float startScale = parts.itemFlyScale;
    widget->SetSprite(ItemSprite(id, level));
    widget->GetNode()->SetLocalScale(startScale);
    PlaceAt(rect, start);

    const float seconds = std::max(PropFlyMinSeconds, Vec2::Distance(start, end) / PropFlyUnitsPerSecond);
    const int ticket = ++state->nextTicket;
    // Recorded before the flight is built, so that the destructor can pay the grant should the
    // landing never come. Other props leave no record, as they are already granted.
    if (prop == PropType::InfinityEnergy) state->pendingGrants.push_back({ticket, amount});

    // The callbacks hold refs, since the widget or the bar may be destroyed during the flight; the
    // helpers they call accept the null that Get() then gives.
    Engine::Ref<UIGameEntityFlyWidget> ref(widget);
    Engine::Ref<UITopWidget> bar(topWidget);
    Engine::Tween seq = Engine::Tweens::Sequence(state->Token());
    if (parts.owner) seq.BindTo(parts.owner->Life().Token());
    Engine::Tween move = Engine::Tweens::Value(widget->GetNode()->Life().Token(), start, end, seconds,
                                               [ref](Vec2 p) { PlaceAt(WidgetRect(ref.Get()), p); });
    seq.Then(move.Ease(Engine::Ease::InCubic));
    seq.With(
        Engine::Tweens::Scale(widget->GetNode(), PropFlyEndScale * startScale, seconds).Ease(Engine::Ease::InCubic));
    seq.Call([this, ref, bar, prop, amount, ticket] {
        // The widget goes back whatever becomes of the ticket; only the grant depends on it.
        ReturnFlyWidget(ref.Get());
        if (prop == PropType::InfinityEnergy && !state->TakePending(ticket)) return;
        GrantBoardProp(bar.Get(), prop, amount);
    });
}

void UIGameFlyIcons::FlyCoin(PropType prop, Engine::UiRect* source, float startScale) {
    UITopWidget* topWidget = parts.topWidget.Get();
    // Without a source or a bar no event is raised either; the immediate event below is for a
    // missing counter or widget.
    if (!source || !topWidget) return;
    // The way leads to the money counter whatever prop is; prop only selects the amount that the
    // event reports.
    Engine::UiRect* counter = topWidget->GetFlyTarget(PropType::Money);
    UIGameEntityFlyWidget* widget = counter ? TakeFlyWidget() : nullptr;
    Engine::UiRect* rect = WidgetRect(widget);
    if (!rect) {
        ReturnFlyWidget(widget);
        // The coins are the player's already; the counter shows them at once.
        ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(prop, PropMgr::Instance().GetProp(prop)));
        return;
    }
    const Vec2 start = GetShowPosition(source);
    const Vec2 end = GetShowPosition(counter);
    ResMgr* res = ResMgr::Instance();
    widget->SetSprite(res ? res->GetSprite(SpriteName::SPRITE_COMMON_MONEY) : -1);
    widget->GetNode()->SetLocalScale(startScale);
    PlaceAt(rect, start);

    Engine::Ref<UIGameEntityFlyWidget> ref(widget);
    Engine::Tween seq = Engine::Tweens::Sequence(state->Token());
    if (parts.owner) seq.BindTo(parts.owner->Life().Token());
    seq.Then(Engine::Tweens::Value(widget->GetNode()->Life().Token(), start, end, CoinFlySeconds, [ref](Vec2 p) {
                 PlaceAt(WidgetRect(ref.Get()), p);
             }).Ease(Engine::Ease::InQuad));
    seq.Call([this, ref, prop] {
        ReturnFlyWidget(ref.Get());
        // The amount is read on landing, not at the start, so changes made during the flight are
        // included.
        ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(prop, PropMgr::Instance().GetProp(prop)));
    });
}

// Only pictures move here: nothing is put into the cache and no grant is recorded. A count of 0 or
// less launches no icon.
void UIGameFlyIcons::FlyAwardToCache(int id, int level, int count, Engine::UiRect* source, float startScale) {
    if (!source || !parts.cacheIcon || !ConfigMgr::Instance().GetItemConfig(id, level)) return;
    const Vec2 start = GetShowPosition(source);
    const int sprite = ItemSprite(id, level);
    Engine::Tween seq = Engine::Tweens::Sequence(state->Token());
    if (parts.owner) seq.BindTo(parts.owner->Life().Token());
    for (int i = 0; i < count; ++i) {
        UIGameEntityFlyWidget* widget = TakeFlyWidget();
        Engine::UiRect* rect = WidgetRect(widget);
        if (!rect) {
            ReturnFlyWidget(widget);
            Log::Error("UIGameFlyIcons.FlyAwardToCache failed, no fly widget");
            // Stops at the first icon that cannot be made; those already added to the sequence
            // still fly.
            break;
        }
        widget->SetSprite(sprite);
        widget->GetNode()->SetLocalScale(startScale);
        PlaceAt(rect, start);
        Engine::Ref<UIGameEntityFlyWidget> ref(widget);
        // The cache icon moves when the strip scrolls: its position is read again on every step, and the last
        // one seen stays the target should it go.
        auto target = std::make_shared<Vec2>(GetShowPosition(parts.cacheIcon.Get()));
        // Animates the share of the way instead of a point, because the end may move. From x 100
        // to a target at 300, a share of 0.25 gives 150; if the target shifts to 500, the same
        // share gives 200.
        Engine::Tween fly = Engine::Tweens::Value(widget->GetNode()->Life().Token(), 0.0f, 1.0f, AwardFlySeconds,
                                                  [this, ref, target, start, startScale](float v) {
                                                      UIGameEntityFlyWidget* w = ref.Get();
                                                      if (!w) return;
                                                      if (Engine::UiRect* icon = parts.cacheIcon.Get())
                                                          *target = GetShowPosition(icon);
                                                      const float f = std::clamp(v, 0.0f, 1.0f);
                                                      PlaceAt(WidgetRect(w), start + (*target - start) * f);
                                                      // Ends at scale 1 whatever the start: from 0.6 it is
                                                      // 0.8 halfway.
                                                      w->GetNode()->SetLocalScale(startScale + (1.0f - startScale) * f);
                                                  });
        // The tween was made on the widget's lifetime, but its step also reads this helper's
        // parts, so it must end with the helper too.
        fly.Ease(Engine::Ease::OutQuad).BindTo(state->Token());
        fly.AtComplete([this, ref] { ReturnFlyWidget(ref.Get()); });
        // Icon 3 starts at 0.15 s and lands at 0.65 s. The widgets are all taken before the first
        // one moves, so ten awards need ten widgets.
        seq.At(static_cast<float>(i) * AwardFlyStep, fly);
    }
}

void UIGameFlyIcons::PlayCellUnlockFlight() {
    // Has to come first: completing the running flight opens its cells, so the search below does
    // not collect them again.
    StopCellUnlockFlight();
    const int level = SaveMgr::GetInt(PlayerDataKey::CurLevel);
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    MergeGrid* grid = mgr.Grid();
    if (!grid) return;
    std::vector<MergeCell*> cells;
    grid->ForEachCell([&cells, level](MergeCell* cell) {
        // At level 5, covered cells with unlock level 3 or 5 are taken; 6 is still out of reach,
        // and 0 or less is not opened by level.
        if (cell && cell->IsPresent() && !cell->IsUnlocked() && cell->UnlockLevel() > 0 && cell->UnlockLevel() <= level)
            cells.push_back(cell);
    });
    if (cells.empty()) return;

    UITopWidget* topWidget = parts.topWidget.Get();
    Engine::UiRect* expRect = nullptr;
    if (topWidget && topWidget->GetNode()) {
        // The holder inside the bar is preferred; the experience counter is used when the holder
        // or its rectangle is absent.
        if (Engine::Node* holder = topWidget->GetNode()->Find(ExpHolderPath)) expRect = holder->Get<Engine::UiRect>();
        if (!expRect) expRect = topWidget->GetFlyTarget(PropType::Exp);
    }
    const Vec2 start = GetShowPosition(expRect);

    Engine::Tween seq = Engine::Tweens::Sequence(state->Token());
    if (parts.owner) seq.BindTo(parts.owner->Life().Token());
    std::vector<std::pair<int, int>> unlocking;
    for (MergeCell* cell : cells) {
        // Noted before an icon is asked for, so a cell that gets no icon still opens with the
        // others.
        unlocking.emplace_back(cell->X(), cell->Y());
        Engine::UiRect* icon = TakeExpIcon();
        if (!icon) continue;
        PlaceAt(icon, start);
        icon->GetNode()->SetLocalScale(ExpStartScale);
        const Vec2 end = ScreenToShowLocal(Vec3(mgr.CellToScreen(cell), 0));
        Engine::Ref<Engine::UiRect> ref(icon);
        Engine::Tween move = Engine::Tweens::Value(icon->GetNode()->Life().Token(), start, end, ExpFlySeconds,
                                                   [ref](Vec2 p) { PlaceAt(ref.Get(), p); });
        move.Ease(Engine::Ease::OutSine).BindTo(state->Token());
        move.AtComplete([this, ref] { ReturnExpIcon(ref.Get()); });
        // Every icon is added at time 0, so they leave together and land together after 0.7 s,
        // however many cells there are.
        seq.At(0, move);
        seq.At(0, Engine::Tweens::Scale(icon->GetNode(), 1.0f, ExpFlySeconds).Ease(Engine::Ease::InSine));
    }
    // Covers fade for all collected cells, with or without an icon, over the time of the flight.
    // Opening the cells is left to the closing call.
    for (MergeCell* cell : cells)
        cell->FadeOutCover(seq, ExpFlySeconds);
    state->pendingUnlock = State::PendingUnlock{mgr.BoardName(), std::move(unlocking)};
    seq.Call([this] {
        // Taken out before the cells open, so that code set off by the opening finds no unlock
        // pending. The reset is needed because an optional that was moved from still holds a
        // value.
        std::optional<State::PendingUnlock> unlock = std::move(state->pendingUnlock);
        state->pendingUnlock.reset();
        if (unlock) UnlockCells(unlock->board, unlock->cells);
    });
    state->cellUnlock = seq;
}

void UIGameFlyIcons::StopCellUnlockFlight() {
    // The member is cleared before Complete, because completing runs the closing call, and code
    // reached from there must not find this flight still running.
    Engine::Tween running = state->cellUnlock;
    state->cellUnlock = {};
    if (running.IsActive()) running.Complete();
}

// Works like TakeFlyWidget, but leaves scale and place to the caller, since a pooled icon keeps
// those of its last flight.
Engine::UiRect* UIGameFlyIcons::TakeExpIcon() {
    while (!state->expIconPool.empty()) {
        Engine::Ref<Engine::UiRect> pooled = state->expIconPool.front();
        state->expIconPool.pop_front();
        if (Engine::UiRect* icon = pooled.Get()) {
            icon->GetNode()->SetActive(true);
            return icon;
        }
    }
    Engine::UiRect* show = parts.showRect.Get();
    ResMgr* res = ResMgr::Instance();
    if (!show || !res) return nullptr;
    Engine::Node* node = res->Spawn(PrefabName::UI_GAME_SHOW_EXP, show->GetNode());
    return node ? node->GetOrAdd<Engine::UiRect>() : nullptr;
}

void UIGameFlyIcons::ReturnExpIcon(Engine::UiRect* icon) {
    if (!icon || !icon->GetNode()) return;
    icon->GetNode()->SetActive(false);
    for (const auto& pooled : state->expIconPool)
        if (pooled.Get() == icon) return;
    state->expIconPool.emplace_back(icon);
}

// Counts entries, including those whose widget has been destroyed since; they are dropped when a
// later take reaches them.
int UIGameFlyIcons::PooledFlyWidgets() const {
    return static_cast<int>(state->flyWidgetPool.size());
}

int UIGameFlyIcons::PooledExpIcons() const {
    return static_cast<int>(state->expIconPool.size());
}

bool UIGameFlyIcons::CellUnlockRunning() const {
    return state->cellUnlock.IsActive();
}

} // namespace Game
