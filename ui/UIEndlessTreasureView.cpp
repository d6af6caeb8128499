/*
 * Shows a window of consecutive reward stages in which the current stage can be bought or taken
 * free. FillRows places the window from the stored index. A tap on a stage button reaches
 * OnPayClick, which starts a purchase or dispatches the free-claim event that the controller turns
 * into a claim. The refresh event then leads to OnClaimed, which launches copies of the rewards
 * and starts Slide to move the window one stage on. shownIndex holds the stage the rows were last
 * arranged for, and sliding keeps a second claim from disturbing a move in progress.
 */
#include "ui/UIEndlessTreasureView.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextureImage.h"
#include "engine/canvas/UiRect.h"
#include "engine/anim/RoutineHost.h"
#include "engine/canvas/UiTweens.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <fmt/format.h>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;
using Engine::UiTweens;
using Paths = EndlessTreasurePaths;
using NodePaths = EndlessTreasureNodePaths;
using AwardPaths = EndlessTreasureAwardPaths;

constexpr std::array kScreen = {
    UIBinding{Paths::Rows, ""},           UIBinding{Paths::Title, "Label"}, UIBinding{Paths::Desc, "Label"},
    UIBinding{Paths::TimeLeft, "Label"}, UIBinding{Paths::Close, "Button"}, UIBinding{Paths::Flights, ""},
};
constexpr std::array kNode = {
    UIBinding{NodePaths::Bg, "TextureImage"},   UIBinding{NodePaths::HideBg, "TextureImage"},
    UIBinding{NodePaths::Awards, ""},           UIBinding{NodePaths::Pay, "Button"},
    UIBinding{NodePaths::Price, "Label"},       UIBinding{NodePaths::Free, "Label"},
    UIBinding{NodePaths::Lock, ""},             UIBinding{NodePaths::Check, ""},
};
constexpr std::array kAward = {
    UIBinding{AwardPaths::Icon, "Image"},
    UIBinding{AwardPaths::Count, "Label"},
    UIBinding{AwardPaths::Info, "Button"},
};
// Each prefab is paired with the same path constants that the accessors below look up, so changing
// a constant changes both.
constexpr std::array kTemplates = {
    UIBoundTemplate{"UI_ENDLESS_TREASURE", kScreen},
    UIBoundTemplate{"UI_ENDLESS_TREASURE_NODE", kNode},
    UIBoundTemplate{"UI_ENDLESS_TREASURE_AWARD_NODE", kAward},
};

void SetScale(Engine::Node* node, float scale) {
    if (node) node->SetLocalScale(scale);
}

Engine::UiRect* RectOf(Engine::Node* node) {
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

// Without a clock the time stays 0, so OnTick sees nothing elapse and leaves the time text as
// OnShow wrote it.
double Now() {
    return Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0;
}

} // namespace

std::span<const UIBoundTemplate> EndlessTreasureTemplates() {
    return kTemplates;
}

// --- award node ---

Engine::Image* UIEndlessTreasureAwardNode::Icon() {
    return UIBindings::Element(GetNode(), icon, AwardPaths::Icon);
}

Engine::Label* UIEndlessTreasureAwardNode::Count() {
    return UIBindings::Element(GetNode(), count, AwardPaths::Count);
}

Engine::Button* UIEndlessTreasureAwardNode::Info() {
    return UIBindings::Element(GetNode(), info, AwardPaths::Info);
}

Engine::UiRect* UIEndlessTreasureAwardNode::Rect() {
    return RectOf(GetNode());
}

// A prop reads as an added amount, every other kind as a multiple: 50 of a prop gives "+50", 3 of
// an entity gives "x3".
std::string UIEndlessTreasureAwardNode::CountText(const RewardItem& reward) {
    if (reward.kind == ShopProductType::Prop) return fmt::format("+{0}", reward.count);
    return fmt::format("x{0}", reward.count);
}

void UIEndlessTreasureAwardNode::SetInfoShown(bool on) {
    UIBindings::SetShown(Info(), on);
}

// Works from the reward stored by the last Show, so a reused node opens the details of what it
// displays now. Kinds other than Entity have no details to open.
void UIEndlessTreasureAwardNode::OnInfo() {
    if (shown.kind != ShopProductType::Entity) return;
    GameUtil::PlayClickSound();
    UIMgr::Instance().Open(UIId::EntityInfo, Args(shown.entityId, shown.level));
}

void UIEndlessTreasureAwardNode::Show(const RewardItem& reward) {
    shown = reward;
    // OnInfo needs only the kind, entity id and level, so the stored copy keeps no privilege
    // pointer whose lifetime would matter here.
    shown.privilege = nullptr;
    ResMgr* res = ResMgr::Instance();
    int sprite = -1;
    float scale = 1;
    if (reward.kind == ShopProductType::Entity) {
        if (const auto* config = ConfigMgr::Instance().GetItemConfig(reward.entityId, reward.level); config && res)
            sprite = res->GetEntitySprite(config->sprite());
    } else if (reward.kind == ShopProductType::Prop) {
        if (res) sprite = res->GetSprite(PropMgr::GetPropSprite(reward.resource));
        scale = 0.8f;
    }
    if (Engine::Image* image = Icon()) {
        image->SetSpriteId(sprite);
        image->SetEnabled(sprite >= 0);
        const Engine::SpriteAsset* asset = Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(sprite) : nullptr;
        // The rect takes the sprite's own size and the scale comes on top: a 100 by 100 prop
        // sprite shows at 80 by 80. Without an asset the previous size stays.
        if (auto* rect = RectOf(image->GetNode()); rect && asset) rect->SetSize(asset->size);
        image->GetNode()->SetLocalScale(scale);
    }
    if (Engine::Label* label = Count()) label->SetText(CountText(reward));
    if (!infoBound) {
        infoBound = true;
        UIBindings::OnTap(Info(), Life().Token(), [this] { OnInfo(); }).Release();
    }
    SetInfoShown(reward.kind == ShopProductType::Entity);
}

// --- stage node ---

Engine::TextureImage* UIEndlessTreasureNode::Bg() {
    return UIBindings::Element(GetNode(), bg, NodePaths::Bg);
}

Engine::TextureImage* UIEndlessTreasureNode::HideBg() {
    return UIBindings::Element(GetNode(), hideBg, NodePaths::HideBg);
}

Engine::Node* UIEndlessTreasureNode::Pay() {
    return UIBindings::Find(GetNode(), NodePaths::Pay);
}

Engine::Label* UIEndlessTreasureNode::Price() {
    return UIBindings::Element(GetNode(), price, NodePaths::Price);
}

Engine::Label* UIEndlessTreasureNode::Free() {
    return UIBindings::Element(GetNode(), free, NodePaths::Free);
}

Engine::Node* UIEndlessTreasureNode::Lock() {
    return UIBindings::Find(GetNode(), NodePaths::Lock);
}

Engine::Node* UIEndlessTreasureNode::Check() {
    return UIBindings::Find(GetNode(), NodePaths::Check);
}

Engine::UiRect* UIEndlessTreasureNode::Rect() {
    return RectOf(GetNode());
}

// The background belongs to the place in the window, not to the stage: row 0 has bg1, row 1 bg2,
// any other value bg3. A row that moves up therefore needs a new one, which Slide fades in.
const Engine::TextureRef& UIEndlessTreasureNode::Background(int rowIndex) const {
    return rowIndex == 0 ? bg1 : rowIndex == 1 ? bg2 : bg3;
}

void UIEndlessTreasureNode::Bind() {
    if (bound) return;
    bound = true;
    Engine::Node* pay = Pay();
    if (Engine::Image* image = pay ? pay->Get<Engine::Image>() : nullptr) openColor = image->GetColor();
    Engine::Button* button = pay ? pay->GetOrAdd<Engine::Button>() : nullptr;
    paySub = UIBindings::OnTap(button, Life().Token(), [this] {
        if (onPay) Engine::SafeCall("UIEndlessTreasureNode.onPay", onPay, *this);
    });
}

void UIEndlessTreasureNode::OnDestroyed() {
    paySub.Release();
}

// Award nodes are only added, never removed: a stage with fewer rewards than the one before hides
// the surplus for later use. If spawning fails the loop stops, so there can be fewer nodes than
// rewards, and callers that pair the two have to check both sizes.
void UIEndlessTreasureNode::LayoutAwards() {
    Engine::Node* parent = UIBindings::Find(GetNode(), NodePaths::Awards);
    ResMgr* res = ResMgr::Instance();
    const std::size_t n = stage ? stage->rewards.size() : 0;
    while (parent && res && awards.size() < n) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_ENDLESS_TREASURE_AWARD_NODE, parent);
        UIEndlessTreasureAwardNode* award = spawned ? spawned->GetOrAdd<UIEndlessTreasureAwardNode>() : nullptr;
        if (!award) break;
        awards.emplace_back(award);
    }
    // The widest node sets the width of all cells, and the group is centred on x = 0. With w =
    // 100, a spacing of 20 and 3 rewards, span is 340 and the centres fall at -120, 0 and 120;
    // with 2 rewards they fall at -60 and 60.
    float w = 0;
    for (const auto& ref : awards)
        if (Engine::UiRect* rect = ref ? ref->Rect() : nullptr) w = std::max(w, rect->Size().x);
    const float count = static_cast<float>(n);
    const float span = (count - 1) * AwardSpacing + w * count;
    for (std::size_t i = 0; i < awards.size(); ++i) {
        UIEndlessTreasureAwardNode* award = awards[i].Get();
        if (!award) continue;
        const bool shown = i < n;
        award->GetNode()->SetActive(shown);
        if (!shown) continue;
        award->Show(stage->rewards[i]);
        if (Engine::UiRect* rect = award->Rect())
            rect->SetAnchorPos({w / 2 + (w + AwardSpacing) * static_cast<float>(i) - span / 2, rect->AnchorPos().y});
    }
}

// The two flags give three looks: claimed (not locked, not open) shows the check mark, current
// (not locked, open) shows a live button, and upcoming (locked, open) shows a dimmed button.
// Button and check mark are switched by scale, not by activity, so that Slide can animate from one
// to the other. The stage pointer is kept, not copied, so the stage has to stay alive while the
// node shows it.
void UIEndlessTreasureNode::Set(const EndlessTreasureStage* value, int index, int rowIndex, bool isLocked, bool open) {
    Bind();
    stage = value;
    stageIndex = index;
    product = value ? value->product : PurchaseProductId::None;
    if (Engine::TextureImage* image = Bg()) image->SetTexture(Background(rowIndex).name);
    LayoutAwards();
    SetScale(Pay(), 1);
    const bool paid = product != PurchaseProductId::None;
    if (Engine::Label* label = Price()) {
        const auto& priceText = UIEndlessTreasureView::GetHooks().priceText;
        std::string text;
        // The text stays empty when no price hook is installed; the label of a paid stage is then
        // shown blank.
        if (paid && priceText) Engine::SafeCall("UIEndlessTreasureView.priceText", [&] { text = priceText(product); });
        label->SetText(text);
        UIBindings::SetShown(label, paid);
    }
    UIBindings::SetShown(Free(), !paid);
    UIBindings::SetShown(Lock(), isLocked);
    locked = isLocked;
    // A locked button is dimmed: it only tells why it cannot be taken yet.
    if (Engine::Image* image = Pay() ? Pay()->Get<Engine::Image>() : nullptr)
        image->SetColor(isLocked ? Engine::Color{openColor.r * 0.55f, openColor.g * 0.55f, openColor.b * 0.55f, openColor.a}
                                 : openColor);
    SetScale(Check(), open ? 0 : 1);
    SetScale(Pay(), open ? 1 : 0);
}

// --- view ---

int UIEndlessTreasureView::WindowStage(int s, int row) {
    const int n = EndlessTreasureStages::GetStageCount();
    if (s < 0 || s >= n || row < 0 || row >= RowCount) return -1;
    return row + std::min(s, n - RowCount);
}

// Centre of a slot, counted downwards from the top. With h = 200 and a gap of 10, slots 0, 1 and 2
// lie at -100, -310 and -520. Slide also passes RowCount, the slot just below the window.
float UIEndlessTreasureView::SlotY(int slot, float h) {
    return -(h + RowGap) * static_cast<float>(slot) - h / 2;
}

void UIEndlessTreasureView::Bind() {
    root = GetNode();
}

// The label references are looked up under root, so they are dropped together with it.
void UIEndlessTreasureView::Unbind() {
    root.Reset();
    title.Reset();
    desc.Reset();
    timeLeft.Reset();
    closeSub.Release();
}

Engine::Node* UIEndlessTreasureView::FlightLayer() {
    return UIBindings::Find(root.Get(), Paths::Flights);
}

// Returns null after logging when the node cannot be spawned. The rows then hold an empty
// reference, which is why the other methods test the node before using it.
UIEndlessTreasureNode* UIEndlessTreasureView::MakeNode(Engine::Node* parent) {
    ResMgr* res = ResMgr::Instance();
    Engine::Node* spawned = res && parent ? res->Spawn(PrefabName::UI_ENDLESS_TREASURE_NODE, parent) : nullptr;
    UIEndlessTreasureNode* node = spawned ? spawned->GetOrAdd<UIEndlessTreasureNode>() : nullptr;
    if (!node) {
        Log::Error("UIEndlessTreasureView.MakeNode failed, no stage node");
        return nullptr;
    }
    node->onPay = [this](UIEndlessTreasureNode& n) { OnPayClick(n); };
    return node;
}

// Makes one node more than the window shows. The hidden spare is what Slide brings in from below,
// so moving the window spawns no stage nodes.
void UIEndlessTreasureView::OnCreate() {
    Engine::Node* parent = UIBindings::Find(root.Get(), Paths::Rows);
    rows.resize(RowCount);
    for (Row& row : rows)
        row.node = MakeNode(parent);
    spare.node = MakeNode(parent);
    if (UIEndlessTreasureNode* node = spare.node.Get()) node->GetNode()->SetActive(false);
    Engine::Node* close = UIBindings::Find(root.Get(), Paths::Close);
    closeSub = UIBindings::OnTap(close ? close->GetOrAdd<Engine::Button>() : nullptr, Life().Token(), [] {
        GameUtil::PlayClickSound();
        UIMgr::Instance().Close(UIId::EndlessTreasure);
    });
}

// The first row that still has a rect stands for all of them, as the slots assume equal heights.
// With no such row it is 0 and the slots are only RowGap apart.
float UIEndlessTreasureView::NodeHeight() const {
    for (const Row& row : rows)
        if (UIEndlessTreasureNode* node = row.node.Get())
            if (Engine::UiRect* rect = node->Rect()) return rect->Size().y;
    return 0;
}

float UIEndlessTreasureView::NodeWidth() const {
    for (const Row& row : rows)
        if (UIEndlessTreasureNode* node = row.node.Get())
            if (Engine::UiRect* rect = node->Rect()) return rect->Size().x;
    return 0;
}

void UIEndlessTreasureView::SetRow(Row& row, int index, int rowIndex) {
    row.index = index;
    row.stage = EndlessTreasureStages::GetStage(index);
    row.rowIndex = rowIndex;
}

// A row without a stage is hidden and its node keeps the old content, which the next Set replaces.
void UIEndlessTreasureView::RefreshRow(Row& row, bool locked, bool open) {
    UIEndlessTreasureNode* node = row.node.Get();
    if (!node) return;
    if (row.stage) node->Set(row.stage, row.index, row.rowIndex, locked, open);
    node->GetNode()->SetActive(row.stage != nullptr);
}

// Rebuilds the window at once, without animation, from the stored index. Scale and position are
// reset too, because Slide moves and shrinks these nodes. With 10 stages, 3 rows and s = 8, the
// rows are 7 claimed, 8 current and 9 locked.
void UIEndlessTreasureView::FillRows() {
    const int s = EndlessTreasureStages::CurrentIndex();
    shownIndex = s;
    const float h = NodeHeight();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        Row& row = rows[static_cast<std::size_t>(i)];
        SetRow(row, WindowStage(s, i), i);
        RefreshRow(row, row.index > s, row.index >= s);
        if (UIEndlessTreasureNode* node = row.node.Get()) {
            SetScale(node->GetNode(), 1);
            if (Engine::UiRect* rect = node->Rect()) rect->SetAnchorPos({0, SlotY(i, h)});
        }
    }
}

void UIEndlessTreasureView::OnShow() {
    FillRows();
    lastTimeRefresh = Now();
    RefreshTimeLeft();
    // The flag pairs each lock with one unlock: a second OnShow does not lock again, and OnHide
    // unlocks only what was locked here.
    if (!touchLocked && hooks.lockBoardTouch) {
        touchLocked = true;
        Engine::SafeCall("UIEndlessTreasureView.lockBoardTouch", hooks.lockBoardTouch, true);
    }
}

void UIEndlessTreasureView::OnHide() {
    if (touchLocked && hooks.lockBoardTouch) Engine::SafeCall("UIEndlessTreasureView.lockBoardTouch", hooks.lockBoardTouch, false);
    touchLocked = false;
}

// Set only shows or hides the free caption and never writes it, so the spare needs its text here
// as well, before it slides in. The rows are indexed directly, so OnCreate has to have run.
void UIEndlessTreasureView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, title, Paths::Title), TitleKey);
    UIText::SetText(UIBindings::Element(root, desc, Paths::Desc), DescKey, true);
    for (const Row* row : {&rows[0], &rows[1], &rows[2], &spare})
        if (UIEndlessTreasureNode* node = row->node.Get()) UIText::SetText(node->Free(), FreeKey);
}

void UIEndlessTreasureView::RefreshTimeLeft() {
    Engine::Label* label = UIBindings::Element(root, timeLeft, Paths::TimeLeft);
    if (!label) return;
    std::string text;
    if (hooks.timeLeftText) Engine::SafeCall("UIEndlessTreasureView.timeLeftText", [&] { text = hooks.timeLeftText(); });
    label->SetText(text);
}

// Rewrites the time text only once more than 1 has passed on the game clock since the last write,
// not on each tick.
void UIEndlessTreasureView::OnTick() {
    if (Now() - lastTimeRefresh <= 1.0) return;
    lastTimeRefresh = Now();
    RefreshTimeLeft();
}

// Each visible row starts to the right, overshoots to the left and settles at 0: for a width of
// 600 that is 270, -60, 0. The counter advances only for rows that take part, so a hidden row
// leaves no gap in the 0.03 stagger.
Engine::Routine UIEndlessTreasureView::PlayOpenAnim() {
    const float w = NodeWidth();
    Engine::Tween seq = Tweens::Sequence(Life().Token());
    int k = 0;
    for (Row& row : rows) {
        UIEndlessTreasureNode* node = row.node.Get();
        Engine::UiRect* rect = node && row.stage ? node->Rect() : nullptr;
        if (!rect) continue;
        rect->SetAnchorPosX(0.45f * w);
        Engine::Tween slide = Tweens::Sequence(Life().Token());
        slide.Then(UiTweens::AnchorMoveX(rect, -0.1f * w, SlideIn).Ease(Ease::OutQuad));
        slide.Then(UiTweens::AnchorMoveX(rect, 0, SlideBack).Ease(Ease::InQuad));
        seq.At(0.03f * static_cast<float>(k++), slide);
    }
    co_await Engine::WaitTween(seq);
}

// Nothing moves here: the rows change only when the refresh event brings the claimed index to
// OnClaimed. Until then the button stays as it is, whether the stage is paid or free.
void UIEndlessTreasureView::OnPayClick(UIEndlessTreasureNode& node) {
    if (node.Locked()) {
        if (UIViewRoot* viewRoot = UIViewRoot::Instance()) viewRoot->ShowNotice(LockKey, true);
        return;
    }
    GameUtil::PlayClickSound();
    if (node.Product() != PurchaseProductId::None) {
        AnalyticsMgr::StartPay(node.Product(), OrderSource::None);
    } else {
        ZEventSystem::Dispatch(ZEventType::OnBuyFreeEndlessTreasure, Args(node.Index()));
    }
}

// References whose node has been destroyed are not counted, although they may still be in the
// list.
int UIEndlessTreasureView::FlyingCount() const {
    return static_cast<int>(std::count_if(flying.begin(), flying.end(), [](const auto& ref) { return ref.Get(); }));
}

// Sends a copy of an award up from its place in the row; k is its position among the stage's
// rewards and delays its start. The screen position is worked out first, so that a failure there
// takes no node out of the pool.
void UIEndlessTreasureView::FlyReward(const RewardItem& reward, UIEndlessTreasureAwardNode& from, int k) {
    Engine::Node* layer = FlightLayer();
    Engine::UiRect* layerRect = RectOf(layer);
    Engine::Vec2 screen{0, 0}, local{0, 0};
    if (!layerRect || !GameUtil::ScreenPointOf(from.Rect(), screen) || !layerRect->ScreenToLocal(screen, local))
        return;
    UIEndlessTreasureAwardNode* node = nullptr;
    // A pooled node may have been destroyed meanwhile; empty references are dropped until a live
    // one turns up or the pool runs out.
    while (!pool.empty() && !node) {
        node = pool.front().Get();
        pool.pop_front();
    }
    if (!node) {
        ResMgr* res = ResMgr::Instance();
        Engine::Node* spawned = res ? res->Spawn(PrefabName::UI_ENDLESS_TREASURE_AWARD_NODE, layer) : nullptr;
        node = spawned ? spawned->GetOrAdd<UIEndlessTreasureAwardNode>() : nullptr;
        if (!node) return;
        node->GetNode()->GetOrAdd<Engine::FadeGroup>();
    }
    node->GetNode()->SetActive(true);
    node->Show(reward);
    // Has to follow Show, which turns the info button on for an entity.
    node->SetInfoShown(false);
    Engine::UiRect* rect = node->Rect();
    Engine::FadeGroup* group = node->GetNode()->Get<Engine::FadeGroup>();
    if (!rect || !group) return;
    // ScreenToLocal answers from the layer's pivot; the anchored position counts from the node's anchor point.
    const Engine::Vec2 size = layerRect->Size();
    // With stretched anchors the reference point lies between the two anchors at the node's pivot.
    // Example: a 1000 by 600 layer with a centred pivot and a node anchored top left (0, 1) gives
    // origin (-500, 300), so local (0, 0) becomes (500, -300), and the extra 100 lifts the start
    // to (500, -200).
    const Engine::Vec2 anchor =
        rect->AnchorMin() + (rect->AnchorMax() - rect->AnchorMin()) * rect->Pivot();
    const Engine::Vec2 origin = size * anchor - layerRect->Pivot() * size;
    const Engine::Vec2 start{local.x - origin.x, local.y - origin.y + 100};
    rect->SetAnchorPos(start);
    // A reused node ends its last flight faded out and at scale 0.75, so both are reset. Scale 0
    // also keeps a delayed reward invisible until its turn.
    node->GetNode()->SetLocalScale(0);
    group->SetAlpha(1);
    // Each reward starts 0.2 after the one before. For k = 2, t0 is 0.4: the scale bounces until
    // 0.92, the rise runs from 1.08 to 1.88, and the fade covers its last 0.2, so both end
    // together.
    const float t0 = 0.2f * static_cast<float>(k);
    Engine::Node* n = node->GetNode();
    Engine::Tween seq = Tweens::Sequence(n);
    seq.At(t0, Tweens::Scale(n, 1, 0.13f).Ease(Ease::OutSine));
    seq.At(t0 + 0.13f, Tweens::Scale(n, 0.6f, 0.13f).Ease(Ease::InSine));
    seq.At(t0 + 0.26f, Tweens::Scale(n, 0.85f, 0.13f).Ease(Ease::OutSine));
    seq.At(t0 + 0.39f, Tweens::Scale(n, 0.75f, 0.13f).Ease(Ease::InSine));
    seq.At(t0 + 0.68f, UiTweens::AnchorMoveY(rect, start.y + 100, 0.8f).Ease(Ease::OutSine));
    seq.At(t0 + 1.28f, UiTweens::Fade(group, 0, 0.2f).Ease(Ease::Linear));
    // The callback holds a reference instead of a raw pointer, as the node may be gone by the end.
    // The node joins the pool only then, so one still in flight is never handed out again.
    Engine::Ref<UIEndlessTreasureAwardNode> ref(node);
    flying.push_back(ref);
    seq.Call([this, ref] {
        flying.erase(std::remove(flying.begin(), flying.end(), ref), flying.end());
        if (UIEndlessTreasureAwardNode* done = ref.Get()) {
            done->GetNode()->SetActive(false);
            pool.push_back(ref);
        }
    });
}

// Plays the claim only if it is for the stage the window was arranged for. Any other index,
// including the -1 the controller passes when the argument cannot be read, just refills the rows
// from the stored index.
void UIEndlessTreasureView::OnClaimed(int index) {
    if (sliding) return; // the slide re-reads the stored index when it ends
    if (index != shownIndex) {
        FillRows();
        return;
    }
    for (Row& row : rows) {
        UIEndlessTreasureNode* node = row.node.Get();
        if (!node || row.index != index || !row.stage) continue;
        // Both sizes are checked because LayoutAwards may have made fewer nodes than there are
        // rewards. The flights have to start before Slide, which gives the row's node up to become
        // the spare.
        for (std::size_t k = 0; k < row.stage->rewards.size() && k < node->Awards().size(); ++k)
            if (UIEndlessTreasureAwardNode* award = node->Awards()[k].Get())
                FlyReward(row.stage->rewards[k], *award, static_cast<int>(k));
    }
    Engine::Ctx().routines->Global().Start(Life().Token(), Slide(index));
}

// Advances the window from the claimed stage to the next. shownIndex is set before the early
// exits, so the following claim is recognised even when nothing moves.
Engine::Routine UIEndlessTreasureView::Slide(int claimed) {
    const int n = EndlessTreasureStages::GetStageCount();
    const int next = claimed + 1;
    shownIndex = next;
    // At the end of the list the window stays and only the looks change. With 10 stages and 3
    // rows, claiming 6 still slides to 7, 8, 9; claiming 7 marks its row as claimed and opens 8 in
    // place. After the last stage no row matches next, so nothing opens.
    if (n - RowCount < next) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            Row& row = rows[static_cast<std::size_t>(i)];
            row.rowIndex = i;
            if (row.index == claimed) RefreshRow(row, false, false);
            if (row.index == next) RefreshRow(row, false, true);
        }
        co_return;
    }
    if (!rows.front().stage) co_return;
    sliding = true;
    InputBlockScope block;
    const float h = NodeHeight();
    // The spare joins at the bottom and the top row leaves, so rows is back at RowCount entries
    // before anything is laid out. The top row is copied because erase removes the original, and
    // its node still has to be animated out.
    rows.push_back(spare);
    Row old = rows.front();
    rows.erase(rows.begin());
    // Taken only after push_back and erase, since both can move the elements and leave an earlier
    // reference dangling.
    Row& last = rows.back();
    if (UIEndlessTreasureNode* node = last.node.Get()) {
        SetScale(node->GetNode(), 0);
        if (Engine::UiRect* rect = node->Rect()) rect->SetAnchorPos({0, SlotY(RowCount, h)});
        node->GetNode()->SetActive(true);
    }
    SetRow(last, WindowStage(next, RowCount - 1), RowCount - 1);
    // The entering stage lies beyond the new current one, so it comes in locked, with its dimmed
    // button showing.
    RefreshRow(last, true, true);

    Engine::Tween seq = Tweens::Sequence(Life().Token());
    // The steps follow on from each other: the button shrinks until 0.12, the check mark grows
    // until 0.36, when the next stage opens, and the row shrinks from 0.56 to 0.81. The other rows
    // start moving up at 0.66, while it is still vanishing.
    if (UIEndlessTreasureNode* node = old.node.Get()) {
        if (Engine::Node* pay = node->Pay()) seq.At(0, Tweens::Scale(pay, 0, 0.12f).Ease(Ease::InSine));
        if (Engine::Node* check = node->Check()) seq.At(0.12f, Tweens::Scale(check, 1, 0.24f).Ease(Ease::OutBack));
        seq.At(0.56f, Tweens::Scale(node->GetNode(), 0, 0.25f).Ease(Ease::InSine));
    }
    // The new top row is the current stage: unlocked, so that its button answers.
    seq.CallAt(0.36f, [this] { RefreshRow(rows.front(), false, true); });
    if (UIEndlessTreasureNode* node = last.node.Get())
        seq.At(0.66f, Tweens::Scale(node->GetNode(), 1, 0.25f).Ease(Ease::OutSine));
    for (int i = 0; i < RowCount; ++i) {
        Row& row = rows[static_cast<std::size_t>(i)];
        UIEndlessTreasureNode* node = row.node.Get();
        if (!node) continue;
        Engine::TextureImage* shown = node->Bg();
        Engine::TextureImage* hidden = node->HideBg();
        if (shown && hidden) {
            // The old picture has to be copied before the new one is set, or it would be lost.
            // Swapping the alphas along with it leaves the row looking the same until the fade
            // begins.
            hidden->SetTextureId(shown->TextureId());
            shown->SetTexture(node->Background(i).name);
            hidden->SetAlpha(1);
            shown->SetAlpha(0);
            // The new background fades in over the old one, which goes once covered: the row never turns
            // see-through on the way.
            seq.At(0.66f, UiTweens::Fade(shown, 1, 0.3f).Ease(Ease::Linear));
            seq.At(0.96f, UiTweens::Fade(hidden, 0, 0.05f).Ease(Ease::Linear));
        }
        // Set now, before the sequence plays, because the refresh at 0.36 picks the background
        // from rowIndex. With the old value it would put the previous background back on the new
        // top row.
        row.rowIndex = i;
        if (Engine::UiRect* rect = node->Rect())
            seq.At(0.66f, UiTweens::AnchorMoveY(rect, SlotY(i, h), 0.3f).Ease(Ease::InOutQuad));
    }
    co_await Engine::WaitTween(seq);
    // Only now is the old top node free to wait as the next spare, as the sequence was animating
    // it until here.
    spare = old;
    if (UIEndlessTreasureNode* node = spare.node.Get()) node->GetNode()->SetActive(false);
    block.Release();
    // Cleared before the stored index is compared. If stage 5 was claimed while 4 was sliding out,
    // OnClaimed ignored it; the stored index is then 6 against a shownIndex of 5, and the rows are
    // refilled without animation or flying rewards.
    sliding = false;
    // A claim that arrived while the window moved.
    if (EndlessTreasureStages::CurrentIndex() != shownIndex) FillRows();
}

// From top to bottom, without the spare; an entry is null when its node could not be made or is
// gone.
std::vector<UIEndlessTreasureNode*> UIEndlessTreasureView::RowNodes() const {
    std::vector<UIEndlessTreasureNode*> out;
    for (const Row& row : rows)
        out.push_back(row.node.Get());
    return out;
}

// --- controller ---

void UIEndlessTreasureCtrl::OnOpened() {
    // This handler passes no product, so it serves the free stages; a missing index becomes -1.
    // Both handlers are registered under this controller, and OnClosed removes them by the same
    // key.
    ZEventSystem::Regist(ZEventType::OnBuyFreeEndlessTreasure, this,
                         ZeventHandler::For(this, [](const EventArgs& args) {
                             EndlessTreasureStages::Claim(ArgAt<int>(args, 0, -1), PurchaseProductId::None);
                         }));
    ZEventSystem::Regist(ZEventType::OnRefreshEndlessTreasure, this,
                         ZeventHandler::For(this, [this](const EventArgs& args) {
                             UIEndlessTreasureView* v = GetView();
                             if (!v) return;
                             // Without an index: the activity ended; the time text catches up on its own.
                             if (args.empty()) return;
                             v->OnClaimed(ArgAt<int>(args, 0, -1));
                         }));
}

void UIEndlessTreasureCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnBuyFreeEndlessTreasure, this);
    ZEventSystem::Unregist(ZEventType::OnRefreshEndlessTreasure, this);
}

} // namespace Game
