/*
 * Keeps the row of order nodes in step with the board: it takes nodes from a pool or spawns them,
 * sorts them so finished orders come first, and hands the board a snapshot of their states. A
 * claim, by tap, skip or item, goes through ClaimOrder, which completes the order on the board at
 * once and then starts a routine for the flights and the node's collapse. That routine and its
 * tweens run on the strip's lifetime token. A counter of running claims holds back new orders
 * until the routines end, and IsFinishing on the node keeps a second claim or a refresh off it
 * meanwhile.
 */
#include "screens/board/UIGameOrderStrip.h"

#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/anim/Tween.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Sort.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIText.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace Game {

namespace {

// One hook shared by every strip; as a function-local static it exists from its first use,
// whatever the static initialization order.
std::function<int()>& GuideHook() {
    static std::function<int()> hook;
    return hook;
}

// The sort key of a node: the guide's order first, then finished, partly finished, unfinished, the rest.
int SortKey(const UIGameOrderNodeWidget* node, int guideOrder) {
    // Keys grow from left to right in the strip, so a missing node sorts behind everything.
    if (!node) return 999;
    // An id of 0 means there is no guide order, so it must not match a node.
    if (guideOrder != 0 && node->GetOrderId() == guideOrder) return 0;
    switch (node->State) {
    case OrderState::Finish:
        return 1;
    case OrderState::PartFinish:
        return 2;
    case OrderState::UnFinish:
        return 3;
    default:
        return 4;
    }
}

// Counts the State each node holds now without recomputing it, so RefreshOrders can compare the
// number before and after its refresh. Dead refs are not counted.
int CountFinished(const std::vector<Engine::Ref<UIGameOrderNodeWidget>>& nodes) {
    return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](const auto& node) {
        return node.Get() && node.Get()->State == OrderState::Finish;
    }));
}

// Both id and level must match exactly; the demanded count plays no part, and a node without an
// order demands nothing.
bool Demands(const MergeProto::MergeOrderConfig* config, int id, int level) {
    if (!config) return false;
    return std::any_of(config->demands().begin(), config->demands().end(),
                       [&](const MergeProto::MergeOrderEntity& d) { return d.id() == id && d.lv() == level; });
}

// Places a widget of show_rect so that its node's local position is `pos`, whatever its anchors.
void PlaceAt(Engine::Node* node, Engine::Vec2 pos) {
    // The first SetAnchorPos is a probe: the local position read back differs from pos by the
    // offset the anchors add, and the second call subtracts that offset. With pos x = 100 and a
    // read-back of 140, the anchor position becomes 100 + (100 - 140) = 60, which lands the node
    // at 100. A node without a UiRect is set directly and keeps its z.
    if (!node) return;
    if (auto* rect = node->Get<Engine::UiRect>()) {
        rect->SetAnchorPos(pos);
        const Engine::Vec3 now = node->LocalPosition();
        rect->SetAnchorPos(pos + (pos - Engine::Vec2{now.x, now.y}));
        return;
    }
    node->SetLocalPosition({pos.x, pos.y, node->LocalPosition().z});
}

} // namespace

// What the strip keeps between calls. The nodes are held through Refs that can go null when a node
// is destroyed, so users test Get() or prune first.
struct UIGameOrderStrip::State {
    Engine::Lifetime life;
    // The nodes on show, in strip order from left to right after RefreshOrders; a newly added node
    // stands at the end until then.
    std::vector<Engine::Ref<UIGameOrderNodeWidget>> orderNodes;
    std::vector<Engine::Ref<UIGameOrderNodeWidget>> unsortedNodes; // RefreshOrders' scratch
    // Released nodes, hidden at scale 0 and reused oldest first. ReleaseOrderNode keeps a node
    // from being in here twice, which would let two orders share it.
    std::deque<Engine::Ref<UIGameOrderNodeWidget>> orderNodePool;
    std::vector<int> orderIdBuffer;
    std::vector<MergeGameMgr::OrderMarkRecord> orderStateSnapshot;
    // Claim sequences running (a second claim may start while the first still flies).
    int claimsRunning = 0;

    // The flights are taken by value, so the coroutine frame owns them across its waits, after
    // ClaimOrder has returned.
    static Engine::Routine ClaimSequence(UIGameOrderStrip* strip, int orderId, std::vector<OrderFlyRecord> flights);
    static Engine::Routine WaitAndEnd(UIGameOrderStrip* strip);
};

UIGameOrderStrip::UIGameOrderStrip(UIGameScreenParts& parts, UIGameFlyIcons& fly)
    : parts(parts), fly(fly), state(std::make_unique<State>()) {}

UIGameOrderStrip::~UIGameOrderStrip() {
    // The nodes may outlive the strip by a frame: their taps must not reach it.
    state->life.End();
    const auto forget = [](UIGameOrderNodeWidget* node) {
        if (!node) return;
        // The handlers capture this strip as a raw pointer, so they are cleared on shown and
        // pooled nodes alike.
        node->OnClaimTap = {};
        node->OnSkipTap = {};
    };
    for (auto& node : state->orderNodes)
        forget(node.Get());
    for (auto& node : state->orderNodePool)
        forget(node.Get());
}

void UIGameOrderStrip::SetGuideOrderHook(std::function<int()> hook) {
    GuideHook() = std::move(hook);
}

const std::function<int()>& UIGameOrderStrip::GetGuideOrderHook() {
    return GuideHook();
}

// Asks the hook anew on each call; with no hook set the answer is 0, which SortKey reads as no
// guide order.
int UIGameOrderStrip::GuideOrderId() {
    const auto& hook = GuideHook();
    return hook ? hook() : 0;
}

std::vector<UIGameOrderNodeWidget*> UIGameOrderStrip::OrderNodes() const {
    std::vector<UIGameOrderNodeWidget*> nodes;
    nodes.reserve(state->orderNodes.size());
    for (const auto& node : state->orderNodes)
        if (UIGameOrderNodeWidget* alive = node.Get()) nodes.push_back(alive);
    return nodes;
}

void UIGameOrderStrip::ForEachOrderNodeRect(const std::function<void(Engine::UiRect&)>& visit) const {
    for (const auto& node : state->orderNodes)
        if (UIGameOrderNodeWidget* alive = node.Get())
            if (Engine::UiRect* rect = alive->Rect()) visit(*rect);
}

// Stays true through the closing one-second wait of each claim, not just while items fly.
bool UIGameOrderStrip::ClaimRunning() const {
    return state->claimsRunning > 0;
}

int UIGameOrderStrip::PooledCount() const {
    return static_cast<int>(state->orderNodePool.size());
}

int UIGameOrderStrip::SnapshotCount() const {
    return static_cast<int>(state->orderStateSnapshot.size());
}

// --- nodes ---

void UIGameOrderStrip::RebuildOrders() {
    // The old nodes go to the pool first, so the loop below can reuse them. With no board name the
    // strip simply stays empty.
    ReleaseAll();
    MergeGameMgr& board = MergeGameMgr::Instance();
    if (board.BoardName().empty()) return;
    // A copy: adding nodes must not walk a list that a handler may change.
    const std::vector<MergeOrderData> orders = PlayerDataMgr::GetOrders(board.BoardName());
    for (const MergeOrderData& order : orders) {
        // An order whose config is not found gets no node.
        if (const MergeProto::MergeOrderConfig* config = board.FindOrderConfig(order.ID)) AddOrderNode(*config);
    }
}

void UIGameOrderStrip::ReleaseAll() {
    // A copy, because ReleaseOrderNode erases from the list being walked.
    const auto nodes = state->orderNodes;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        ReleaseOrderNode(it->Get());
    // ReleaseOrderNode returns early on null, so refs to destroyed nodes may still be in the list.
    state->orderNodes.clear();
}

UIGameOrderNodeWidget* UIGameOrderStrip::AddOrderNode(const MergeProto::MergeOrderConfig& config) {
    UIGameOrderNodeWidget* node = nullptr;
    // Refs in the pool may have died; they are dropped until a live node turns up or the pool is
    // empty.
    while (!node && !state->orderNodePool.empty()) {
        node = state->orderNodePool.front().Get();
        state->orderNodePool.pop_front();
    }
    if (!node) {
        ResMgr* res = ResMgr::Instance();
        Engine::UiRect* holder = parts.ordersRect.Get();
        Engine::Node* spawned =
            res && holder ? res->Spawn(PrefabName::UI_GAME_ORDER_NODE_WIDGET, holder->GetNode()) : nullptr;
        if (spawned) {
            // Init belongs to spawned nodes only; a pooled node went through it when it was made.
            node = spawned->GetOrAdd<UIGameOrderNodeWidget>();
            node->Init(parts.topStrip.Get(), parts.canvas.Get());
        }
    }
    if (!node) {
        Log::Error("获取订单节点失败");
        return nullptr;
    }
    // Appended at the end; the sorted place comes with the next RefreshOrders.
    state->orderNodes.emplace_back(node);
    // A pooled node may carry a stopped or running collapse and has scale 0 from its release, so
    // the collapse is ended before the scale is restored.
    node->StopFinishSequence();
    node->GetNode()->SetLocalScale(1.0f);

    node->SetOrder(&config);
    node->RefreshTexts();
    // The handlers hold a Ref rather than the bare pointer, so a tap on a node that is gone finds
    // null and claims nothing.
    Engine::Ref<UIGameOrderNodeWidget> ref(node);
    node->OnClaimTap = [this, ref] {
        UIGameOrderNodeWidget* tapped = ref.Get();
        UISound::PlayClick();
        // State is read at the tap, not when the handler is set, so the same handler serves the
        // node as its order progresses.
        if (tapped && tapped->State == OrderState::Finish && !tapped->IsFinishing) ClaimOrder(tapped, nullptr, false);
    };
    node->OnSkipTap = [this, ref] {
        UIGameOrderNodeWidget* tapped = ref.Get();
        UISound::PlayClick();
        // A skip does not ask for State Finish; it passes force = true on to CompleteOrder
        // instead.
        if (tapped && !tapped->IsFinishing) ClaimOrder(tapped, nullptr, true);
    };
    return node;
}

void UIGameOrderStrip::ReleaseOrderNode(UIGameOrderNodeWidget* node) {
    if (!node) return;
    // Cleans the node for its next order. Clearing IsFinishing also tells a claim routine still
    // waiting on this node that it no longer owns it, and lets RefreshState work again.
    node->StopFinishSequence();
    node->ReleaseDemandSlots();
    node->IsFinishing = false;
    auto& nodes = state->orderNodes;
    // Refs to destroyed nodes are swept out along with this one.
    nodes.erase(
        std::remove_if(nodes.begin(), nodes.end(), [node](const auto& ref) { return ref.Get() == node || !ref.Get(); }),
        nodes.end());
    auto& pool = state->orderNodePool;
    if (std::none_of(pool.begin(), pool.end(), [node](const auto& ref) { return ref.Get() == node; }))
        pool.emplace_back(node);
    // The node is hidden by scale, not destroyed; AddOrderNode sets the scale back to 1.
    node->GetNode()->SetLocalScale(0.0f);
}

UIGameOrderNodeWidget* UIGameOrderStrip::FindOrderNode(int orderId) const {
    for (const auto& ref : state->orderNodes)
        if (UIGameOrderNodeWidget* node = ref.Get(); node && node->GetOrderId() == orderId) return node;
    return nullptr;
}

void UIGameOrderStrip::RefreshTexts() {
    for (const auto& ref : state->orderNodes)
        if (UIGameOrderNodeWidget* node = ref.Get()) node->RefreshTexts();
}

// --- new orders, refresh ---

void UIGameOrderStrip::PollNewOrders() {
    // No orders are added while a claim runs, so the strip does not gain nodes between a claim's
    // flights and its collapse.
    if (ClaimRunning()) return;
    MergeGameMgr& board = MergeGameMgr::Instance();
    state->orderIdBuffer.clear();
    board.RefreshOrders(&state->orderIdBuffer);
    int added = 0;
    // A copy, so that adding nodes does not walk the shared buffer.
    const std::vector<int> ids = state->orderIdBuffer;
    for (int id : ids) {
        if (const MergeProto::MergeOrderConfig* config = board.FindOrderConfig(id); config && AddOrderNode(*config))
            ++added;
    }
    // One sound for the whole batch, however many orders arrived.
    if (added > 0) SoundMgr::Instance().PlaySound(AudioName::SFX_MERGE_ORDER_SHOW, 0.01f, 1);
    if (parts.layoutTopStrip) parts.layoutTopStrip();
    board.RequestOrderCheck();
}

void UIGameOrderStrip::RefreshOrders() {
    auto& nodes = state->orderNodes;
    // Must come first: the loops below dereference each ref without a test.
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [](const auto& ref) { return !ref.Get(); }), nodes.end());
    // Taken before RefreshState, so the difference shows which refresh brought a newly finished
    // order.
    const int before = CountFinished(nodes);
    for (const auto& ref : nodes)
        ref.Get()->RefreshState();

    const int guideOrder = GuideOrderId();
    auto& unsorted = state->unsortedNodes;
    unsorted.assign(nodes.begin(), nodes.end());
    // Equal keys put the higher order id first: finished orders 12 and 30 with unfinished 40 and
    // no guide order give 30, 12, 40. Nodes without an order compare as equal within their key,
    // and the stable sort keeps their order.
    Engine::StableSort(nodes.begin(), nodes.end(), [guideOrder](const auto& a, const auto& b) {
        const UIGameOrderNodeWidget* left = a.Get();
        const UIGameOrderNodeWidget* right = b.Get();
        const int ka = SortKey(left, guideOrder);
        const int kb = SortKey(right, guideOrder);
        if (ka != kb) return ka < kb;
        if (!left || !right || !left->OrderConfig() || !right->OrderConfig()) return false;
        return left->GetOrderId() > right->GetOrderId();
    });
    const bool reordered = unsorted != nodes;
    // The holder's children follow the strip's order, so that a layout of the holder shows it.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i].Get()->GetNode()->SetChildIndex(static_cast<int>(i));
    if (reordered && parts.layoutTopStrip) parts.layoutTopStrip();

    const int after = CountFinished(nodes);
    // Only a rise in the finished count moves the view back to the start, where finished orders
    // stand; other refreshes leave the player's scroll position alone. The motion is stopped first
    // so that it does not carry the content away again.
    if (after > before) {
        if (Engine::ScrollView* scroll = parts.topStrip.Get()) scroll->StopMotion();
        if (Engine::UiRect* content = parts.topContent.Get()) content->SetAnchorPosX(0);
    }

    // Each record points at the demands inside the node's own copy of its order, so it holds only
    // while that node keeps that order. The snapshot is therefore rebuilt on each refresh.
    auto& snapshot = state->orderStateSnapshot;
    snapshot.clear();
    for (const auto& ref : nodes) {
        const UIGameOrderNodeWidget* node = ref.Get();
        const MergeProto::MergeOrderConfig* config = node->OrderConfig();
        snapshot.push_back({node->GetOrderId(), config ? &config->demands() : nullptr, node->State});
    }
    MergeGameMgr::Instance().RefreshOrderMarks(snapshot);
}

// --- claims ---

void UIGameOrderStrip::ClaimOrder(UIGameOrderNodeWidget* node, MergeEntity* item, bool force) {
    // A node being claimed already has its claim running.
    if (!node || node->IsFinishing) return;
    // Button off and flag on before the board is touched: a refresh set off by CompleteOrder then
    // leaves this node alone, and a repeated claim is turned away above.
    node->ShowClaim(false);
    node->IsFinishing = true;
    const int orderId = node->GetOrderId();
    // An empty optional means refused; an empty vector is an accepted claim with nothing to fly.
    std::optional<std::vector<OrderFlyRecord>> flights = MergeGameMgr::Instance().CompleteOrder(orderId, item, force);
    SoundMgr::Instance().PlaySound(AudioName::SFX_MERGE_ORDER_FINISH, 0.01f, 1);
    if (!flights) {
        // Refused (the items are no longer all on the board, or the order is gone): nothing is counted, and the
        // node shows its order as it stands instead of staying claimed.
        node->IsFinishing = false;
        // The flag is cleared before this, since RefreshState does nothing while it is set. An
        // order the player no longer has gives up its node; one still there is shown afresh.
        if (!PlayerDataMgr::FindOrder(orderId, MergeGameMgr::Instance().BoardName())) {
            ReleaseOrderNode(node);
            if (parts.layoutTopStrip) parts.layoutTopStrip();
        } else {
            node->RefreshState();
        }
        return;
    }
    DailyTaskMgr::Instance().AddProgress(DailyTaskType::Order, 1);
    // Counted before the routine starts, so ClaimRunning is already true when this call returns.
    // Every way out of ClaimSequence takes the count back once.
    ++state->claimsRunning;
    RoutineTask::Get()->Run(State::ClaimSequence(this, orderId, std::move(*flights)), state->life.Token());
}

bool UIGameOrderStrip::ClaimOrderWithEntity(MergeEntity* item) {
    if (!item) return false;
    // The first match in strip order wins, so when several finished orders demand the same item
    // the leftmost is claimed. Nodes already being claimed are passed over, which lets a second
    // item go to the next order.
    for (const auto& ref : state->orderNodes) {
        UIGameOrderNodeWidget* node = ref.Get();
        if (!node || node->IsFinishing || node->State != OrderState::Finish) continue;
        if (!Demands(node->OrderConfig(), item->Id(), item->Level())) continue;
        ClaimOrder(node, item, false);
        return true;
    }
    return false;
}

// The claim's flights: the items from the board into the node, the award to the cache, the coins to their
// counter, then the node's collapse. The routine runs on the strip's lifetime: it never outlives the strip.
Engine::Routine UIGameOrderStrip::State::ClaimSequence(UIGameOrderStrip* strip, int orderId,
                                                       std::vector<OrderFlyRecord> flights) {
    // Looked up by order id and held as a Ref, since the node can be destroyed during any wait
    // below.
    Engine::Ref<UIGameOrderNodeWidget> node(strip->FindOrderNode(orderId));
    if (!node) {
        co_await Engine::WaitGame(1.0f);
        --strip->state->claimsRunning;
        co_return;
    }
    UIGameScreenParts& parts = strip->parts;
    UIGameFlyIcons& fly = strip->fly;
    const Engine::LifetimeToken token = strip->state->life.Token();

    // Items from the board into their demand.
    Engine::Tween items = Engine::Tweens::Sequence(token);
    bool anyItem = false;
    for (const OrderFlyRecord& record : flights) {
        // Each call takes up room in a demand, so two flights of the same item get a landing place
        // each as long as there is room.
        Engine::UiRect* target = node.Get()->TakeDemandTarget(record.id, record.level);
        if (!target) {
            Log::Error("找不到要飞往的UI，ID {0} Lv {1}", record.id, record.level);
            continue;
        }
        UIGameEntityFlyWidget* widget = fly.TakeFlyWidget();
        if (!widget) continue;
        widget->SetSprite(UIGameOrderEntityWidget::EntitySprite(record.id, record.level));
        Engine::Ref<UIGameEntityFlyWidget> flying(widget);
        Engine::Ref<Engine::UiRect> slot(target);
        const Engine::Vec2 start = fly.ScreenToShowLocal({record.screenX, record.screenY, 0});
        const float startScale = parts.itemFlyScale;
        PlaceAt(widget->GetNode(), start);
        widget->GetNode()->SetLocalScale(startScale);
        const Engine::Vec2 end = fly.GetShowPosition(target);
        const float distance = std::hypot(end.x - start.x, end.y - start.y);
        // Constant speed of 800 units per second: 400 units take 0.5 s, the burst shows at 0.5 s
        // and the widget goes back at 1.0 s. The duration is fixed at the start even if the target
        // moves later.
        const float duration = distance / 800.0f;
        Engine::Ref<Engine::UiRect> screen = parts.screenRect;
        items.At(0, Engine::Tweens::Value(token, 0.0f, 1.0f, duration,
                                          [&fly, flying, slot, screen, start, startScale](float v) {
                                              UIGameEntityFlyWidget* w = flying.Get();
                                              Engine::UiRect* s = slot.Get();
                                              if (!w || !s) return;
                                              const float t = std::clamp(v, 0.0f, 1.0f);
                                              // The target is located again at every step, because
                                              // the strip may scroll or be laid out during the
                                              // flight; the item still ends exactly on it at t =
                                              // 1.
                                              const Engine::Vec2 now = fly.GetShowPosition(s);
                                              PlaceAt(w->GetNode(), start + (now - start) * t);
                                              const float endScale = UIGameFlyIcons::CumulativeScale(s, screen.Get());
                                              // The scale blends from the board's to the slot's:
                                              // from 1.0 to 0.6, it is 0.8 at t = 0.5.
                                              w->GetNode()->SetLocalScale(startScale + (endScale - startScale) * t);
                                          })
                        .Ease(Engine::Ease::OutSine));
        items.CallAt(duration, [flying] {
            if (UIGameEntityFlyWidget* w = flying.Get()) w->SetBurst(true);
        });
        items.CallAt(duration + 0.5f, [&fly, flying] {
            if (UIGameEntityFlyWidget* w = flying.Get()) {
                w->SetBurst(false);
                fly.ReturnFlyWidget(w);
            }
        });
        anyItem = true;
    }
    if (anyItem)
        co_await Engine::WaitTween(items);
    else
        items.Kill();
    // During the flights the node may have been destroyed, released, or released and taken for
    // another order. The flag catches a release, and the id catches a node that is being claimed
    // again for a different order.
    if (!node || !node.Get()->IsFinishing || node.Get()->GetOrderId() != orderId) {
        co_await WaitAndEnd(strip);
        co_return;
    }

    // The award to the cache, the coins to their counter.
    const MergeProto::MergeOrderConfig* config = node.Get()->OrderConfig();
    if (config && config->has_award()) {
        // The flight starts from the award picture and at its on-screen scale, so the icon seems
        // to leave the node.
        Engine::UiRect* source = nullptr;
        if (Engine::Image* image = node.Get()->AwardImg()) source = image->GetNode()->Get<Engine::UiRect>();
        fly.FlyAwardToCache(config->award().id(), config->award().lv(), config->award().count(), source,
                            UIGameFlyIcons::CumulativeScale(source, parts.screenRect.Get()));
    }
    if (parts.refreshCacheNode) parts.refreshCacheNode(true);
    if (config && config->money() > 0) {
        Engine::UiRect* icon = node.Get()->MoneyIconRect();
        fly.FlyCoin(PropType::Money, icon, UIGameFlyIcons::CumulativeScale(icon, parts.screenRect.Get()));
        Engine::Canvas* canvas = parts.canvas.Get();
        Engine::Vec2 point;
        // The amount pops up only when the canvas has a camera and the node's spot can be turned
        // into a screen point; the coin flight does not depend on it.
        if (canvas && canvas->GetCamera() && GameUtil::ScreenPointOf(node.Get()->PropChangeRect(), point))
            GameUtil::ShowPropChange(point, ResourceType::Money, config->money());
    }
    co_await Engine::WaitTween(node.Get()->CreateFinishSequence());

    // Released meanwhile (the screen hid) and perhaps taken again for another order: no longer this claim's.
    UIGameOrderNodeWidget* done = node.Get();
    if (done && done->IsFinishing && done->GetOrderId() == orderId) {
        strip->ReleaseOrderNode(done);
        if (parts.layoutTopStrip) parts.layoutTopStrip();
    }
    co_await WaitAndEnd(strip);
}

Engine::Routine UIGameOrderStrip::State::WaitAndEnd(UIGameOrderStrip* strip) {
    // Holds the claim count for one more second, so PollNewOrders stays blocked shortly after the
    // claim's last step.
    co_await Engine::WaitGame(1.0f);
    --strip->state->claimsRunning;
}

} // namespace Game
