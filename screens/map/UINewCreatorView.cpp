/*
 * Fills and lays out the introduction of a generator, plays its opening animation and closes it on
 * confirm. OnCreate prepares what later steps rely on: the light effect, the cell sizes read from
 * the templates and the two improvement rows. The controller then passes the group and level to
 * ShowCreator, which compares the generator with the level before it and stacks the panel from top
 * to bottom, each block placed under the height used so far. PlayOpenAnim pops the blocks in and
 * relies on the active state ShowCreator left on the improvements block. OnShow and OnHide form a
 * pair around the board's touch block, the effect and the idle sound.
 */
#include "screens/map/UINewCreatorView.h"

#include "board/MergeTouchInput.h"
#include "core/ParticleObject.h"
#include "core/ResMgr.h"
#include "core/SoundMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "screens/map/ProgressScreens.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;

// Each path is paired with the element type expected there. The entries with an empty type are
// used below only as rects. The accessors use the same path constants, so a path changed there
// changes for both.
constexpr std::array kScreenBindings = {
    UIBinding{NewCreatorPaths::Bg, "Image"},         UIBinding{NewCreatorPaths::Main, "Image"},
    UIBinding{NewCreatorPaths::Entity, ""},          UIBinding{NewCreatorPaths::Light, ""},
    UIBinding{NewCreatorPaths::Picture, "Image"},    UIBinding{NewCreatorPaths::NewFlag, "Label"},
    UIBinding{NewCreatorPaths::Title, ""},           UIBinding{NewCreatorPaths::TitleText, "Label"},
    UIBinding{NewCreatorPaths::Level, "Label"},      UIBinding{NewCreatorPaths::Desc, "Label"},
    UIBinding{NewCreatorPaths::Upgrades, ""},        UIBinding{NewCreatorPaths::Details, ""},
    UIBinding{NewCreatorPaths::Func, ""},            UIBinding{NewCreatorPaths::Confirm, "Button"},
    UIBinding{NewCreatorPaths::ConfirmText, "Label"},
};

constexpr std::array kDetailBindings = {
    UIBinding{NewCreatorDetailPaths::Bg, "Image"},
    UIBinding{NewCreatorDetailPaths::Picture, "Image"},
    UIBinding{NewCreatorDetailPaths::Up, ""},
};

constexpr std::array kUpgradeBindings = {
    UIBinding{NewCreatorUpgradePaths::Icon, "Image"},
    UIBinding{NewCreatorUpgradePaths::Text, "Label"},
};

// The screen itself and the two templates it spawns at run time. BoundTemplates returns a span
// over this array, so it has to live as long as the program.
const std::array kTemplates = {
    UIBoundTemplate{"UI_NEW_CREATOR", kScreenBindings},
    UIBoundTemplate{UINewCreatorDetailNode::Template, kDetailBindings},
    UIBoundTemplate{UINewCreatorUpgradeNode::Template, kUpgradeBindings},
};

// Accepts null and returns null when the element, its node or the rect is missing, so callers test
// only the result.
Engine::UiRect* RectOf(Engine::Component* element) {
    return element && element->GetNode() ? element->GetNode()->Get<Engine::UiRect>() : nullptr;
}

// The size comes from the prototype, so the layout can be computed before a single node is
// spawned. A missing template gives {0, 0}, and cells are then spaced by the gaps alone.
Engine::Vec2 TemplateSize(std::string_view name) {
    Engine::Node* prototype = Engine::Ctx().templates ? Engine::Ctx().templates->Prototype(name) : nullptr;
    const Engine::UiRect* rect = prototype ? prototype->Get<Engine::UiRect>() : nullptr;
    return rect ? rect->Size() : Engine::Vec2{0, 0};
}

// Gives -1 without a resource manager.
int ItemSprite(int id, int level) {
    ResMgr* res = ResMgr::Instance();
    if (!res) return -1;
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(id, level);
    return res->GetEntitySprite(config ? config->sprite() : std::string());
}

} // namespace

// --- a product ---

Engine::UiRect* UINewCreatorDetailNode::Root() {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}
Engine::Image* UINewCreatorDetailNode::BgImg() {
    return UIBindings::Element(GetNode(), bg, NewCreatorDetailPaths::Bg);
}
Engine::Image* UINewCreatorDetailNode::PictureImg() {
    return UIBindings::Element(GetNode(), picture, NewCreatorDetailPaths::Picture);
}
Engine::Node* UINewCreatorDetailNode::UpMark() {
    // Looked up on first use and then kept; while the ref is empty, each call searches again.
    if (!upMark) upMark = UIBindings::Find(GetNode(), NewCreatorDetailPaths::Up);
    return upMark.Get();
}

// The results are dropped: the getters are called for their lookups, so that a freshly spawned
// node has its elements resolved before SetDetail.
void UINewCreatorDetailNode::Init() {
    BgImg();
    PictureImg();
    UpMark();
}

// Nodes are reused for other products, so both the background and the arrow are set on every call,
// never just switched on. New wins over a raised chance: SetDetail(sprite, true, true) gives the
// new background, no arrow, and IsRateUp() false.
void UINewCreatorDetailNode::SetDetail(int sprite, bool newProduct, bool chanceUp) {
    isNew = newProduct;
    rateUp = chanceUp && !newProduct;
    if (Engine::Image* image = PictureImg()) image->SetSpriteId(sprite);
    if (Engine::Image* back = BgImg()) back->SetSprite(isNew ? newEntitySprite : normalSprite);
    UIBindings::SetShown(UpMark(), rateUp);
}

// --- an improvement ---

Engine::UiRect* UINewCreatorUpgradeNode::Root() {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}
Engine::Image* UINewCreatorUpgradeNode::IconImg() {
    return UIBindings::Element(GetNode(), icon, NewCreatorUpgradePaths::Icon);
}
Engine::Label* UINewCreatorUpgradeNode::TextLabel() {
    return UIBindings::Element(GetNode(), text, NewCreatorUpgradePaths::Text);
}

void UINewCreatorUpgradeNode::SetIcon(SpriteName sprite) {
    Engine::Image* image = IconImg();
    ResMgr* res = ResMgr::Instance();
    if (!image || !res) return;
    const int id = res->GetSprite(sprite);
    image->SetSpriteId(id);
    // A negative id has no asset; the rect then keeps its size. Otherwise it takes the sprite's
    // own size, so icons of different proportions are not stretched.
    const Engine::SpriteAsset* asset = id >= 0 && Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(id) : nullptr;
    if (Engine::UiRect* rect = RectOf(image); rect && asset) rect->SetSize(asset->size);
}

// The key is stored, not just the text made from it, so that RefreshText can write the text again
// later.
void UINewCreatorUpgradeNode::SetKey(std::string_view value) {
    key = value;
    RefreshText();
}

void UINewCreatorUpgradeNode::RefreshText() {
    UIText::SetText(TextLabel(), key);
}

// --- binding ---

void UINewCreatorViewBinding::Bind() {
    // Only the root is set here; the accessors below look their elements up under it when called.
    root = GetNode();
}

// Drops the root and all the element refs together, so nothing of the old tree is held. A ref
// added to the class needs its reset here too. The loops go over addresses in order to reset the
// members themselves and not copies.
void UINewCreatorViewBinding::Unbind() {
    root.Reset();
    for (auto* rect : {&mainRect, &entityRect, &lightRect, &titleRect, &upgradeRect, &detailRect, &funcRect})
        rect->Reset();
    pictureImg.Reset();
    for (auto* label : {&newFlagTxt, &titleTxt, &levelTxt, &descTxt, &confirmTxt})
        label->Reset();
    confirmBtn.Reset();
}

Engine::UiRect* UINewCreatorViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, NewCreatorPaths::Main);
}
Engine::UiRect* UINewCreatorViewBinding::EntityRect() {
    return UIBindings::Element(root, entityRect, NewCreatorPaths::Entity);
}
Engine::UiRect* UINewCreatorViewBinding::LightRect() {
    return UIBindings::Element(root, lightRect, NewCreatorPaths::Light);
}
Engine::Image* UINewCreatorViewBinding::PictureImg() {
    return UIBindings::Element(root, pictureImg, NewCreatorPaths::Picture);
}
Engine::Label* UINewCreatorViewBinding::NewFlagTxt() {
    return UIBindings::Element(root, newFlagTxt, NewCreatorPaths::NewFlag);
}
Engine::UiRect* UINewCreatorViewBinding::TitleRect() {
    return UIBindings::Element(root, titleRect, NewCreatorPaths::Title);
}
Engine::Label* UINewCreatorViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, NewCreatorPaths::TitleText);
}
Engine::Label* UINewCreatorViewBinding::LevelTxt() {
    return UIBindings::Element(root, levelTxt, NewCreatorPaths::Level);
}
Engine::Label* UINewCreatorViewBinding::DescTxt() {
    return UIBindings::Element(root, descTxt, NewCreatorPaths::Desc);
}
Engine::UiRect* UINewCreatorViewBinding::UpgradeRect() {
    return UIBindings::Element(root, upgradeRect, NewCreatorPaths::Upgrades);
}
Engine::UiRect* UINewCreatorViewBinding::DetailRect() {
    return UIBindings::Element(root, detailRect, NewCreatorPaths::Details);
}
Engine::UiRect* UINewCreatorViewBinding::FuncRect() {
    return UIBindings::Element(root, funcRect, NewCreatorPaths::Func);
}
Engine::Button* UINewCreatorViewBinding::ConfirmBtn() {
    return UIBindings::Element(root, confirmBtn, NewCreatorPaths::Confirm);
}
Engine::Label* UINewCreatorViewBinding::ConfirmTxt() {
    return UIBindings::Element(root, confirmTxt, NewCreatorPaths::ConfirmText);
}

// --- what a generator makes ---

std::vector<DetailData> UINewCreatorView::CollectSpawnDetails(const MergeProto::MergeSpawnWeightConfigGroup* group) {
    std::vector<DetailData> list;
    if (!group) return list;
    // Shared rates are taken as they are, without dividing by the total.
    if (group->sharerate()) {
        for (const auto& entry : group->weights())
            if (entry.has_spawninfo() && !entry.spawninfo().hasbubble())
                list.push_back({entry.spawninfo().id(), entry.spawninfo().lv(), static_cast<float>(entry.weight())});
        return list;
    }
    // The total covers the entries that are not listed as well, so the listed shares may add up to
    // less than 1. Weights 60 and 30 plus a bubble of 10 give a sum of 100 and the shares 0.6 and
    // 0.3. The wide type keeps the sum of many int weights from overflowing.
    long long sum = 0;
    for (const auto& entry : group->weights())
        sum += entry.weight();
    // Also keeps the division below from dividing by zero.
    if (sum <= 0) return list;
    for (const auto& entry : group->weights())
        if (entry.has_spawninfo() && !entry.spawninfo().hasbubble())
            list.push_back({entry.spawninfo().id(), entry.spawninfo().lv(),
                            static_cast<float>(static_cast<double>(entry.weight()) / static_cast<double>(sum))});
    return list;
}

// Each table is worked out on its own, so a share refers to its own table, and a product in both
// is listed twice.
std::vector<DetailData> UINewCreatorView::CollectCreatorDetails(const MergeProto::MergeCreatorComponentConfig* creator) {
    std::vector<DetailData> list;
    if (!creator) return list;
    list = CollectSpawnDetails(creator->has_spawn() ? &creator->spawn() : nullptr);
    const auto automatic = CollectSpawnDetails(creator->has_autospawngroup() ? &creator->autospawngroup() : nullptr);
    list.insert(list.end(), automatic.begin(), automatic.end());
    return list;
}

bool UINewCreatorView::MorePerCharge(const MergeProto::MergeCreatorComponentConfig& creator,
                                     const MergeProto::MergeCreatorComponentConfig& previous) {
    // A count of 0 or less ranks above every positive count. From 10 to 12 and from 10 to 0 are
    // improvements; from 0 to 12 and from 0 to 0 are not.
    if (creator.count() <= 0) return previous.count() > 0;
    return previous.count() > 0 && previous.count() < creator.count();
}

bool UINewCreatorView::FasterRecharge(const MergeProto::MergeCreatorComponentConfig& creator,
                                      const MergeProto::MergeCreatorComponentConfig& previous) {
    // A time of 0 or less ranks as the shortest: from 60 to 45 or to 0 is faster, from 0 to 45 is
    // not. One of the two times getting shorter is enough, even if the other gets longer.
    const auto shorter = [](int now, int before) { return before > 0 && (now <= 0 || now < before); };
    return shorter(creator.subcycle(), previous.subcycle()) || shorter(creator.cycle(), previous.cycle());
}

// --- the screen ---

std::span<const UIBoundTemplate> UINewCreatorView::BoundTemplates() {
    return kTemplates;
}

void UINewCreatorView::Bind() {
    UINewCreatorViewBinding::Bind();
}

void UINewCreatorView::OnCreate() {
    // The guard keeps an existing effect from being attached a second time.
    if (!lightEffect)
        lightEffect = AttachScreenEffect(*this, PrefabName::EFFECT_REWARD_SHOW_IDLE_1,
                                         LightRect() ? LightRect()->GetNode() : nullptr, 100, 1);
    // ShowCreator places rows and cells by these two sizes, so they must be read before it runs.
    detailSize = TemplateSize(UINewCreatorDetailNode::Template);
    upgradeSize = TemplateSize(UINewCreatorUpgradeNode::Template);
    // The slots have a fixed meaning: ShowCreator shows 0 for more per charge and 1 for a faster
    // recharge. Swapping these lines would put the wrong icon and text on each.
    upgradeNodes[0] = AddUpgradeNode(SpriteName::SPRITE_COMMON_VOLUMN_UPGRADE, CountKey);
    upgradeNodes[1] = AddUpgradeNode(SpriteName::SPRITE_COMMON_CD_UPGRADE, CdKey);
    // The handler captures this, so the tap is tied to the view's life token.
    confirmSub = UIBindings::OnTap(ConfirmBtn(), Life().Token(), [this] { OnConfirmClick(); });
}

// lightEffect is a plain pointer, so the view has to release the effect itself before the base
// class does its own teardown.
void UINewCreatorView::OnDestroyed() {
    ReleaseScreenEffect(lightEffect);
    UINewCreatorViewBinding::OnDestroyed();
}

// Returns null when the block is missing or the spawn fails; the slot then stays empty, and the
// code that goes through the slots skips it.
UINewCreatorUpgradeNode* UINewCreatorView::AddUpgradeNode(SpriteName sprite, std::string_view key) {
    Engine::UiRect* parent = UpgradeRect();
    Engine::Node* made = parent ? Engine::Ctx().templates->Spawn(UINewCreatorUpgradeNode::Template, parent->GetNode())
                                : nullptr;
    if (!made) return nullptr;
    // The whole spawned subtree takes the layer of its parent.
    made->SetLayerRecursive(parent->GetNode()->Layer());
    UINewCreatorUpgradeNode* node = made->GetOrAdd<UINewCreatorUpgradeNode>();
    node->SetIcon(sprite);
    node->SetKey(key);
    return node;
}

UINewCreatorUpgradeNode* UINewCreatorView::UpgradeNode(int index) const {
    // An index other than 0 or 1 gives null instead of reading outside the array.
    return index == 0 || index == 1 ? upgradeNodes[static_cast<std::size_t>(index)].Get() : nullptr;
}

// Covers the fixed texts only. The title, level and description depend on the item and are written
// by ShowCreator.
void UINewCreatorView::RefreshTexts() {
    UIText::SetText(NewFlagTxt(), NewFlagKey);
    UIText::SetText(ConfirmTxt(), ConfirmKey);
    for (const auto& node : upgradeNodes)
        if (UINewCreatorUpgradeNode* upgrade = node.Get()) upgrade->RefreshText();
}

void UINewCreatorView::OnShow() {
    // Paired with the Unblock in OnHide; a show without its hide would leave the board without
    // touches.
    MergeTouchInput::Instance().Block();
    ShowScreenEffect(lightEffect, true);
    SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_REWARD_SHOW_IDLE, 0.01f, 1);
    // Only the idle sound is stopped in OnHide; this one is left to play out.
    SoundMgr::Instance().PlaySound(AudioName::SFX_MERGE_CREATOR_NEW, 0.01f, 1);
}

void UINewCreatorView::OnHide() {
    MergeTouchInput::Instance().Unblock();
    ShowScreenEffect(lightEffect, false);
    SoundMgr::Instance().StopSound(AudioName::SFX_UNI_REWARD_SHOW_IDLE);
}

// Works down the panel with running heights; positions are negative because y points up. Example:
// entity 300, description 80, one improvement of 60, two rows of 100 high cells, buttons 90. Then
// y = 300 + 80 + 40 = 420, the improvements are centred at -450, the grid (214 high) at -612, y2 =
// 739, the buttons at -784, and the panel is 829 high.
void UINewCreatorView::ShowCreator(int groupId, int index) {
    ConfigMgr& config = ConfigMgr::Instance();
    const MergeProto::MergeEntityConfig* item = config.GetItemConfig(groupId, index);
    // An unknown item changes nothing, so the content of an earlier call stays.
    if (!item) return;
    Engine::UiRect* entity = EntityRect();
    const float top = entity ? entity->Size().y : 0;
    if (Engine::Label* title = TitleTxt()) title->SetText(config.GetItemName(groupId, index));
    // The index counts from 0 and the shown level from 1.
    if (Engine::Label* level = LevelTxt()) level->SetText(FormatKey(LevelKey, index + 1));
    if (Engine::Image* picture = PictureImg()) picture->SetSpriteId(ItemSprite(groupId, index));

    const MergeProto::MergeCreatorComponentConfig* creator = item->has_creatorcomp() ? &item->creatorcomp() : nullptr;
    // The first level has nothing before it. previous is then null, as it is when the level before
    // has no creator part: no improvement is shown and every product counts as new.
    const MergeProto::MergeEntityConfig* before = index > 0 ? config.GetItemConfig(groupId, index - 1) : nullptr;
    const MergeProto::MergeCreatorComponentConfig* previous =
        before && before->has_creatorcomp() ? &before->creatorcomp() : nullptr;

    float d = 0;
    // RectOf accepts a null label, and a rect found means the label exists, so one test covers
    // both. Without them d stays 0 and the column closes up.
    if (Engine::Label* desc = DescTxt(); Engine::UiRect* descRect = RectOf(desc)) {
        descRect->SetAnchorPos({0, -top});
        // The rect is made tall before the text is set and measured, then cut to the measured
        // height, so the height left by an earlier description plays no part.
        descRect->SetHeight(1000);
        desc->SetText(config.GetItemDesc(groupId, index));
        d = desc->MeasuredHeight();
        descRect->SetHeight(d);
    }

    // The improvements, stacked from the top of their block.
    const bool more = creator && previous && MorePerCharge(*creator, *previous);
    const bool faster = creator && previous && FasterRecharge(*creator, *previous);
    // Grows only by the rows shown, so no gap is left for a hidden one. With rows 60 high, both
    // shown stand at 0 and -60 and e is 120; a faster recharge alone stands at 0 and e is 60.
    float e = 0;
    for (int i = 0; i < 2; ++i) {
        UINewCreatorUpgradeNode* node = upgradeNodes[static_cast<std::size_t>(i)].Get();
        const bool shown = i == 0 ? more : faster;
        if (!node) continue;
        node->GetNode()->SetActive(shown);
        if (!shown) continue;
        if (Engine::UiRect* rect = node->Root()) rect->SetAnchorPos({0, -e});
        e += upgradeSize.y;
    }
    // DescGap is added even when there are no improvements, as it then separates the description
    // from the grid.
    const float y = top + d + DescGap;
    if (Engine::UiRect* upgrades = UpgradeRect()) {
        upgrades->SetAnchorPos({0, -(y + e / 2)});
        upgrades->SetHeight(e);
        // An empty block is switched off; PlayOpenAnim reads this state to choose its timing.
        upgrades->GetNode()->SetActive(e > 0);
    }

    // The products, new ones and those more likely than before marked.
    details = CollectCreatorDetails(creator);
    const std::vector<DetailData> previousDetails = CollectCreatorDetails(previous);
    Engine::UiRect* grid = DetailRect();
    // Nodes are only added and then kept for later calls; the surplus is hidden below. A failed
    // spawn must end the loop, since the count would never reach its goal.
    while (grid && detailNodes.size() < details.size()) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(UINewCreatorDetailNode::Template, grid->GetNode());
        if (!made) break;
        made->SetLayerRecursive(grid->GetNode()->Layer());
        UINewCreatorDetailNode* node = made->GetOrAdd<UINewCreatorDetailNode>();
        node->Init();
        detailNodes.emplace_back(node);
    }
    const int n = static_cast<int>(details.size());
    const int perRow = std::min(n, MaxPerRow);
    // Rounds up: 6 products make 4 columns and 2 rows. Without products perRow is 0, and the test
    // avoids dividing by it; the divisions in the loop are reached only for i < n, where perRow is
    // at least 1.
    const int rows = perRow > 0 ? (n + perRow - 1) / perRow : 0;
    for (int i = 0; i < static_cast<int>(detailNodes.size()); ++i) {
        UINewCreatorDetailNode* node = detailNodes[static_cast<std::size_t>(i)].Get();
        if (!node) continue;
        const bool shown = i < n;
        node->GetNode()->SetActive(shown);
        if (!shown) continue;
        const DetailData& detail = details[static_cast<std::size_t>(i)];
        bool isNew = true;
        bool rateUp = false;
        if (!previousDetails.empty()) {
            const auto same = std::find_if(previousDetails.begin(), previousDetails.end(), [&detail](const DetailData& p) {
                return p.entityId == detail.entityId && p.entityLevel == detail.entityLevel;
            });
            // The same product means the same id and level, so a higher level of a known item is
            // still new. The chance must really rise: 0.2 to 0.25 gets the arrow, 0.2 to 0.2 does
            // not.
            if (same != previousDetails.end()) {
                isNew = false;
                rateUp = detail.rate > same->rate;
            }
        }
        node->SetDetail(ItemSprite(detail.entityId, detail.entityLevel), isNew, rateUp);
        // Cells run left to right, then down, from (0, 0). With cells of 100 by 100, product 5 is
        // in column 1 of row 1, at (110, -114).
        if (Engine::UiRect* rect = node->Root())
            rect->SetAnchorPos({(detailSize.x + DetailGap.x) * static_cast<float>(i % perRow),
                                -(detailSize.y + DetailGap.y) * static_cast<float>(i / perRow)});
    }
    // A generator without products has an empty grid, never a negative one.
    const float width = std::max(0.0f, detailSize.x * static_cast<float>(perRow) +
                                           DetailGap.x * static_cast<float>(perRow - 1));
    // With no rows the sum would be -14, one gap below zero.
    const float height =
        std::max(0.0f, detailSize.y * static_cast<float>(rows) + DetailGap.y * static_cast<float>(rows - 1));
    if (grid) {
        // The position is that of the block's middle, hence the half height; the improvements and
        // the buttons are placed in the same way.
        grid->SetAnchorPos({0, -(y + e + GridGap + height / 2)});
        grid->SetSize({width, height});
    }

    const float y2 = y + e + GridGap + height + FuncGap;
    Engine::UiRect* func = FuncRect();
    const float funcHeight = func ? func->Size().y : 0;
    if (func) func->SetAnchorPos({0, -(y2 + funcHeight / 2)});
    if (Engine::UiRect* main = MainRect()) {
        // The panel ends exactly at the lower edge of the buttons, so it grows and shrinks with
        // the content.
        main->SetHeight(y2 + funcHeight);
        main->SetAnchorPos({0, 0});
    }
}

Engine::Routine UINewCreatorView::PlayOpenAnim() {
    Engine::Node* level = LevelTxt() ? LevelTxt()->GetNode() : nullptr;
    Engine::Node* desc = DescTxt() ? DescTxt()->GetNode() : nullptr;
    const auto nodeOf = [](Engine::UiRect* rect) { return rect ? rect->GetNode() : nullptr; };
    Engine::Node* title = nodeOf(TitleRect());
    Engine::Node* light = nodeOf(LightRect());
    Engine::Node* upgrades = nodeOf(UpgradeRect());
    Engine::Node* grid = nodeOf(DetailRect());
    Engine::Node* func = nodeOf(FuncRect());
    // All blocks start at scale 0, so none is seen at full size before its turn.
    for (Engine::Node* node : {title, level, light, desc, upgrades, grid, func})
        if (node) node->SetLocalScale(0);
    // Depends on ShowCreator having run for the current generator.
    const bool withUpgrades = upgrades && upgrades->IsActiveSelf();
    // Without improvements the grid takes over their start time, so there is no pause. The last
    // pop starts 0.1 s after the grid and lasts 0.5 s: the whole ends at 1.35 s with improvements
    // and at 1.25 s without.
    const float t = withUpgrades ? 0.75f : 0.65f;
    Engine::Tween sequence = Tweens::Sequence(Life().Token());
    // A missing node is left out, and the others keep their times.
    const auto pop = [&sequence](float at, Engine::Node* node, float to, float seconds, Ease ease) {
        if (node) sequence.At(at, Tweens::Scale(node, to, seconds).Ease(ease));
    };
    // The title overshoots by hand: up to 1.2 at 0.35 s, then back to 1.0 between 0.4 and 0.55 s.
    // The other blocks leave the overshoot to OutBack.
    pop(0.05f, title, 1.2f, 0.3f, Ease::OutCubic);
    pop(0.4f, title, 1.0f, 0.15f, Ease::OutSine);
    pop(0.35f, level, 1, 0.5f, Ease::OutBack);
    pop(0.45f, light, 1, 0.5f, Ease::OutBack);
    pop(0.55f, desc, 1, 0.5f, Ease::OutBack);
    if (withUpgrades) pop(0.65f, upgrades, 1, 0.5f, Ease::OutBack);
    pop(t, grid, 1, 0.5f, Ease::OutBack);
    pop(t + 0.1f, func, 1, 0.5f, Ease::OutBack);
    // The routine ends only with the whole sequence, so whoever waits for it waits for the last
    // block.
    co_await Engine::WaitTween(sequence);
}

void UINewCreatorView::OnConfirmClick() {
    UISound::PlayClick();
    // Only asks for the close; the touch block and the idle sound are undone in OnHide.
    UIMgr::Instance().Close(UIId::NewCreator);
}

void UINewCreatorController::OnOpen(const EventArgs& args) {
    // The arguments go in the order group id, level index, the one ShowCreator expects. Without a
    // view nothing happens.
    if (UINewCreatorView* v = view.Get()) v->ShowCreator(ArgAt<int>(args, 0), ArgAt<int>(args, 1));
}

} // namespace Game
