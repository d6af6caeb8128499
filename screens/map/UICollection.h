#pragma once
// What the two collection screens (the series screen and the collection book) share: the counts of a category,
// the collecting of an item's reward, and the scrolling list of item groups with its pooled item nodes.
//
//   CollectionCount count = Collection::CountCategory("bakery");        // total, known, claimable
//   Collection::CollectReward(groupId, index, fromRect, topWidget);    // once per item, false otherwise
//
// An item group's entries are its levels; an entry without a picture is an empty place of the chain, which
// neither counts nor can be known. Both screens count a group the same way, so a group whose every item is
// known is full on each of them.
//
// The list (UICollectionList) lays out one block (UICollectionGroup) per group of a category; each block keeps
// one slot (UICollectionSlot) per entry, and only the blocks in view hold item nodes (UICollectionEntityNode),
// which come from and go back to the list's pool.
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "systems/props/PropType.h"
#include "ui/UIController.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Canvas;
class Image;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace MergeProto {
class MergeEntityConfig;
class MergeEntityConfigGroup;
} // namespace MergeProto

namespace Game {

class UITopWidget;
class UICollectionEntityNode;

struct CollectionCount {
    int total = 0;
    int known = 0;     // Known or Award
    int claimable = 0; // Known: the reward waits

    CollectionCount& operator+=(const CollectionCount& other) {
        total += other.total;
        known += other.known;
        claimable += other.claimable;
        return *this;
    }
};

// One entry of a group as the screens show it.
struct CollectionEntity {
    int groupId = 0;
    int index = 0;
    KnowState state = KnowState::NotKnown;
};

class Collection {
public:
    // The energy an item's reward gives.
    static constexpr int RewardEnergy = 3;

    static bool IsEmptyEntry(const MergeProto::MergeEntityConfig& entry);
    static CollectionCount CountGroup(const MergeProto::MergeEntityConfigGroup& group);
    // Over every group of the category, in table order.
    static CollectionCount CountCategory(std::string_view key);
    static std::vector<const MergeProto::MergeEntityConfigGroup*> GroupsOf(std::string_view key);
    // The entries of a group with their states, every level of the chain in order.
    static void EntitiesOf(const MergeProto::MergeEntityConfigGroup& group, std::vector<CollectionEntity>& out);
    // The reward of a known item: 3 energy flying from `from` to the bar, the item marked as collected and the
    // map's book dot refreshed. False, with nothing done, unless the item is Known.
    static bool CollectReward(int groupId, int index, Engine::UiRect* from, UITopWidget* bar);
    // The category's or group's name in the player's language, else its default name.
    static std::string CategoryName(std::string_view key, const std::string& fallback);
    static std::string CategoryDesc(std::string_view key, const std::string& fallback);
    static std::string GroupName(const MergeProto::MergeEntityConfigGroup& group);
    // The sprite at its own size, scaled down to fit a square of `box` when it is larger.
    static void FitPicture(Engine::Image* image, int sprite, float box);
    // The screen's own resource bar under parent: the amounts only, its taps would lead away from the collection.
    static UITopWidget* SpawnBar(Engine::Node* parent, Engine::Canvas* canvas, int layer, std::string_view owner);
};

struct CollectionNodePaths {
    static constexpr std::string_view Image = "entity_bg/entity_go/entity_img";
    static constexpr std::string_view Creator = "entity_bg/entity_go/creator_go";
    static constexpr std::string_view Unknown = "entity_bg/entity_unknown_go";
    static constexpr std::string_view Award = "entity_bg/entity_award_go";
    static constexpr std::string_view AwardEnergy = "entity_bg/entity_award_go/energy_rect";
    static constexpr std::string_view OrderKnown = "entity_bg/entity_order_known_go";
    static constexpr std::string_view OrderKnownImage = "entity_bg/entity_order_known_go/order_known_img";
    static constexpr std::string_view Sticker = "entity_bg/sticker_effect_pos_rect";
    static constexpr std::string_view Next = "next_go";
    // The board's item node, which the book borrows: its parts that the book never shows.
    static constexpr std::string_view Unused[] = {"entity_bg/entity_select_go", "entity_bg/disable_entity_go",
                                                  "entity_bg/info_btn", "entity_bg/up_flag_go", "shop_btn"};
};

// One item: its picture by what the player knows of it. In the series look a known item with its reward waiting
// carries the reward mark over its picture and an item met only in an order has its own look; in the book look
// a waiting reward shows as a hopping gift in place of the picture and an order-known item is greyed.
class UICollectionEntityNode : public Engine::Component {
public:
    enum class Look { Series, Book };
    static constexpr float PictureBox = 80;
    static constexpr float BookPictureBox = 72;
    static constexpr float HopPeriod = 1.5f;
    static constexpr float BrokenSeconds = 0.5f;
    static constexpr Engine::Color OrderKnownTint{0.5f, 0.5f, 0.5f, 1};

    void Init(Look look);
    void SetEntity(int sprite, bool showNext, bool creator);
    void ShowKnowState(KnowState state);
    // The short flash of a reward just collected.
    void PlayBrokenEffect();
    void StopBrokenEffect();
    // Where the reward starts its flight: the reward mark, else the picture.
    Engine::UiRect* RewardOrigin();
    Engine::UiRect* Rect();
    KnowState ShownState() const { return shownState; }
    bool IsHopping() const { return hop.IsActive(); }

    std::function<void()> onTap;
    std::function<void()> onPress;

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    Engine::Node* Find(Engine::Ref<Engine::Node>& cache, std::string_view path);

    Look look = Look::Series;
    int sprite = -1;
    bool creator = false;
    KnowState shownState = KnowState::NotKnown;
    Engine::Tween hop, broken;
    Engine::Ref<Engine::Node> root, unknownGo, awardGo, awardEnergy, orderGo, creatorGo, nextGo, stickerGo;
    Engine::Ref<Engine::Image> image, orderImage;
};

using EntityNodeGetter = std::function<UICollectionEntityNode*()>;
using EntityNodeRecycler = std::function<void(UICollectionEntityNode*)>;
using EntityClick = std::function<bool(UICollectionEntityNode* node, int groupId, int index)>;

// The place of one entry in a block; it holds a node only while its block is in view.
class UICollectionSlot : public Engine::Component {
public:
    void Init(EntityNodeGetter getter, EntityNodeRecycler recycler);
    void SetData(const CollectionEntity& entity, bool lastInRow, EntityClick onClick);
    void AttachNode(bool attached);
    void RefreshNode();
    const CollectionEntity& Entity() const { return entity; }
    UICollectionEntityNode* Node() const { return node.Get(); }
    Engine::UiRect* Rect();

private:
    CollectionEntity entity;
    bool lastInRow = false;
    EntityClick onClick;
    EntityNodeGetter getter;
    EntityNodeRecycler recycler;
    Engine::Ref<UICollectionEntityNode> node;
};

// How a block lays out its slots: rows of `columns`, `step` apart; the first row `top` below the header, rows
// `gap` apart, `bottom` below the last. Centred rows start at minus half the row's width.
struct CollectionBlockLayout {
    std::string_view slotTemplate;
    std::string_view nameLabel;
    std::string_view nodesRect; // empty: the slots sit in the block itself, below the header
    int columns = 5;
    float step = 127;
    float nodeWidth = 97;
    float rowHeight = 110;
    float top = 10;
    float gap = 10;
    float bottom = 20;
    bool centred = false;

    float RowWidth() const { return (columns - 1) * step + nodeWidth; }
};

// One item group: its name over its items, level by level.
class UICollectionGroup : public Engine::Component {
public:
    void InitWidget(const CollectionBlockLayout& layout, EntityNodeGetter getter, EntityNodeRecycler recycler);
    void SetGroupName(const std::string& name);
    void SetEntities(const std::vector<CollectionEntity>& list, const EntityClick& onClick);
    void SetNodesAttached(bool attached);
    void ReleaseNodes();
    float Height() const { return height; }
    float HeaderHeight();
    const std::vector<Engine::Ref<UICollectionSlot>>& Wrappers() const { return wrappers; }
    Engine::UiRect* Rect();

private:
    CollectionBlockLayout layout;
    EntityNodeGetter getter;
    EntityNodeRecycler recycler;
    float height = 0;
    std::vector<Engine::Ref<UICollectionSlot>> wrappers;
    std::vector<CollectionEntity> entities;
};

// The scrolling list of a category's groups, with its item node pool and the scroll to the next reward.
class UICollectionList {
public:
    static constexpr float Spacing = 5;
    static constexpr float ScrollSpeed = 1000;
    static constexpr float ScrollMin = 0.5f;
    static constexpr float ScrollMax = 1.0f;

    struct Setup {
        Engine::ScrollView* scroll = nullptr;
        Engine::UiRect* content = nullptr;
        Engine::Node* poolParent = nullptr;
        std::string_view groupTemplate;
        std::string_view nodeTemplate;
        UICollectionEntityNode::Look look = UICollectionEntityNode::Look::Series;
        CollectionBlockLayout layout;
    };

    void Init(Setup setup);
    // Lists the category's groups; the counts over their entries.
    CollectionCount Show(std::string_view category, const EntityClick& onClick);
    // The content at once where the first group with a waiting reward is at the top (kept within the content).
    void JumpToFirstAward();
    // (0, target y) of the first shown group with a waiting reward; (0, 0) without one.
    Engine::Vec2 GetFirstAwardScroll() const;
    // The first slot whose reward waits: (top, bottom) in content coordinates; (0, 0) without one.
    Engine::Vec2 FindFirstAwardNode() const;
    bool IsNodeFullyVisible(float top, float bottom) const;
    void ScrollToNextAward();
    void StopAutoScroll();
    // Every frame: only the blocks in view hold nodes; a press in the list ends an automatic scroll.
    void Tick();

    bool IsAutoScrolling() const { return autoScroll.IsActive(); }
    const std::vector<Engine::Ref<UICollectionGroup>>& Blocks() const { return blocks; }
    int ShownBlocks() const { return shown; }
    std::size_t PoolSize() const { return pool.size(); }
    float ViewportHeight() const;
    float ContentY() const;

private:
    UICollectionEntityNode* GetEntityNode();
    void RecycleEntityNode(UICollectionEntityNode* node);

    Setup setup;
    Engine::Ref<Engine::ScrollView> scroll;
    Engine::Ref<Engine::UiRect> content;
    Engine::Ref<Engine::Node> poolParent;
    std::vector<Engine::Ref<UICollectionGroup>> blocks;
    std::vector<const MergeProto::MergeEntityConfigGroup*> groups;
    std::vector<CollectionEntity> entityList;
    std::deque<Engine::Ref<UICollectionEntityNode>> pool;
    Engine::Tween autoScroll;
    int shown = 0;
};

// The controller of a collection screen: while it is open, the screen's bar follows every change of the amounts.
template <class View> class UICollectionController : public UIController<View> {
public:
    void OnOpened() override {
        ZEventSystem::Regist(ZEventType::OnAddProp, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 if (View* v = this->GetView())
                                     v->OnPropChanged(ArgAt<PropType>(args, 0, PropType::None), ArgAt<int>(args, 1, 0));
                             }));
    }
    void OnClosed() override { ZEventSystem::Unregist(ZEventType::OnAddProp, this); }
};

} // namespace Game
