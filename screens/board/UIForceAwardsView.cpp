/*
 * Shows a list of awards in a centred grid and pays them out when the confirm button is tapped.
 * The controller passes the list, text keys, callback and gain source to Setup, and RefreshTexts,
 * Layout and Claim read them afterwards. OnCreate has to measure the panel before Layout first
 * resizes it. Layout reuses a growing pool of nodes, and Claim uses the positions of those nodes
 * for the item pop-ups, so the node at index i has to stand for the award at index i. The last
 * function fills the screen with the growth activity's unclaimed awards and marks them taken only
 * through the claim callback.
 */
#include "screens/board/UIForceAwardsView.h"

#include "board/BoardTypes.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "board/rewards/GrowUpMgr.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace Game {

namespace {

constexpr UIBinding kBindings[] = {
    {ForceAwardsPaths::Backdrop, "Image"}, {ForceAwardsPaths::Main, ""},
    {ForceAwardsPaths::Title, "Label"},    {ForceAwardsPaths::Close, "Button"},
    {ForceAwardsPaths::Desc, "Label"},     {ForceAwardsPaths::Awards, ""},
    {ForceAwardsPaths::Confirm, "Button"}, {ForceAwardsPaths::ConfirmText, "Label"},
};

constexpr UIBinding kNodeBindings[] = {
    {ForceAwardNodePaths::Entity, "Image"},
    {ForceAwardNodePaths::Count, "Label"},
};

// BoundTemplates returns a span over this array, so it has to keep static storage; a span over a
// local array would dangle.
const std::array kTemplates = {
    UIBoundTemplate{"UI_FORCE_AWARDS", kBindings},
    UIBoundTemplate{UIForceAwardsView::NodeTemplate, kNodeBindings},
};

constexpr const char* GrowUpTitleKey = "GrowUpForceAwardTittle";
constexpr const char* GrowUpDescKey = "GrowUpForceAwardDesc";

} // namespace

// --- a node ---

Engine::UiRect* UIForceAwardNodeBase::Root() {
    // Resolved on the first call and then cached. GetOrAdd means a node whose template lacks a
    // UiRect gets one, so Layout can still position it.
    if (!root && GetNode()) root = GetNode()->GetOrAdd<Engine::UiRect>();
    return root.Get();
}
Engine::Image* UIForceAwardNodeBase::EntityImg() {
    return UIBindings::Element(GetNode(), entityImg, ForceAwardNodePaths::Entity);
}
Engine::Label* UIForceAwardNodeBase::CountTxt() {
    return UIBindings::Element(GetNode(), countTxt, ForceAwardNodePaths::Count);
}

// The kind decides how the other two fields are read. Above 0 the award is a prop, with id as its
// PropType and value as the amount, so {1, id, 5} shows "+5". Otherwise it is a board item, with
// id as its group and value as its level.
void UIForceAwardNode::SetAward(const ForceAward& award) {
    Engine::Image* image = EntityImg();
    ResMgr* res = ResMgr::Instance();
    if (award.kind > 0) {
        if (image && res) {
            const int sprite = res->GetSprite(PropMgr::GetPropSprite(static_cast<PropType>(award.id)));
            image->SetSpriteId(sprite);
            image->GetNode()->SetLocalScale(PropScale);
        }
        if (Engine::Label* label = CountTxt()) label->SetText(fmt::format("+{0}", award.value));
        return;
    }
    const auto* config = ConfigMgr::Instance().GetItemConfig(award.id, award.value);
    if (!config) return;
    if (image && res) {
        const int sprite = res->GetEntitySprite(config->sprite());
        image->SetSpriteId(sprite);
        // Nodes are pooled, so this one may have shown a prop before: the scale goes back from
        // PropScale to 1 here, and the amount is blanked below.
        image->GetNode()->SetLocalScale(1.0f);
    }
    if (Engine::Label* label = CountTxt()) label->SetText("");
}

// --- binding ---

void UIForceAwardsViewBase::Bind() {
    root = GetNode();
}

// The getters search only while their reference is empty, as Backdrop() shows. Clearing them all
// makes the next Bind look the elements up under its own root. A new cached element needs a Reset
// here too.
void UIForceAwardsViewBase::Unbind() {
    root.Reset();
    backdrop.Reset();
    mainRect.Reset();
    awardsRect.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    confirmTxt.Reset();
    closeBtn.Reset();
    confirmBtn.Reset();
}

Engine::Node* UIForceAwardsViewBase::Backdrop() {
    if (!backdrop) backdrop = UIBindings::Find(root.Get(), ForceAwardsPaths::Backdrop);
    return backdrop.Get();
}
Engine::UiRect* UIForceAwardsViewBase::MainRect() {
    return UIBindings::Element(root, mainRect, ForceAwardsPaths::Main);
}
Engine::Label* UIForceAwardsViewBase::TitleTxt() {
    return UIBindings::Element(root, titleTxt, ForceAwardsPaths::Title);
}
Engine::Button* UIForceAwardsViewBase::CloseBtn() {
    return UIBindings::Element(root, closeBtn, ForceAwardsPaths::Close);
}
Engine::Label* UIForceAwardsViewBase::DescTxt() {
    return UIBindings::Element(root, descTxt, ForceAwardsPaths::Desc);
}
Engine::UiRect* UIForceAwardsViewBase::AwardsRect() {
    return UIBindings::Element(root, awardsRect, ForceAwardsPaths::Awards);
}
Engine::Button* UIForceAwardsViewBase::ConfirmBtn() {
    return UIBindings::Element(root, confirmBtn, ForceAwardsPaths::Confirm);
}
Engine::Label* UIForceAwardsViewBase::ConfirmTxt() {
    return UIBindings::Element(root, confirmTxt, ForceAwardsPaths::ConfirmText);
}

// --- the screen ---

std::span<const UIBoundTemplate> UIForceAwardsView::BoundTemplates() {
    return kTemplates;
}

// Clearing granted rearms Claim, so a view that is opened again can pay its new list once.
void UIForceAwardsView::Setup(std::vector<ForceAward> list, std::string title, std::string desc,
                              ActionWrapper claimed, EntityGainSource from) {
    awards = std::move(list);
    titleKey = std::move(title);
    descKey = std::move(desc);
    onClaimed = std::move(claimed);
    source = from;
    granted = false;
}

void UIForceAwardsView::OnCreate() {
    // Sizes as authored in the template, taken before Layout overwrites them. The extra height is
    // what the panel needs around the list: a panel 600 high with a list of 200 gives 400, and a
    // grid of 230 then makes the panel 630 high.
    if (const Engine::UiRect* list = AwardsRect()) minAwardsWidth = list->Size().x;
    if (const Engine::UiRect* main = MainRect()) {
        mainWidth = main->Size().x;
        mainExtraHeight = main->Size().y - (AwardsRect() ? AwardsRect()->Size().y : 0);
    }
    // The backdrop and the close button are there, and do nothing: these awards cannot be refused.
    Backdrop();
    CloseBtn();
    confirmSub = UIBindings::OnTap(ConfirmBtn(), Life().Token(), [this] { Claim(); });
}

void UIForceAwardsView::RefreshTexts() {
    UIText::SetText(TitleTxt(), titleKey);
    UIText::SetText(DescTxt(), descKey, true);
    UIText::SetText(ConfirmTxt(), ConfirmKey);
}

Engine::Routine UIForceAwardsView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UIForceAwardsView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

void UIForceAwardsView::OnShow() {
    // The flag keeps Block and Unblock in pairs, so a repeated OnShow or OnHide doesn't block or
    // unblock the board a second time.
    if (!blocking) MergeTouchInput::Instance().Block();
    blocking = true;
    Layout();
}

void UIForceAwardsView::OnHide() {
    if (blocking) MergeTouchInput::Instance().Unblock();
    blocking = false;
}

void UIForceAwardsView::Layout() {
    const int n = static_cast<int>(awards.size());
    // The cell size comes from the template's prototype, so it is known before any node has been
    // spawned. Without a prototype it is zero.
    Engine::Node* proto = Engine::Ctx().templates ? Engine::Ctx().templates->Prototype(NodeTemplate) : nullptr;
    const Engine::UiRect* protoRect = proto ? proto->Get<Engine::UiRect>() : nullptr;
    const Engine::Vec2 size = protoRect ? protoRect->Size() : Engine::Vec2{0, 0};
    const float w = size.x, h = size.y;

    Engine::UiRect* list = AwardsRect();
    ResMgr* res = ResMgr::Instance();
    while (list && res && static_cast<int>(nodes.size()) < n) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_FORCE_AWARD_NODE, list->GetNode());
        UIForceAwardNode* node = spawned ? spawned->GetOrAdd<UIForceAwardNode>() : nullptr;
        // A failed spawn leaves the pool's size unchanged, so without this break the loop would
        // never end.
        if (!node) break;
        nodes.emplace_back(node);
    }
    if (static_cast<int>(nodes.size()) < n)
        Log::Error("UIForceAwardsView.Layout failed, {0} nodes for {1} awards", nodes.size(), n);

    const int cols = std::min(n, PerRow);
    // One gap stands before each column and one after the last. With nodes 100 wide and a gap of
    // 10, three columns take 300 + 40 = 340. Rows are counted the same way, with n / PerRow
    // rounded up.
    const float cw = w * static_cast<float>(cols) + static_cast<float>(cols + 1) * Gap;
    const int rows = n / PerRow + (n % PerRow != 0 ? 1 : 0);
    const float ch = static_cast<float>(rows + 1) * Gap + h * static_cast<float>(rows);
    if (list) list->SetSize({std::max(minAwardsWidth, cw), ch});
    if (Engine::UiRect* main = MainRect()) {
        main->SetSize({mainWidth, ch + mainExtraHeight});
        main->SetAnchorPos({0, 0});
    }
    // Walks the whole pool, not just the awards, to hide nodes left over from a longer list. With
    // no awards cols is 0, but every node is then skipped before the division by cols.
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        UIForceAwardNode* node = nodes[static_cast<std::size_t>(i)].Get();
        if (!node) continue;
        const bool shown = i < n;
        node->GetNode()->SetActive(shown);
        if (!shown) continue;
        node->SetAward(awards[static_cast<std::size_t>(i)]);
        const int col = i % cols, row = i / cols;
        // Offsets of the cell's centre from the middle of the list. For the 340 wide row above,
        // the columns land at 50 + 10 - 170 = -110, then 0, then 110. Rows run downwards: two rows
        // 100 high with gaps of 10 make 230, which puts them at 55 and -55.
        const float x = w / 2 + w * static_cast<float>(col) + static_cast<float>(col + 1) * Gap - cw / 2;
        const float y = ch / 2 - static_cast<float>(row + 1) * Gap - h * static_cast<float>(row) - h / 2;
        if (Engine::UiRect* rect = node->Root()) rect->SetAnchorPos({x, y});
    }
}

void UIForceAwardsView::Claim() {
    // One grant per opening: a second tap while the screen closes pays nothing.
    if (granted) return;
    // Set before anything is paid, so a call that arrives during the grants or the callback
    // returns at once.
    granted = true;
    UISound::PlayClick();
    // Pays from the award list and not from the nodes, so an award that got no node is still
    // granted.
    for (const ForceAward& award : awards) {
        if (award.kind <= 0) {
            MergeProto::MergeOrderEntity entity;
            entity.set_id(award.id);
            entity.set_lv(award.value);
            entity.set_count(1);
            // Without a running board the item is stored as a pending reward for the main board
            // instead.
            if (MergeGameMgr::HasInstance())
                MergeGameMgr::Instance().GiveReward(&entity, source);
            else
                PlayerDataMgr::AddPendingReward(award.id, award.value, 1, MainBoardName);
        } else {
            PropMgr::Instance().AddProp(static_cast<PropType>(award.id), award.value, PropChangeReason::VersionUpdate,
                                        true, true);
        }
    }
    // Runs after the grants and before the screen closes; the growth activity marks its awards as
    // taken here.
    if (onClaimed.action) Engine::SafeCall("UIForceAwardsView.onClaimed", onClaimed.action);
    // Needs the nodes' places on screen, so it comes before Close. The pool may be longer or
    // shorter than the list, hence both bounds. Props get no pop-up here.
    for (std::size_t i = 0; i < awards.size() && i < nodes.size(); ++i) {
        const ForceAward& award = awards[i];
        UIForceAwardNode* node = nodes[i].Get();
        if (award.kind != 0 || !node) continue;
        Engine::Vec2 point;
        if (!GameUtil::ScreenPointOf(node->Root(), point)) continue;
        GameUtil::ShowGetEntity(award.id, award.value, {point.x, point.y, 0}, 1.0f);
    }
    Close();
}

void UIForceAwardsView::Close() {
    UIMgr::Instance().Close(UIId::ForceAwards);
}

// --- controller ---

void UIForceAwardsViewCtrl::OnOpen(const EventArgs& args) {
    UIForceAwardsView* v = GetView();
    if (!v) return;
    v->Setup(ArgAt<std::vector<ForceAward>>(args, 0), ArgAt<std::string>(args, 1), ArgAt<std::string>(args, 2),
             ArgAt<ActionWrapper>(args, 3), ArgAt<EntityGainSource>(args, 4, EntityGainSource::UnKnown));
}

// --- the growth activity's unclaimed awards ---

bool OpenGrowUpForceAwards() {
    std::vector<ForceAward> list;
    for (const GrowUpAward& award : GrowUpMgr::Instance().GetUnclaimedAwards()) {
        if (award.kind == GrowUpAwardKind::Entity)
            list.push_back({0, award.itemId, award.itemLevel});
        else if (award.kind == GrowUpAwardKind::Prop)
            list.push_back({1, static_cast<int>(award.prop), award.count});
    }
    // Granted here, so the growth screen's tracks are claimed too (else it would pay them a second time).
    ActionWrapper handedOver{[] {
        GrowUpMgr::Instance().MarkUnclaimedTaken();
        SaveMgr::SetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards, 1);
    }};
    return UIMgr::Instance().Open(UIId::ForceAwards,
                                  Args(std::move(list), std::string(GrowUpTitleKey), std::string(GrowUpDescKey),
                                       std::move(handedOver), EntityGainSource::GrowUpActivity));
}

} // namespace Game
