/*
 * Fills the scrolling lists of collected items, counts what the player knows and pays out the
 * energy rewards. UICollectionList::Show lays out one block per group of a category, each block
 * lays out its slots, and a slot holds just a position and a copy of the item's state. The
 * pictures are pooled nodes: Tick lends them to the slots of blocks in view and takes them back
 * from the others. The stored know states stay in PlayerDataMgr, which counting, collecting and
 * award searches read afresh. Init has to come before Show, and Tick has to keep running for
 * pictures to appear.
 */
#include "screens/map/UICollection.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Ease.h"
#include "engine/app/Context.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "systems/language/LanguageMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UITopWidget.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

using Paths = CollectionNodePaths;

int Language() {
    return ConfigMgr::Instance().CurrentLanguage();
}

} // namespace

// --- counting and collecting ---

bool Collection::IsEmptyEntry(const MergeProto::MergeEntityConfig& entry) {
    return entry.sprite().empty();
}

// Known means seen with the reward still waiting, Award means the reward was taken. Both count as
// known, but just the first is claimable; OrderKnown raises the total alone. States Known, Award,
// OrderKnown and NotKnown give total 4, known 2, claimable 1.
CollectionCount Collection::CountGroup(const MergeProto::MergeEntityConfigGroup& group) {
    CollectionCount count;
    for (int i = 0; i < group.group_size(); ++i) {
        // Skipping must not renumber the rest: i stays the entry's position in the configuration,
        // because the know states are stored under that index.
        if (IsEmptyEntry(group.group(i))) continue;
        ++count.total;
        const KnowState state = PlayerDataMgr::GetKnowState(group.id(), i);
        if (state == KnowState::Known || state == KnowState::Award) ++count.known;
        if (state == KnowState::Known) ++count.claimable;
    }
    return count;
}

CollectionCount Collection::CountCategory(std::string_view key) {
    CollectionCount sum;
    for (const auto* group : GroupsOf(key)) {
        sum += CountGroup(*group);
    }
    return sum;
}

// The pointers refer into the loaded item table, so they hold only as long as that table does. A
// missing table or an empty key gives an empty result, which makes CountCategory return zeros.
std::vector<const MergeProto::MergeEntityConfigGroup*> Collection::GroupsOf(std::string_view key) {
    std::vector<const MergeProto::MergeEntityConfigGroup*> out;
    const auto& items = ConfigMgr::Instance().Items;
    if (!items || key.empty()) return out;
    for (const auto& group : items->list())
        if (group.category() == key) out.push_back(&group);
    return out;
}

// Reuses the caller's vector, dropping its old content. The states are a snapshot: a reward
// collected later does not change them here.
void Collection::EntitiesOf(const MergeProto::MergeEntityConfigGroup& group, std::vector<CollectionEntity>& out) {
    out.clear();
    for (int i = 0; i < group.group_size(); ++i)
        out.push_back({group.id(), i, PlayerDataMgr::GetKnowState(group.id(), i)});
}

// Pays the reward once and returns true only on the call that took it; any state other than Known
// is refused without side effects. Callers use the result to decide whether their own copy of the
// state moves on to Award.
bool Collection::CollectReward(int groupId, int index, Engine::UiRect* from, UITopWidget* bar) {
    if (PlayerDataMgr::GetKnowState(groupId, index) != KnowState::Known) return false;
    // Marked first: whatever the presentation does, the reward cannot be taken twice.
    PlayerDataMgr::SetKnowState(groupId, index, KnowState::Award);
    ShowGetPropParam param;
    param.resource = ResourceType::Energy;
    param.amount = RewardEnergy;
    param.reason = PropChangeReason::BookAward;
    // A missing start point affects only where the presentation begins, so it is logged and the
    // reward still goes through.
    if (!GameUtil::ScreenPointOf(from, param.screenPos))
        Log::Warn("Collection: reward of {0}-{1} without a start point", groupId, index);
    param.topWidget = bar;
    param.shown = false;
    GameUtil::ShowGetProp(param);
    // Sent after the state change, so listeners that count again during the dispatch no longer
    // find this reward claimable.
    ZEventSystem::Dispatch(ZEventType::OnCheckBookNotify);
    return true;
}

std::string Collection::CategoryName(std::string_view key, const std::string& fallback) {
    // The last argument picks the text: true for the category's name, false for its description as
    // in CategoryDesc.
    std::string text = ConfigMgr::Instance().GetCategoryText(key, Language(), true);
    return text.empty() ? fallback : text;
}

std::string Collection::CategoryDesc(std::string_view key, const std::string& fallback) {
    std::string text = ConfigMgr::Instance().GetCategoryText(key, Language(), false);
    return text.empty() ? fallback : text;
}

std::string Collection::GroupName(const MergeProto::MergeEntityConfigGroup& group) {
    std::string text = ConfigMgr::Instance().GetGroupName(group.id(), Language());
    return text.empty() ? group.name() : text;
}

// Shrinks a picture to fit a square box and keeps its proportions; it never enlarges. With a box
// of 100, a 200 x 150 sprite becomes 100 x 75, while an 80 x 60 one stays as it is.
void Collection::FitPicture(Engine::Image* image, int sprite, float box) {
    if (!image) return;
    auto* rect = image->GetNode()->GetOrAdd<Engine::UiRect>();
    image->SetSpriteId(sprite);
    // Has to run before the size is read: it gives the rect the sprite's own size, undoing the
    // scaling left by the previous picture on a reused node.
    image->FitToSprite();
    const Engine::Vec2 size = rect->Size();
    const float longest = std::max(size.x, size.y);
    if (longest > box) rect->SetSize(size * (box / longest));
}

UITopWidget* Collection::SpawnBar(Engine::Node* parent, Engine::Canvas* canvas, int layer, std::string_view owner) {
    UITopWidget* bar = UITopWidget::Spawn(parent, canvas, layer, owner);
    if (!bar) return nullptr;
    bar->Init(canvas, layer, false, TopWidgetParts::All);
    bar->RefreshAddFlags();
    return bar;
}

// --- the item node ---

Engine::Node* UICollectionEntityNode::Find(Engine::Ref<Engine::Node>& cache, std::string_view path) {
    // Only a successful lookup is cached, so a path that was not found is searched again on the
    // next call.
    if (Engine::Node* cached = cache.Get()) return cached;
    cache = UIBindings::Find(root.Get(), path);
    return cache.Get();
}

Engine::UiRect* UICollectionEntityNode::Rect() {
    return GetNode()->GetOrAdd<Engine::UiRect>();
}

// Runs once per node, when the pool makes it. The Find calls are made for their side effect,
// filling the refs that later methods read directly. Refs belonging to the other look stay empty,
// so the shared methods pass null for them.
void UICollectionEntityNode::Init(Look nodeLook) {
    look = nodeLook;
    root = GetNode();
    UIBindings::Element(root, image, Paths::Image);
    Find(unknownGo, Paths::Unknown);
    Find(nextGo, Paths::Next);
    if (look == Look::Series) {
        Find(awardGo, Paths::Award);
        Find(awardEnergy, Paths::AwardEnergy);
        Find(orderGo, Paths::OrderKnown);
        Find(stickerGo, Paths::Sticker);
        UIBindings::Element(root, orderImage, Paths::OrderKnownImage);
        UIBindings::SetShown(stickerGo.Get(), false);
    } else {
        Find(creatorGo, Paths::Creator);
        for (std::string_view unused : Paths::Unused)
            UIBindings::SetShown(root->Find(unused), false);
    }
    if (ZEventListener* listener = ZEventListener::Get(root.Get())) {
        // A drag that starts on an item scrolls the list, and must not count as a tap when it
        // ends.
        listener->IngoreClickIfDragged = true;
        listener->OnClick = [this] {
            // Calls a copy, because the handler may replace or clear onTap while it runs, as
            // recycling the node does, and that would destroy the function being executed.
            if (auto action = onTap) action();
        };
        listener->OnMouseDown = [this] {
            if (auto action = onPress) action();
        };
    }
}

// Call before ShowKnowState: the Book look may put the gift in place of the item and needs the
// sprite and creator flag stored here to choose the picture and the mark.
void UICollectionEntityNode::SetEntity(int spriteId, bool showNext, bool isCreator) {
    sprite = spriteId;
    creator = isCreator;
    const float box = look == Look::Book ? BookPictureBox : PictureBox;
    Collection::FitPicture(image.Get(), spriteId, box);
    Collection::FitPicture(orderImage.Get(), spriteId, box);
    UIBindings::SetShown(nextGo.Get(), showNext);
}

// Sets every part that depends on the state, so it can be called repeatedly and on a node that
// last showed another item. In the Series look each state switches separate nodes; in the Book
// look one image serves as gift, tinted item or plain item.
void UICollectionEntityNode::ShowKnowState(KnowState state) {
    shownState = state;
    if (hop.IsActive()) hop.Complete();
    hop = {};
    Engine::Image* picture = image.Get();
    Engine::UiRect* pictureRect = picture ? picture->GetNode()->GetOrAdd<Engine::UiRect>() : nullptr;
    // The hop moves the picture, so a reused node is put back to its rest position before the new
    // state is shown.
    if (pictureRect) {
        pictureRect->SetAnchorPos({0, 0});
        picture->GetNode()->SetLocalScale(Engine::Vec3{1, 1, 1});
    }
    if (look == Look::Series) {
        UIBindings::SetShown(unknownGo.Get(), state == KnowState::NotKnown);
        UIBindings::SetShown(awardGo.Get(), state == KnowState::Known);
        UIBindings::SetShown(orderGo.Get(), state == KnowState::OrderKnown);
        UIBindings::SetShown(picture ? picture->GetNode() : nullptr,
                             state == KnowState::Known || state == KnowState::Award);
        return;
    }
    // In the Book look a waiting reward hides what the item is: the gift takes its place until the
    // state becomes Award.
    const bool gift = state == KnowState::Known;
    if (gift) {
        if (ResMgr* res = ResMgr::Instance())
            Collection::FitPicture(picture, res->GetSprite(SpriteName::SPRITE_COMMON_BOOK_GIFT), BookPictureBox);
        if (pictureRect) {
            // Built paused: OnUpdate places it at the clock's time, so every gift of the book hops in step.
            hop = Engine::Tweens::Sequence(picture->GetNode());
            // The lead-in of 0.1 s and the jump of 0.8 s end at 0.9 s; the wait fills up the rest,
            // so the sequence lasts exactly HopPeriod, the range OnUpdate seeks over.
            hop.At(0.1f, Engine::UiTweens::Jump(pictureRect, {0, 0}, 16, 1, 0.8f)).Wait(HopPeriod - 0.9f);
            hop.Pause();
        }
    } else {
        Collection::FitPicture(picture, sprite, BookPictureBox);
    }
    UIBindings::SetShown(picture ? picture->GetNode() : nullptr, state != KnowState::NotKnown);
    if (picture) picture->SetTint(state == KnowState::OrderKnown ? OrderKnownTint : Engine::Color::White());
    UIBindings::SetShown(unknownGo.Get(), state == KnowState::NotKnown);
    UIBindings::SetShown(creatorGo.Get(), creator && state == KnowState::Award);
}

void UICollectionEntityNode::PlayBrokenEffect() {
    // Ends a flash that is still running, so a second call starts from the small scale again
    // instead of having two tweens on one node.
    StopBrokenEffect();
    Engine::Node* flash = stickerGo.Get();
    if (!flash) return;
    UIBindings::SetShown(flash, true);
    flash->SetLocalScale(Engine::Vec3{0.6f, 0.6f, 1});
    broken = Engine::Tweens::Scale(flash, 1.3f, BrokenSeconds).Ease(Engine::Ease::OutQuad).BindTo(Life().Token());
    broken.AtComplete([this] { UIBindings::SetShown(stickerGo.Get(), false); });
}

void UICollectionEntityNode::StopBrokenEffect() {
    if (broken.IsActive()) broken.Kill();
    broken = {};
    // A killed tween may not have reached its end, so the flash is hidden here and not left to the
    // completion callback.
    UIBindings::SetShown(stickerGo.Get(), false);
}

// Where the flying reward starts: the energy mark in the Series look, otherwise the picture, and
// the node itself when there is no picture.
Engine::UiRect* UICollectionEntityNode::RewardOrigin() {
    Engine::Node* mark = look == Look::Series ? awardEnergy.Get() : nullptr;
    if (mark) return mark->GetOrAdd<Engine::UiRect>();
    return image ? image->GetNode()->GetOrAdd<Engine::UiRect>() : Rect();
}

void UICollectionEntityNode::OnUpdate() {
    if (!hop.IsActive() || !Engine::HasContext() || !Engine::Ctx().clock) return;
    // The remainder is taken in double and narrowed afterwards; a float holding a long game time
    // would lose the fractions of a second and make the hop jerky.
    hop.Seek(static_cast<float>(std::fmod(Engine::Ctx().clock->GameTime(), static_cast<double>(HopPeriod))));
}

void UICollectionEntityNode::OnDestroyed() {
    if (hop.IsActive()) hop.Kill();
    if (broken.IsActive()) broken.Kill();
}

// --- the slot ---

Engine::UiRect* UICollectionSlot::Rect() {
    return GetNode()->GetOrAdd<Engine::UiRect>();
}

void UICollectionSlot::Init(EntityNodeGetter nodeGetter, EntityNodeRecycler nodeRecycler) {
    getter = std::move(nodeGetter);
    recycler = std::move(nodeRecycler);
}

// Works with or without a node. If one is attached it is redrawn at once, otherwise the data waits
// until AttachNode brings one.
void UICollectionSlot::SetData(const CollectionEntity& data, bool last, EntityClick click) {
    entity = data;
    lastInRow = last;
    onClick = std::move(click);
    RefreshNode();
}

// Safe to repeat, since Tick calls it for the same slots again and again: attaching does nothing
// while a node is held, detaching nothing when there is none. If no node can be made, the slot
// stays empty and the next call tries again.
void UICollectionSlot::AttachNode(bool attached) {
    if (attached) {
        if (node || !getter) return;
        UICollectionEntityNode* made = getter();
        if (!made) return;
        node = made;
        made->GetNode()->SetParent(GetNode(), false);
        // At the slot's top left, whatever the node's template says.
        Engine::UiRect* rect = made->Rect();
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchorPos({0, 0});
        made->GetNode()->SetLocalScale(Engine::Vec3{1, 1, 1});
        RefreshNode();
        return;
    }
    UICollectionEntityNode* held = node.Get();
    if (!held || !recycler) return;
    // Let go before handing the node back, so that slot and pool never both hold it.
    node.Reset();
    recycler(held);
}

void UICollectionSlot::RefreshNode() {
    UICollectionEntityNode* shownNode = node.Get();
    if (!shownNode) return;
    const auto* record = ConfigMgr::Instance().GetItemConfig(entity.groupId, entity.index);
    // Stays -1 when there is no resource manager. A missing record is looked up as an empty sprite
    // name instead of being dereferenced.
    int spriteId = -1;
    if (ResMgr* res = ResMgr::Instance()) spriteId = res->GetEntitySprite(record ? record->sprite() : std::string());
    shownNode->SetEntity(spriteId, !lastInRow, ConfigMgr::IsGenerator(record));
    shownNode->ShowKnowState(entity.state);
    // Replaces the handler of the slot that held this node before. A click that reports success
    // updates the slot's copy, so the item does not return as an unclaimed reward when it scrolls
    // out and back in. The node's look is not changed here.
    shownNode->onTap = [this, shownNode] {
        if (onClick && onClick(shownNode, entity.groupId, entity.index)) entity.state = KnowState::Award;
    };
}

// --- the block ---

Engine::UiRect* UICollectionGroup::Rect() {
    return GetNode()->GetOrAdd<Engine::UiRect>();
}

float UICollectionGroup::HeaderHeight() {
    Engine::Node* head = GetNode()->Find("head_rect");
    return head ? head->GetOrAdd<Engine::UiRect>()->Size().y : 0.0f;
}

void UICollectionGroup::InitWidget(const CollectionBlockLayout& blockLayout, EntityNodeGetter nodeGetter,
                                   EntityNodeRecycler nodeRecycler) {
    // The layout and both callbacks must be in place before SetEntities, which divides by
    // layout.columns and hands the callbacks to each new slot.
    layout = blockLayout;
    if (!nodeGetter || !nodeRecycler) Log::Error("InitWidget 失败");
    getter = std::move(nodeGetter);
    recycler = std::move(nodeRecycler);
    if (!layout.nodesRect.empty())
        if (Engine::Node* nodes = UIBindings::Find(GetNode(), layout.nodesRect))
            nodes->GetOrAdd<Engine::UiRect>()->SetSize({layout.RowWidth(), 0});
}

void UICollectionGroup::SetGroupName(const std::string& name) {
    auto* text = UIBindings::FindAs<Engine::Label>(GetNode(), layout.nameLabel);
    if (!text) return;
    // The configuration's own text, in the language's font (a rich text label keeps its own).
    LanguageMgr::Instance().SetRawText(text, name, false, true);
}

// Lays the items out row by row and sets the block's height. Slots are only ever added: a shorter
// list hides the surplus ones and returns their nodes to the pool. An empty list leaves a body of
// just the top and bottom margins.
void UICollectionGroup::SetEntities(const std::vector<CollectionEntity>& list, const EntityClick& onClick) {
    const float header = HeaderHeight();
    Engine::Node* parent = layout.nodesRect.empty() ? GetNode() : UIBindings::Find(GetNode(), layout.nodesRect);
    if (!parent) return;
    while (wrappers.size() < list.size()) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(layout.slotTemplate, parent);
        if (!made) return;
        auto* slot = made->GetOrAdd<UICollectionSlot>();
        slot->Init(getter, recycler);
        wrappers.emplace_back(slot);
    }
    // Slots placed directly in the block must clear its header. Those in a row rect of their own
    // are measured from that rect, so nothing is added.
    const float below = layout.nodesRect.empty() ? header : 0.0f;
    const float x0 = layout.centred ? -layout.RowWidth() / 2 : 0.0f;
    float y = layout.top;
    for (std::size_t i = 0; i < wrappers.size(); ++i) {
        UICollectionSlot* slot = wrappers[i].Get();
        if (!slot) continue;
        if (i >= list.size()) {
            slot->AttachNode(false);
            UIBindings::SetShown(slot->GetNode(), false);
            continue;
        }
        const int column = static_cast<int>(i) % layout.columns;
        // True at the end of a full row and for the final item. With 4 columns and 6 items these
        // are indexes 3 and 5; such a slot shows no "next" mark.
        const bool last = column == layout.columns - 1 || i + 1 == list.size();
        slot->Rect()->SetAnchorPos({x0 + column * layout.step, -(below + y)});
        slot->SetData(list[i], last, onClick);
        // Moves down only after a row's last slot, so the whole row shares one y. Six items in 4
        // columns advance it twice.
        if (last) y += layout.rowHeight + layout.gap;
        UIBindings::SetShown(slot->GetNode(), true);
    }
    const float body = y + layout.bottom;
    if (!layout.nodesRect.empty()) parent->GetOrAdd<Engine::UiRect>()->SetSize({layout.RowWidth(), body});
    height = header + body;
    Rect()->SetHeight(height);
}

void UICollectionGroup::SetNodesAttached(bool attached) {
    // Hidden slots are surplus from a longer list and must not take nodes from the pool.
    for (auto& slot : wrappers)
        if (UICollectionSlot* s = slot.Get(); s && s->GetNode()->IsActiveSelf()) s->AttachNode(attached);
}

void UICollectionGroup::ReleaseNodes() {
    for (auto& slot : wrappers)
        if (UICollectionSlot* s = slot.Get()) s->AttachNode(false);
}

// --- the list ---

void UICollectionList::Init(Setup listSetup) {
    setup = std::move(listSetup);
    scroll = setup.scroll;
    content = setup.content;
    poolParent = setup.poolParent;
}

float UICollectionList::ViewportHeight() const {
    Engine::ScrollView* view = scroll.Get();
    Engine::UiRect* viewport = view ? view->Viewport() : nullptr;
    return viewport ? viewport->Size().y : 0.0f;
}

float UICollectionList::ContentY() const {
    const Engine::UiRect* rect = content.Get();
    return rect ? rect->AnchorPos().y : 0.0f;
}

// Takes the oldest pooled node and drops entries whose node has been destroyed; only an empty pool
// makes a new one. The slot that asked then moves the node under itself.
UICollectionEntityNode* UICollectionList::GetEntityNode() {
    while (!pool.empty()) {
        UICollectionEntityNode* node = pool.front().Get();
        pool.pop_front();
        if (!node) continue;
        UIBindings::SetShown(node->GetNode(), true);
        return node;
    }
    Engine::Node* parent = poolParent.Get();
    Engine::Node* made = parent ? Engine::Ctx().templates->Spawn(setup.nodeTemplate, parent) : nullptr;
    if (!made) return nullptr;
    auto* node = made->GetOrAdd<UICollectionEntityNode>();
    node->Init(setup.look);
    // Set once and kept through recycling, unlike onTap. It captures the list, as the blocks'
    // callbacks do, so the list must neither move nor go away while they can still be called.
    node->onPress = [this] { StopAutoScroll(); };
    ForwardDragToScroll(ZEventListener::Get(made), scroll.Get());
    return node;
}

void UICollectionList::RecycleEntityNode(UICollectionEntityNode* node) {
    if (!node) return;
    UIBindings::SetShown(node->GetNode(), false);
    if (Engine::Node* parent = poolParent.Get()) node->GetNode()->SetParent(parent, false);
    // The flash and the tap handler belong to the previous item; left in place, they would follow
    // the node to the next slot.
    node->StopBrokenEffect();
    node->onTap = nullptr;
    pool.emplace_back(node);
}

// Rebuilds the list for a category and returns the summed counts of the groups laid out. Blocks
// are reused between categories. New slots get their pictures at the next Tick, and the scroll
// position is left to the caller, for instance through JumpToFirstAward.
CollectionCount UICollectionList::Show(std::string_view category, const EntityClick& onClick) {
    CollectionCount sum;
    groups = Collection::GroupsOf(category);
    Engine::UiRect* list = content.Get();
    if (!list) return sum;
    while (blocks.size() < groups.size()) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(setup.groupTemplate, list->GetNode());
        if (!made) break;
        auto* block = made->GetOrAdd<UICollectionGroup>();
        block->InitWidget(
            setup.layout, [this] { return GetEntityNode(); },
            [this](UICollectionEntityNode* node) { RecycleEntityNode(node); });
        blocks.emplace_back(block);
    }
    float y = Spacing;
    shown = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        UICollectionGroup* block = blocks[i].Get();
        if (!block) continue;
        if (i >= groups.size()) {
            block->ReleaseNodes();
            UIBindings::SetShown(block->GetNode(), false);
            continue;
        }
        const auto& group = *groups[i];
        Log::Info("group {0}", group.name());
        block->SetGroupName(Collection::GroupName(group));
        Collection::EntitiesOf(group, entityList);
        sum += Collection::CountGroup(group);
        block->SetEntities(entityList, onClick);
        // Content runs downwards, so positions are negative. The first block is at -Spacing, the
        // second at minus twice Spacing minus the first one's height.
        block->Rect()->SetAnchorPos({0, -y});
        y += block->Height() + Spacing;
        UIBindings::SetShown(block->GetNode(), true);
        ++shown;
    }
    list->SetHeight(y);
    // Speed left from the previous category would otherwise carry the new list away.
    if (Engine::ScrollView* view = scroll.Get()) view->StopMotion();
    return sum;
}

// The content offset that puts the first block with a waiting reward at the top of the viewport,
// or {0, 0} when there is none. Clamped so as not to scroll past the end: in a list 3000 high with
// a viewport of 1000, a block 2500 down gives 2000.
Engine::Vec2 UICollectionList::GetFirstAwardScroll() const {
    const Engine::UiRect* list = content.Get();
    if (!list) return {0, 0};
    for (int i = 0; i < shown && i < static_cast<int>(blocks.size()); ++i) {
        UICollectionGroup* block = blocks[i].Get();
        if (!block || Collection::CountGroup(*groups[i]).claimable == 0) continue;
        const float maxY = std::max(list->Size().y - ViewportHeight(), 0.0f);
        const float top = -block->Rect()->AnchorPos().y;
        Log::Info("find firstAwardGroup {0} pos {1} maxY {2}", groups[i]->name(), top, maxY);
        return {0, std::clamp(top, 0.0f, maxY)};
    }
    return {0, 0};
}

void UICollectionList::JumpToFirstAward() {
    if (Engine::UiRect* list = content.Get()) list->SetAnchorPos(GetFirstAwardScroll());
}

// The result is a pair, not a point: x is the top and y the bottom of the slot, both in content
// space and negative downwards. {0, 0} means no reward is waiting.
Engine::Vec2 UICollectionList::FindFirstAwardNode() const {
    for (int i = 0; i < shown && i < static_cast<int>(blocks.size()); ++i) {
        UICollectionGroup* block = blocks[i].Get();
        if (!block) continue;
        const float blockY = block->Rect()->AnchorPos().y;
        for (const auto& held : block->Wrappers()) {
            UICollectionSlot* slot = held.Get();
            // The stored state: the slot of a reward being collected records it only after the tap.
            if (!slot || !slot->GetNode()->IsActiveSelf()) continue;
            const CollectionEntity& entity = slot->Entity();
            if (PlayerDataMgr::GetKnowState(entity.groupId, entity.index) != KnowState::Known) continue;
            // A slot inside a row rect sits below the header.
            Engine::UiRect* rect = slot->Rect();
            // With a row rect, a block at -300, a slot at -50, a header of 40 and rows of 100, the
            // result is top -390 and bottom -490.
            float top = blockY + rect->AnchorPos().y;
            if (setup.layout.nodesRect.size() > 0) top -= block->HeaderHeight();
            return {top, top - setup.layout.rowHeight};
        }
    }
    return {0, 0};
}

bool UICollectionList::IsNodeFullyVisible(float top, float bottom) const {
    // Adding the scroll offset turns content positions into viewport ones, where 0 is the top edge
    // and minus the height the bottom. A slot from -390 to -490 at offset 300 lies between -90 and
    // -190, fully inside a viewport of 600.
    const float s = ContentY();
    return bottom + s >= -ViewportHeight() && top + s <= 0;
}

void UICollectionList::ScrollToNextAward() {
    const Engine::Vec2 node = FindFirstAwardNode();
    Log::Info("node pos {0}", node.x);
    // Visibility is judged by the slot, but the scroll target below is the top of its block. A
    // reward already in full view leaves the list where it is.
    if ((node.x == 0 && node.y == 0) || IsNodeFullyVisible(node.x, node.y)) return;
    Engine::UiRect* list = content.Get();
    if (!list) return;
    const float target = GetFirstAwardScroll().y;
    const float distance = std::abs(ContentY() - target);
    if (distance <= 0.1f) return;
    StopAutoScroll();
    // Remaining inertia would move the same content as the tween.
    if (Engine::ScrollView* view = scroll.Get()) view->StopMotion();
    // The duration grows with the distance, held between ScrollMin and ScrollMax so that short
    // moves stay visible and long ones do not drag on.
    autoScroll =
        Engine::UiTweens::AnchorMove(list, {0, target}, std::clamp(distance / ScrollSpeed, ScrollMin, ScrollMax))
            .Ease(Engine::Ease::InSine);
}

void UICollectionList::StopAutoScroll() {
    if (autoScroll.IsActive()) autoScroll.Kill();
    autoScroll = {};
}

void UICollectionList::Tick() {
    Engine::ScrollView* view = scroll.Get();
    if (autoScroll.IsActive() && view && Engine::HasContext() && Engine::Ctx().input) {
        const auto& input = *Engine::Ctx().input;
        Engine::UiRect* viewport = view->Viewport();
        Engine::Vec2 local;
        // The player takes precedence: a drag, or a press anywhere inside the viewport, ends the
        // automatic scroll. A press outside it does not.
        if (view->IsDragging() ||
            (input.PointerPressed() && viewport && viewport->ScreenToLocal(input.PointerPos(), local) &&
             viewport->LocalRect().Contains(local)))
            StopAutoScroll();
    }
    const float h = ViewportHeight();
    const float s = ContentY();
    for (int i = 0; i < shown && i < static_cast<int>(blocks.size()); ++i) {
        UICollectionGroup* block = blocks[i].Get();
        if (!block) continue;
        const float c = block->Rect()->AnchorPos().y;
        // The window in content space runs from -s down to -s - h. With s 500 and h 1000 that is
        // -500 to -1500: a block at -200 with height 250 ends at -450 and is out, one at -1400 is
        // in. Touching an edge counts as visible.
        const bool visible = !(c - block->Height() > -s || c < -s - h);
        block->SetNodesAttached(visible);
    }
}

} // namespace Game
