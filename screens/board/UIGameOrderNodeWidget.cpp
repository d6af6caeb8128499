#include "screens/board/UIGameOrderNodeWidget.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ObjectPool.h"
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "core/StaticHelpers.h"
#include "engine/anim/Ease.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Random.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/SkeletonImage.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UILayers.h"
#include "ui/UIMgr.h"
#include "ui/UIRegistry.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Game {

namespace {

constexpr std::string_view EntityTemplate = "UI_GAME_ORDER_ENTITY_WIDGET";
// The shop's arguments when a demand's shop hint is tapped: PayEnterway FlashSale, ShopGroupType FlashSale.
constexpr int PayEnterwayFlashSale = 6;
constexpr int ShopGroupFlashSale = 5;
// A label is widened to this before its preferred width is measured.
constexpr float MeasureWidth = 1000;

Engine::Node* NodeOf(Engine::Component* component) {
    return component ? component->GetNode() : nullptr;
}

// The label's text widened to MeasureWidth, then its preferred width.
float SetAndMeasure(Engine::Label* label, const std::string& text) {
    if (!label) return 0;
    if (auto* rect = label->GetNode()->GetOrAdd<Engine::UiRect>()) rect->SetWidth(MeasureWidth);
    label->SetText(text);
    return text.empty() ? 0.0f : label->MeasuredWidth();
}

// x of the right edge of a rect placed from the left: its anchored x plus its width times its horizontal scale.
float RightOf(Engine::UiRect* rect) {
    if (!rect) return 0;
    return rect->AnchorPos().x + rect->Size().x * rect->GetNode()->LocalScale().x;
}

// The skeleton data of a portrait is named after the portrait's value.
std::string_view OrderPortraitName(int portrait) {
    static constexpr std::string_view names[] = {"None", "Chef", "Modle", "Carlo", "Chloe", "Leon", "Anne", "Ella"};
    if (portrait < 0 || portrait >= static_cast<int>(std::size(names))) return {};
    return names[portrait];
}

UIGameOrderNodeWidget::ClaimShownRecorder& ClaimRecorder() {
    static UIGameOrderNodeWidget::ClaimShownRecorder recorder;
    return recorder;
}

Engine::Routine HintRoutine() {
    co_await GameUtil::GetWait(200);
    SoundMgr::Instance().PlaySound(AudioName::SFX_MERGE_ORDER_HINT, 0.01f, 1);
}

} // namespace

// --- binding ---

Engine::Node* UIGameOrderNodeWidgetBase::Root() {
    if (!root) root = GetNode();
    return root.Get();
}

Engine::Node* UIGameOrderNodeWidgetBase::FindNode(Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (Engine::Node* cached = cache.Get()) return cached;
    cache = UIBindings::Find(Root(), path);
    return cache.Get();
}

Engine::UiRect* UIGameOrderNodeWidgetBase::Rect() {
    if (Engine::UiRect* cached = rect.Get()) return cached;
    if (Engine::Node* node = Root()) rect = node->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

#define ORDER_NODE_ELEMENT(Type, Name, field, path)                                                                    \
    Type* UIGameOrderNodeWidgetBase::Name() {                                                                          \
        Root();                                                                                                        \
        return UIBindings::Element(root, field, path);                                                                 \
    }

ORDER_NODE_ELEMENT(Engine::UiRect, PortraitPosRect, portraitPosRect, OrderNodePaths::PortraitPos)
ORDER_NODE_ELEMENT(Engine::SkeletonImage, PortraitSg, portraitSg, OrderNodePaths::Portrait)
ORDER_NODE_ELEMENT(Engine::UiRect, MoneyBgRect, moneyBgRect, OrderNodePaths::MoneyBg)
ORDER_NODE_ELEMENT(Engine::UiRect, AwardBgRect, awardBgRect, OrderNodePaths::AwardBg)
ORDER_NODE_ELEMENT(Engine::UiRect, PartBgRect, partBgRect, OrderNodePaths::PartBg)
ORDER_NODE_ELEMENT(Engine::UiRect, OrdersRect, ordersRect, OrderNodePaths::Orders)
ORDER_NODE_ELEMENT(Engine::UiRect, MoneyRect, moneyRect, OrderNodePaths::Money)
ORDER_NODE_ELEMENT(Engine::UiRect, MoneyIconRect, moneyIconRect, OrderNodePaths::MoneyIcon)
ORDER_NODE_ELEMENT(Engine::Label, MoneyCountTmpu, moneyCountTmpu, OrderNodePaths::MoneyCount)
ORDER_NODE_ELEMENT(Engine::UiRect, PropChangeRect, propChangeRect, OrderNodePaths::PropChange)
ORDER_NODE_ELEMENT(Engine::UiRect, AwardRect, awardRect, OrderNodePaths::Award)
ORDER_NODE_ELEMENT(Engine::Image, AwardImg, awardImg, OrderNodePaths::AwardImage)
ORDER_NODE_ELEMENT(Engine::Label, AwardCountTmpu, awardCountTmpu, OrderNodePaths::AwardCount)
ORDER_NODE_ELEMENT(Engine::Button, ClaimBtn, claimBtn, OrderNodePaths::ClaimButton)
ORDER_NODE_ELEMENT(Engine::Label, ClaimTmpu, claimTmpu, OrderNodePaths::ClaimText)
ORDER_NODE_ELEMENT(Engine::Label, UnlockLevelTmpu, unlockLevelTmpu, OrderNodePaths::UnlockLevelText)
ORDER_NODE_ELEMENT(Engine::Label, UnlockDescTmpu, unlockDescTmpu, OrderNodePaths::UnlockDesc)
ORDER_NODE_ELEMENT(Engine::Label, OrderIdTmpu, orderIdTmpu, OrderNodePaths::OrderId)
ORDER_NODE_ELEMENT(Engine::Button, OrderSkipBtn, orderSkipBtn, OrderNodePaths::Skip)

#undef ORDER_NODE_ELEMENT

Engine::Node* UIGameOrderNodeWidgetBase::ClaimGo() {
    return FindNode(claimGo, OrderNodePaths::Claim);
}
Engine::Node* UIGameOrderNodeWidgetBase::UnlockGo() {
    return FindNode(unlockGo, OrderNodePaths::Unlock);
}
Engine::Node* UIGameOrderNodeWidgetBase::NormalBgGo() {
    return FindNode(normalBgGo, OrderNodePaths::NormalBg);
}
Engine::Node* UIGameOrderNodeWidgetBase::AwardAndMoneyBgGo() {
    return FindNode(awardAndMoneyBgGo, OrderNodePaths::AwardAndMoneyBg);
}
Engine::Node* UIGameOrderNodeWidgetBase::LockGo() {
    return FindNode(lockGo, OrderNodePaths::Lock);
}
Engine::Node* UIGameOrderNodeWidgetBase::UnlockLevelGo() {
    return FindNode(unlockLevelGo, OrderNodePaths::UnlockLevel);
}

// --- the node ---

UIGameOrderNodeWidget::~UIGameOrderNodeWidget() {
    ReleaseDemandSlots();
}

void UIGameOrderNodeWidget::Init(Engine::ScrollView* scrollView, Engine::Canvas* screenCanvas) {
    root = GetNode();
    if (Engine::UiRect* own = Rect()) initialSize = own->Size();
    scroll = scrollView;
    canvas = screenCanvas;

    if (Engine::Node* proto = Engine::Ctx().templates->Prototype(EntityTemplate)) {
        if (auto* protoRect = proto->Get<Engine::UiRect>()) demandWidth = protoRect->Size().x;
    }

    const Engine::LifetimeToken token = Life().Token();
    ForwardDragToScroll(ZEventListener::Get(NodeOf(ClaimBtn())), scrollView);
    ForwardDragToScroll(ZEventListener::Get(NodeOf(AwardRect())), scrollView);
    ForwardDragToScroll(ZEventListener::Get(ClaimGo()), scrollView);
    ForwardDragToScroll(ZEventListener::Get(NodeOf(AwardImg())), scrollView);
    if (ZEventListener* award = ZEventListener::Get(NodeOf(AwardImg()))) award->OnClick = [this] { OnAwardTap(); };
    if (ZEventListener* award = ZEventListener::Get(NodeOf(AwardRect()))) award->OnClick = [this] { OnAwardTap(); };
    if (ZEventListener* area = ZEventListener::Get(ClaimGo())) {
        area->OnClick = [this] {
            if (OnClaimTap) OnClaimTap();
        };
    }
    if (ZEventListener* label = ZEventListener::Get(NodeOf(OrderIdTmpu()))) label->OnClick = [this] { OnOrderIdTap(); };
    if (Engine::Button* button = ClaimBtn()) {
        claimSub = button->onTap.Connect(token, [this] {
            if (OnClaimTap) OnClaimTap();
        });
    }
    if (Engine::Button* button = OrderSkipBtn()) {
        skipSub = button->onTap.Connect(token, [this] {
            if (OnSkipTap) OnSkipTap();
        });
    }
    if (Engine::SkeletonImage* portrait = PortraitSg()) {
        idleSub = portrait->onEntryEnd.Connect(token, [this](const std::string&) {
            Engine::SkeletonImage* graphic = PortraitSg();
            // The next idle once the current one ended and nothing else is queued.
            if (graphic && graphic->Track().QueuedCount() == 0) PlayIdle();
        });
    }

    if (Engine::Button* button = ClaimBtn(); button && !claimEffect) {
        claimEffect = ParticleMgr::Instance().Play(PrefabName::EFFECT_BTN_IDLE, 0, 0, 0, false, button->GetNode());
        if (claimEffect) {
            if (Engine::Node* effect = claimEffect->Instance()) effect->SetLocalScale(Engine::Vec3{45, 45, 0});
        }
    }
    SetGuideHighlight(guideHighlight);
}

void UIGameOrderNodeWidget::SetGuideHighlight(bool on) {
    guideHighlight = on;
    Engine::Button* button = ClaimBtn();
    if (!button) return;
    auto* buttonCanvas = button->GetNode()->GetOrAdd<Engine::Canvas>();
    int renderLayer = 0, sortLayer = 0, sortOrder = 0;
    if (on) {
        const UIConfig* guide = UIRegistry::GetConfig(UIId::Guide);
        const int layer =
            guide ? std::clamp(guide->layer, 1, SortingLayers::UILayerCount) : SortingLayers::UILayerCount;
        renderLayer = RenderLayers::UI();
        sortLayer = SortingLayers::GetIds()[static_cast<std::size_t>(layer - 1)];
        sortOrder = guide ? guide->sort : 0;
    } else {
        Engine::Canvas* screen = canvas.Get();
        renderLayer = RenderLayers::MiddleUI();
        sortLayer = screen ? screen->SortLayer() : 0;
        sortOrder = screen ? screen->SortOrder() : 0;
    }
    if (renderLayer >= 0) button->GetNode()->SetLayerRecursive(renderLayer);
    if (claimEffect) {
        if (sortLayer >= 0) claimEffect->SetSortingLayer(sortLayer);
        claimEffect->ShiftSortingOrders(sortOrder + 1);
    }
    if (buttonCanvas) {
        buttonCanvas->SetOwnSorting(true);
        if (sortLayer >= 0) buttonCanvas->SetSortLayer(sortLayer);
        buttonCanvas->SetSortOrder(sortOrder + 10);
    }
}

void UIGameOrderNodeWidget::SetOrder(const MergeProto::MergeOrderConfig* config) {
    if (!config) return;
    // A node shown again without a release first must not keep the landing slots of its last order.
    ReleaseDemandSlots();
    orderConfig = *config;
    recordedClaim.reset();
    const MergeProto::MergeOrderConfig& order = *orderConfig;

    // The order id label (development switch).
    if (Engine::Label* label = OrderIdTmpu()) {
        const bool shown = SaveMgr::GetInt(PlayerDataKey::ShowOrderEdit) != 0;
        UIBindings::SetShown(label->GetNode(), shown);
        if (shown) {
            const float width = SetAndMeasure(label, fmt::format("订单ID:{0}", order.id()));
            if (auto* labelRect = label->GetNode()->Get<Engine::UiRect>())
                labelRect->SetSize({width, std::max(label->MeasuredHeight(), labelRect->Size().y)});
        }
    }

    // The portrait of the order's record.
    const std::optional<MergeOrderData> record = PlayerDataMgr::FindOrder(order.id());
    SetPortrait(record ? record->Portrait : -1);

    // Demand widgets: made when a longer order needs more, never destroyed.
    const int count = order.demands_size();
    Engine::UiRect* holder = OrdersRect();
    while (holder && static_cast<int>(entityWidgets.size()) < count) {
        ResMgr* res = ResMgr::Instance();
        Engine::Node* spawned = res ? res->Spawn(PrefabName::UI_GAME_ORDER_ENTITY_WIDGET, holder->GetNode()) : nullptr;
        if (!spawned) {
            Log::Error("UIGameOrderNodeWidget.SetOrder failed, no {0}", EntityTemplate);
            break;
        }
        auto* widget = spawned->GetOrAdd<UIGameOrderEntityWidget>();
        widget->Init(scroll.Get());
        if (ZEventListener* hint = ZEventListener::Get(widget->ShopHintGo())) {
            hint->OnClick = [] { UIMgr::Instance().Open(UIId::Buy, Args(PayEnterwayFlashSale, ShopGroupFlashSale)); };
        }
        if (ZEventListener* tap = ZEventListener::Get(spawned)) {
            tap->OnClick = [this, widget] { OpenEntityInfo(widget->ID, widget->Lv); };
        }
        entityWidgets.push_back(widget);
    }

    // Width of the demand row, and the node's.
    const float rowWidth = MarginLeft + MarginRight + (demandWidth + Spacing) * static_cast<float>(count) - Spacing;
    if (Engine::UiRect* own = Rect()) own->SetSize({std::max(initialSize.x, rowWidth), initialSize.y});

    for (std::size_t i = 0; i < entityWidgets.size(); ++i) {
        UIGameOrderEntityWidget* widget = entityWidgets[i];
        const int index = static_cast<int>(i);
        if (index >= count) {
            UIBindings::SetShown(widget->GetNode(), false);
            continue;
        }
        const MergeProto::MergeOrderEntity& demand = order.demands(index);
        widget->SetEntity(demand);
        if (Engine::UiRect* widgetRect = widget->Rect())
            widgetRect->SetAnchorPos(
                {MarginLeft + (Spacing + demandWidth) * static_cast<float>(index) - rowWidth / 2, 0});
        UIBindings::SetShown(widget->GetNode(), true);
        OrderDemandSlot* slot = ObjectPool::Get<OrderDemandSlot>();
        slot->entityId = demand.id();
        slot->level = demand.lv();
        slot->count = demand.count();
        slot->rect = widget->CenterRect();
        demandSlots.push_back(slot);
    }

    // The award item.
    float awardWidth = 0;
    const bool hasAward = order.has_award();
    if (Engine::UiRect* award = AwardRect()) {
        if (!hasAward) {
            UIBindings::SetShown(award->GetNode(), false);
            awardId = 0;
            awardLevel = 0;
        } else {
            const MergeProto::MergeOrderEntity& item = order.award();
            Engine::Image* image = AwardImg();
            UIGameOrderEntityWidget::ShowSprite(image, UIGameOrderEntityWidget::EntitySprite(item.id(), item.lv()),
                                                awardBox);
            awardId = UIGameOrderEntityWidget::HasConfig(item.id(), item.lv()) ? item.id() : 0;
            awardLevel = item.lv();
            Engine::Label* countLabel = AwardCountTmpu();
            const float x = RightOf(image ? image->GetNode()->Get<Engine::UiRect>() : nullptr);
            float countWidth = 0;
            if (countLabel) {
                countWidth = SetAndMeasure(countLabel, item.count() >= 2 ? fmt::format("+{0}", item.count()) : "");
                if (auto* countRect = countLabel->GetNode()->Get<Engine::UiRect>()) {
                    countRect->SetSize({countWidth, countRect->Size().y});
                    countRect->SetAnchorPos({x, 0});
                }
            }
            awardWidth = x + countWidth + 10;
            award->SetWidth(awardWidth);
            UIBindings::SetShown(award->GetNode(), true);
        }
    }

    // The coins.
    float moneyWidth = 0;
    const bool hasMoney = order.money() > 0;
    if (Engine::UiRect* money = MoneyRect()) {
        if (hasMoney) {
            const float x = RightOf(MoneyIconRect());
            float textWidth = 0;
            if (Engine::Label* label = MoneyCountTmpu()) {
                textWidth = SetAndMeasure(label, "+" + std::to_string(order.money()));
                if (auto* textRect = label->GetNode()->Get<Engine::UiRect>()) {
                    textRect->SetSize({textWidth, textRect->Size().y});
                    textRect->SetAnchorPos({x, 0});
                }
            }
            moneyWidth = x + textWidth + 10;
            money->SetWidth(moneyWidth);
            UIBindings::SetShown(money->GetNode(), true);
        } else {
            UIBindings::SetShown(money->GetNode(), false);
        }
        // The award follows the coins in the reward row.
        if (Engine::UiRect* award = AwardRect())
            award->SetAnchorPosX(money->AnchorPos().x + (hasMoney ? moneyWidth : 0));
    }

    // Backgrounds.
    const bool both = hasMoney && hasAward;
    UIBindings::SetShown(NormalBgGo(), both);
    UIBindings::SetShown(AwardAndMoneyBgGo(), both);
    if (Engine::UiRect* part = PartBgRect()) {
        UIBindings::SetShown(part->GetNode(), !both);
        part->GetNode()->SetLocalScale(Engine::Vec3{hasAward ? -1.0f : 1.0f, 1, 1});
    }
    if (Engine::UiRect* bg = AwardBgRect()) {
        UIBindings::SetShown(bg->GetNode(), hasAward && !hasMoney);
        bg->SetWidth(awardWidth);
    }
    if (Engine::UiRect* bg = MoneyBgRect()) {
        UIBindings::SetShown(bg->GetNode(), hasMoney && !hasAward);
        bg->SetWidth(moneyWidth);
    }

    RefreshState();
}

void UIGameOrderNodeWidget::SetPortrait(int portrait) {
    if (portrait < 0) return;
    Engine::SkeletonImage* graphic = PortraitSg();
    if (graphic) {
        const std::string name = std::string(OrderPortraitName(portrait));
        const bool known = !name.empty() && ResMgr::Instance() && ResMgr::Instance()->GetSkeletonData(name);
        if (known) {
            graphic->SetData(name);
            graphic->Reinit();
            PlayIdle();
        } else {
            // No skeleton of that name: the graphic shows nothing and no idle runs.
            graphic->SetData("");
        }
    }
    if (Engine::UiRect* pos = PortraitPosRect()) pos->SetAnchorPos({0, PortraitOffset(portrait)});
}

float UIGameOrderNodeWidget::PortraitOffset(int portrait) {
    switch (static_cast<OrderPortrait>(portrait)) {
    case OrderPortrait::Chef:
        return -15;
    case OrderPortrait::Carlo:
        return -16;
    case OrderPortrait::Leon:
        return -8;
    case OrderPortrait::Anne:
        return 3;
    case OrderPortrait::Ella:
        return -23;
    default:
        return 0;
    }
}

void UIGameOrderNodeWidget::PlayIdle() {
    Engine::SkeletonImage* graphic = PortraitSg();
    if (!graphic || graphic->DataName().empty()) return;
    Engine::Random* random = Engine::Ctx().random.get();
    const bool first = !random || random->Int(0, 2) == 0;
    // A picture that has only one of the two idles plays that one.
    std::string_view name = first ? "idle1" : "idle2";
    if (graphic->Track().Duration(name) < 0) name = first ? "idle2" : "idle1";
    if (graphic->Track().Duration(name) < 0) return;
    graphic->Queue(name, false, 0);
}

void UIGameOrderNodeWidget::RefreshTexts() {
    UIText::SetText(ClaimTmpu(), ClaimTextKey);
    if (!orderConfig) return;
    const int level = orderConfig->activateparam();
    if (Engine::Label* desc = UnlockDescTmpu()) {
        UIText::SetText(desc, LockTextKey, true);
        std::string text = UIText::Localise(LockTextKey);
        try {
            text = fmt::format(fmt::runtime(text), level);
        } catch (const std::exception& e) {
            Log::Error("UIGameOrderNodeWidget.RefreshTexts failed, key {0}: {1}", LockTextKey, e.what());
        }
        desc->SetText(text);
    }
    if (Engine::Label* label = UnlockLevelTmpu()) label->SetText(std::to_string(level));
}

void UIGameOrderNodeWidget::RefreshState() {
    if (IsFinishing || !orderConfig) return;
    const MergeProto::MergeOrderConfig& order = *orderConfig;
    MergeGameMgr& board = MergeGameMgr::Instance();
    const bool active = board.CheckOrderCondition(static_cast<OrderConditionType>(order.activatetype()),
                                                  order.activateparam(), order.activateparam2(), order.demands(), true);
    found.clear();
    // Demands compared: shown widgets that have a demand. A demand the board gave no count for counts as
    // missing, so that an order the board does not know is never offered for a claim it would refuse.
    const auto compared = [&](std::size_t i) {
        return i < entityWidgets.size() && entityWidgets[i]->GetNode()->IsActiveSelf() &&
               static_cast<int>(i) < order.demands_size();
    };
    const auto foundAt = [&](std::size_t i) { return i < found.size() ? found[i] : 0; };
    if (active) {
        board.GetOrderProgress(order.id(), &found);
        int met = 0, total = 0;
        for (std::size_t i = 0; i < entityWidgets.size(); ++i) {
            if (!compared(i)) continue;
            ++total;
            if (foundAt(i) >= order.demands(static_cast<int>(i)).count()) ++met;
        }
        State = met == total ? OrderState::Finish : met > 0 ? OrderState::PartFinish : OrderState::UnFinish;
        if (Engine::SkeletonImage* portrait = PortraitSg()) portrait->SetMaterial("");
    } else {
        State = OrderState::InActive;
        if (Engine::SkeletonImage* portrait = PortraitSg()) portrait->SetMaterial("UIDeColorMat");
    }
    UIBindings::SetShown(LockGo(), !active);
    UIBindings::SetShown(UnlockGo(), active);

    for (std::size_t i = 0; i < entityWidgets.size(); ++i) {
        if (!compared(i)) continue;
        // A locked order shows no marks (every found count reads 0).
        entityWidgets[i]->SetState(foundAt(i) < order.demands(static_cast<int>(i)).count() ? OrderState::UnFinish
                                                                                           : State);
    }

    const bool claimable = State == OrderState::Finish;
    RecordClaimShown(claimable);
    ShowClaim(claimable);
}

void UIGameOrderNodeWidget::SetClaimShownRecorder(ClaimShownRecorder recorder) {
    ClaimRecorder() = std::move(recorder);
}

const UIGameOrderNodeWidget::ClaimShownRecorder& UIGameOrderNodeWidget::GetClaimShownRecorder() {
    return ClaimRecorder();
}

void UIGameOrderNodeWidget::RecordClaimShown(bool claimable) {
    // A dynamic order's analytics record keeps whether its claim button shows and when it came on.
    if (!orderConfig || !GameUtil::IsDynamicOrderId(orderConfig->id())) return;
    if (recordedClaim == claimable) return;
    const std::optional<MergeDynamicOrderRecord> record = PlayerDataMgr::FindDynamicOrderRecord(orderConfig->id());
    if (!record) return;
    recordedClaim = claimable;
    if (record->ShowClaim == claimable) return;
    const ClaimShownRecorder& recorder = ClaimRecorder();
    if (!recorder) return;
    const std::string time = claimable ? StaticHelpers::FormatDateTime(GameClock::UtcNow()) : std::string();
    Engine::SafeCall("UIGameOrderNodeWidget.RecordClaimShown", [&] { recorder(orderConfig->id(), claimable, time); });
}

bool UIGameOrderNodeWidget::ClaimShown() const {
    auto* self = const_cast<UIGameOrderNodeWidget*>(this);
    Engine::Button* button = self->ClaimBtn();
    return button && button->GetNode()->IsActiveSelf();
}

void UIGameOrderNodeWidget::ShowClaim(bool show) {
    if (Engine::Button* button = ClaimBtn(); button && button->GetNode()->IsActiveSelf() != show) {
        button->GetNode()->SetActive(show);
        if (show) {
            ++hintCount;
            RoutineTask::Get()->Run(HintRoutine(), Life().Token());
        }
    }
    UIBindings::SetShown(ClaimGo(), show);
}

int UIGameOrderNodeWidget::GetOrderId() const {
    return orderConfig ? orderConfig->id() : 0;
}

Engine::UiRect* UIGameOrderNodeWidget::TakeDemandTarget(int id, int level) {
    for (OrderDemandSlot* slot : demandSlots) {
        if (slot->entityId != id || slot->level != level || slot->count <= 0) continue;
        --slot->count;
        return slot->rect.Get();
    }
    Log::Info("ooooooops!!!!!!!!");
    return nullptr;
}

UIGameOrderEntityWidget* UIGameOrderNodeWidget::FindEntityWidget(int id, int level) const {
    for (UIGameOrderEntityWidget* widget : entityWidgets)
        if (widget->ID == id && widget->Lv == level) return widget;
    return nullptr;
}

Engine::Tween UIGameOrderNodeWidget::CreateFinishSequence() {
    StopFinishSequence();
    Engine::Node* node = GetNode();
    finishSequence = Engine::Tweens::Sequence(node);
    finishSequence.Then(Engine::Tweens::ScaleX(node, 1.112f, 0.166f))
        .Then(Engine::Tweens::ScaleX(node, 0, 0.433f).Ease(Engine::Ease::InSine));
    return finishSequence;
}

void UIGameOrderNodeWidget::StopFinishSequence() {
    finishSequence.Kill();
    finishSequence = {};
}

void UIGameOrderNodeWidget::ReleaseDemandSlots() {
    for (OrderDemandSlot* slot : demandSlots)
        ObjectPool::Release(slot);
    demandSlots.clear();
}

void UIGameOrderNodeWidget::Dispose() {
    ReleaseDemandSlots();
    IsFinishing = false;
}

void UIGameOrderNodeWidget::OpenEntityInfo(int id, int level) {
    UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level));
}

void UIGameOrderNodeWidget::OnAwardTap() {
    if (awardId > 0) OpenEntityInfo(awardId, awardLevel);
}

void UIGameOrderNodeWidget::OnOrderIdTap() {
    if (!orderConfig) return;
    if (Engine::Ctx().platform && Engine::Ctx().platform->IsPhone()) return;
    const auto* configs = MergeGameMgr::Instance().GetOrderConfigs();
    if (!configs) return;
    for (const auto& config : *configs) {
        if (config.id() != orderConfig->id()) continue;
        UIMgr::Instance().Open(UIId::EditorOrderConfig, Args(&config));
        return;
    }
}

void UIGameOrderNodeWidget::OnUpdate() {
    Pulse();
}

void UIGameOrderNodeWidget::Pulse() {
    Engine::Button* button = ClaimBtn();
    if (!button) return;
    Engine::Node* node = button->GetNode();
    if (!pulseReady) {
        claimScale = node->LocalScale();
        pulseReady = true;
    }
    if (!node->IsActiveInTree()) return;
    // Every node pulses in step: the phase is the game time modulo the period.
    const double now = Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0.0;
    const float t = static_cast<float>(std::fmod(now, static_cast<double>(PulsePeriod)));
    const float half = PulsePeriod / 2;
    const float p = t < half ? Engine::Evaluate(Engine::Ease::OutSine, t / half)
                             : 1 - Engine::Evaluate(Engine::Ease::InSine, (t - half) / half);
    node->SetLocalScale(claimScale * (0.9f + 0.1f * p));
}

void UIGameOrderNodeWidget::OnDestroyed() {
    ReleaseDemandSlots();
    if (claimEffect) {
        ParticleMgr::Instance().ReleaseEffect(claimEffect);
        claimEffect = nullptr;
    }
}

} // namespace Game
