/*
 * Draws the growth ladder as a scrolling list with the first step at the bottom, and lets the
 * player claim a free and a pass award on a step. Binding finds the root, connects the buttons and
 * spawns the rows. Showing lays the screen out and scrolls to a step, and the opening animation
 * glides from the level shown last time to the current one. A tap on a step goes through the
 * callback given to Setup into Claim, which asks the installed source to pay, flies a copy of the
 * award and redraws the rows. The stored GrowUpShowLv value decides which steps look reached, so
 * its update in the opening animation separates the old picture from the new one.
 */
#include "ui/UIGrowUpView.h"

#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIGrowUpCommon.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Game {

namespace {

using Engine::Tweens;

// Without an engine context or clock the time stands at 0, so callers need no check of their own.
double EngineTime() {
    return Engine::HasContext() && Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0.0;
}

// The level the ladder was last drawn for, which can trail the growth level. PlayOpenAnim needs
// the gap between the two to know how far to glide, then stores the new level.
int ShowLevel() {
    return SaveMgr::GetInt(PlayerDataKey::GrowUpShowLv);
}

const Engine::Color ReachedOutline = GameUtil::ColorFromRgb(0x407BA3);
const Engine::Color GrayOutline = GameUtil::ColorFromRgb(0x5C5E5E);

// Pins a rect's anchors and pivot to its parent's top centre (rows and lists hang from the top).
void HangFromTop(Engine::UiRect* rect) {
    if (!rect) return;
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetPivot({0.5f, 1});
}

} // namespace

// --- award node ---

Engine::Image* UIGrowUpAwardNode::Icon() {
    return UIBindings::Element(GetNode(), icon, GrowUpAwardNodePaths::Icon);
}
Engine::Label* UIGrowUpAwardNode::Count() {
    return UIBindings::Element(GetNode(), count, GrowUpAwardNodePaths::Count);
}
Engine::Button* UIGrowUpAwardNode::InfoBtn() {
    return UIBindings::Element(GetNode(), info, GrowUpAwardNodePaths::Info);
}

// Can be called again on the same node: Setup and the pooled flying awards both do so. Each call
// therefore rewrites the icon, count and info button, including the empty text that clears a count
// left by an earlier prop.
void UIGrowUpAwardNode::Show(const GrowUpAward& value) {
    award = value;
    ResMgr* res = ResMgr::Instance();
    // Stays -1 when the resource manager or the item's config is missing, and is passed to
    // ShowSprite as it is.
    int sprite = -1;
    float scale = 1;
    std::string text;
    bool hasInfo = false;
    switch (award.kind) {
    case GrowUpAwardKind::Entity:
        if (const auto* config = ConfigMgr::Instance().GetItemConfig(award.itemId, award.itemLevel); config && res)
            sprite = res->GetEntitySprite(config->sprite());
        scale = 1.25f;
        hasInfo = true;
        break;
    // A prop is the one kind with a count: a count of 5 reads "+5". It has no info button, as the
    // tap handler below has no screen to open for it.
    case GrowUpAwardKind::Prop:
        if (res) sprite = res->GetSprite(PropMgr::GetPropSprite(award.prop));
        scale = 0.6f;
        text = fmt::format("+{0}", award.count);
        break;
    case GrowUpAwardKind::Privilege:
        if (res) sprite = res->GetSprite(SpriteName::UI_PRIVILEGE_COMBO);
        hasInfo = true;
        break;
    }
    GrowUpScreens::ShowSprite(Icon(), sprite, scale, minIconSize, maxIconSize);
    if (Engine::Label* label = Count()) label->SetText(text);
    Engine::Button* button = InfoBtn();
    UIBindings::SetShown(button, hasInfo);
    // Connected once per node, however often Show runs. The handler reads the award member at the
    // tap, not the value given to this call, so it follows later changes of the award.
    if (button && !infoSub.Connected()) {
        infoSub = button->onTap.Connect(Life().Token(), [this] {
            UISound::PlayClick();
            if (award.kind == GrowUpAwardKind::Entity)
                UIMgr::Instance().Open(UIId::EntityInfo, Args(award.itemId, award.itemLevel));
            else if (award.kind == GrowUpAwardKind::Privilege)
                UIMgr::Instance().Open(UIId::GrowUpPass);
        });
    }
}

// --- step node ---

Engine::Node* UIGrowUpNode::Part(std::string_view path) {
    return UIBindings::Find(GetNode(), path);
}
Engine::Image* UIGrowUpNode::ProgressImage() {
    return UIBindings::Element(GetNode(), progress, GrowUpNodePaths::Progress);
}
Engine::Button* UIGrowUpNode::FreeClaimBtn() {
    return UIBindings::Element(GetNode(), freeClaim, GrowUpNodePaths::FreeClaim);
}
Engine::Button* UIGrowUpNode::PayClaimBtn() {
    return UIBindings::Element(GetNode(), payClaim, GrowUpNodePaths::PayClaim);
}

// A second call updates the step and both awards but keeps the spawned award nodes, and it adds no
// button connections while subs holds some. The handlers read the step member when tapped, so they
// follow the new index.
void UIGrowUpNode::Setup(int index, const GrowUpLevel& level, ClaimAction claim) {
    step = index;
    ResMgr* res = ResMgr::Instance();
    // Fills an empty slot once. When spawning fails the slot stays empty, which is why later code
    // tests it before showing or hiding the award.
    auto makeAward = [&](Engine::Ref<UIGrowUpAwardNode>& slot, PrefabName name, std::string_view pos) {
        if (slot || !res) return;
        Engine::Node* spawned = res->Spawn(name, Part(pos));
        if (spawned) slot = spawned->GetOrAdd<UIGrowUpAwardNode>();
    };
    makeAward(freeAward, PrefabName::UI_GROWUP_AWARD_NODE, GrowUpNodePaths::FreePos);
    makeAward(payAward, PrefabName::UI_GROWUP_PAY_AWARD_NODE, GrowUpNodePaths::PayPos);
    if (UIGrowUpAwardNode* node = freeAward.Get()) node->Show(level.freeAward);
    if (UIGrowUpAwardNode* node = payAward.Get()) node->Show(level.passAward);
    if (Engine::Node* text = Part(GrowUpNodePaths::LevelText))
        if (auto* label = text->Get<Engine::Label>()) label->SetText(std::to_string(level.level));
    if (!subs.empty() || !claim) return;
    // Builds a tap handler for one track, with its own copy of the claim callback so that it
    // outlives this call. The award's area and its claim button share the same action, so a tap on
    // the area also reaches Claim while the button is hidden.
    auto on = [this, claim](bool pass) { return [this, claim, pass] { claim(step, pass); }; };
    if (ZEventListener* listener = ZEventListener::Get(Part(GrowUpNodePaths::Free))) listener->OnClick = on(false);
    if (ZEventListener* listener = ZEventListener::Get(Part(GrowUpNodePaths::Pay))) listener->OnClick = on(true);
    if (Engine::Button* button = FreeClaimBtn()) subs.push_back(button->onTap.Connect(Life().Token(), on(false)));
    if (Engine::Button* button = PayClaimBtn()) subs.push_back(button->onTap.Connect(Life().Token(), on(true)));
}

void UIGrowUpNode::SetProgress(float fill) {
    if (Engine::Image* image = ProgressImage()) image->SetFill(fill);
}

// Derives a row's look from four flags and keeps no state of them, so it can be repeated freely.
// For a reached step with the pass not bought and nothing claimed, the free claim button and both
// awards show, the pay lock shows and the pay claim button stays hidden.
void UIGrowUpNode::Refresh(bool reached, bool freeDone, bool paidDone, bool passBought) {
    // Sets the bar full or empty, replacing any partial fill the rise has left.
    SetProgress(reached ? 1.0f : 0.0f);
    if (Engine::Node* badge = Part(GrowUpNodePaths::Badge))
        if (auto* image = badge->Get<Engine::Image>()) {
            const std::string& sprite = reached ? normalLvBg : grayLvBg;
            // With no sprite name set for this state, the badge keeps the picture it has.
            if (!sprite.empty()) image->SetSprite(sprite);
        }
    if (Engine::Node* text = Part(GrowUpNodePaths::LevelText))
        if (auto* label = text->Get<Engine::Label>()) label->SetOutline(reached ? ReachedOutline : GrayOutline, 2);
    UIBindings::SetShown(FreeClaimBtn(), reached && !freeDone);
    UIBindings::SetShown(Part(GrowUpNodePaths::FreeDone), freeDone);
    if (freeAward) UIBindings::SetShown(freeAward.Get(), !freeDone);
    UIBindings::SetShown(Part(GrowUpNodePaths::PayLock), !passBought);
    UIBindings::SetShown(PayClaimBtn(), reached && passBought && !paidDone);
    UIBindings::SetShown(Part(GrowUpNodePaths::PayDone), paidDone);
    if (payAward) UIBindings::SetShown(payAward.Get(), !paidDone);
}

void UIGrowUpNode::RefreshTexts() {
    for (std::string_view path : {GrowUpNodePaths::FreeClaimText, GrowUpNodePaths::PayClaimText})
        if (Engine::Node* node = Part(path)) UIText::SetText(node->Get<Engine::Label>(), UIGrowUpView::ClaimKey);
}

// --- binding ---

void UIGrowUpViewBinding::Bind() {
    root = GetNode();
}

void UIGrowUpViewBinding::Unbind() {
    root.Reset();
}

Engine::Node* UIGrowUpViewBinding::Find(std::string_view path) {
    return UIBindings::Find(root.Get(), path);
}

// --- view ---

Engine::ScrollView* UIGrowUpView::ScrollView() {
    return Element(scroll, GrowUpPaths::Scroll);
}
Engine::UiRect* UIGrowUpView::Content() {
    return Element(content, GrowUpPaths::Content);
}
Engine::Label* UIGrowUpView::TimeLeftTxt() {
    return Element(timeLeft, GrowUpPaths::TimeLeft);
}
Engine::Button* UIGrowUpView::CloseBtn() {
    return Element(closeBtn, GrowUpPaths::Close);
}
Engine::Button* UIGrowUpView::BuyBtn() {
    return Element(buyBtn, GrowUpPaths::Inactive);
}
Engine::Button* UIGrowUpView::PlayBtn() {
    return Element(playBtn, GrowUpPaths::Play);
}
Engine::Node* UIGrowUpView::ActiveBadge() {
    return Find(GrowUpPaths::ActiveBg);
}

void UIGrowUpView::Bind() {
    // Must come first: it sets the root from which the element lookups below start.
    UIGrowUpViewBinding::Bind();
    auto close = [] {
        UISound::PlayClick();
        UIMgr::Instance().Close(UIId::GrowUp);
    };
    for (Engine::Button* button : {CloseBtn(), PlayBtn()})
        if (button) subs.push_back(button->onTap.Connect(Life().Token(), close));
    if (Engine::Button* button = BuyBtn())
        subs.push_back(button->onTap.Connect(Life().Token(), [] {
            // Pass and activity are checked at the tap, since either can change while the screen
            // is open.
            IGrowUpSource* source = GrowUpScreens::Source();
            if (source && !source->HasBoughtPass() && source->IsActivityRunning())
                UIMgr::Instance().Open(UIId::GrowUpPass);
        }));
    BuildTopRow();
    LayoutScreen();
    BuildNodes();
}

void UIGrowUpView::BuildTopRow() {
    IGrowUpSource* source = GrowUpScreens::Source();
    Engine::Node* row = Find(GrowUpPaths::ShowPrivacy);
    ResMgr* res = ResMgr::Instance();
    if (!source || !row || !res) return;
    std::vector<Engine::UiRect*> icons;
    // A failed spawn ends the row early, and the icons made so far are still centred.
    for (IPrivilege* privilege : source->Privileges()) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_COMMON_SHOW_PRIVILEGE, row);
        if (!spawned) break;
        if (Engine::Node* img = UIBindings::Find(spawned, "privacy_img"))
            if (auto* image = img->Get<Engine::Image>()) image->SetSpriteId(GrowUpScreens::PrivilegeSprite(privilege));
        icons.push_back(GrowUpScreens::RectOf(spawned));
    }
    if (icons.empty() || !icons.front()) return;
    // The first icon's width stands for all of them, so the row expects icons of equal width.
    const float w = icons.front()->Size().x;
    const auto n = static_cast<float>(icons.size());
    // Centres the row on its parent. Three icons 100 wide with a gap of 20 take 340, which puts
    // their centres at 50 - 170 = -120, then 0 and 120.
    const float width = n * w + (n - 1) * IconGap;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (!icons[i]) continue;
        icons[i]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        icons[i]->SetPivot({0.5f, 0.5f});
        icons[i]->SetAnchorPos({w / 2 + (w + IconGap) * static_cast<float>(i) - width / 2, 0});
    }
}

// Stacks the screen's areas from the top down, where moving down is a negative offset. For a
// screen 2000 high with t = 300 and f = 200, the bottom area starts at -300 and is 1700 high, the
// list view takes 1500 and the func area sits at -1500, filling the last 200. If one rect is
// missing, nothing is moved. It runs at binding and again on show, so it follows a size that has
// changed in between.
void UIGrowUpView::LayoutScreen() {
    Engine::UiRect* own = GrowUpScreens::RectOf(root.Get());
    Engine::UiRect* top = GrowUpScreens::RectOf(Find(GrowUpPaths::Top));
    Engine::UiRect* bottom = GrowUpScreens::RectOf(Find(GrowUpPaths::Bottom));
    Engine::UiRect* func = GrowUpScreens::RectOf(Find(GrowUpPaths::Func));
    Engine::UiRect* view = GrowUpScreens::RectOf(Find(GrowUpPaths::Scroll));
    if (!own || !top || !bottom || !func || !view) return;
    const Engine::Vec2 size = own->Size();
    const float t = top->Size().y;
    const float f = func->Size().y;
    for (Engine::UiRect* rect : {bottom, view, func}) {
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 1});
    }
    bottom->SetAnchorPos({0, -t});
    bottom->SetSize({size.x, size.y - t});
    view->SetAnchorPos({0, 0});
    // A screen too short for the other areas gives the view a height of 0 instead of a negative
    // one.
    view->SetSize({size.x, std::max(0.0f, size.y - t - f)});
    func->SetAnchorPos({0, -(size.y - t - f)});
    func->SetWidth(size.x);
}

void UIGrowUpView::BuildNodes() {
    IGrowUpSource* source = GrowUpScreens::Source();
    Engine::UiRect* list = Content();
    ResMgr* res = ResMgr::Instance();
    if (!source || !list || !res) return;
    const GrowUpTable& table = source->Table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_GROWUP_NODE, list->GetNode());
        UIGrowUpNode* node = spawned ? spawned->GetOrAdd<UIGrowUpNode>() : nullptr;
        // Stops instead of skipping, because a node's position in the list is its step index: a
        // gap would pair later nodes with the wrong table rows.
        if (!node) {
            Log::Error("UIGrowUpView.BuildNodes failed, no node for step {0}", i);
            break;
        }
        HangFromTop(GrowUpScreens::RectOf(spawned));
        // One height serves the whole ladder, here and in OffsetOf, so the rows are expected to be
        // equally high.
        if (Engine::UiRect* rect = GrowUpScreens::RectOf(spawned)) nodeHeight = rect->Size().y;
        node->Setup(static_cast<int>(i), table[i], [this](int step, bool pass) { Claim(step, pass); });
        nodes.emplace_back(node);
    }
    const auto n = static_cast<float>(nodes.size());
    const float h = nodeHeight;
    HangFromTop(list);
    // Three rows 200 high with a RowGap of 20 and a LowestOffset of 50 need 600 + 40 + 100 = 740.
    // The max keeps an empty ladder from subtracting a gap.
    list->SetSize({list->Size().x, n * h + std::max(0.0f, n - 1) * RowGap + 2 * LowestOffset});
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i]) continue;
        // Each step's bar reaches down to the step below: the lower steps draw later, their badges on top.
        nodes[i]->GetNode()->MoveToFirst();
        // Offsets count from the list's top, so the first step gets the largest one. With the same
        // numbers, steps 0, 1 and 2 hang at -490, -270 and -50, and step 0 ends 50 above the
        // list's lower edge.
        if (Engine::UiRect* rect = GrowUpScreens::RectOf(nodes[i]->GetNode()))
            rect->SetAnchorPos({0, -((h + RowGap) * (n - static_cast<float>(i) - 1) + LowestOffset)});
    }
}

void UIGrowUpView::RefreshTexts() {
    UIText::SetText(Element(tittle, GrowUpPaths::Tittle), TittleKey);
    UIText::SetText(Element(activeTxt, GrowUpPaths::ActiveText), ActiveKey);
    UIText::SetText(Element(inactiveTxt, GrowUpPaths::InactiveText), InactiveKey);
    UIText::SetText(Element(desc, GrowUpPaths::Desc), DescKey, true);
    UIText::SetText(Element(playTxt, GrowUpPaths::PlayText), PlayKey);
    for (const auto& node : nodes)
        if (UIGrowUpNode* n = node.Get()) n->RefreshTexts();
}

// Works from the stored shown level, not the growth level, so a call before PlayOpenAnim stores
// the new level still draws the old ladder.
void UIGrowUpView::RefreshNodes() {
    IGrowUpSource* source = GrowUpScreens::Source();
    if (!source) return;
    const bool bought = source->HasBoughtPass();
    UIBindings::SetShown(ActiveBadge(), bought);
    UIBindings::SetShown(BuyBtn(), !bought);
    const GrowUpTable& table = source->Table();
    const int shown = ShowLevel();
    for (std::size_t i = 0; i < nodes.size() && i < table.size(); ++i) {
        UIGrowUpNode* node = nodes[i].Get();
        if (!node) continue;
        const int step = static_cast<int>(i);
        // The taken flag is asked with true for the free track and false for the paid one, the
        // reverse of the pass argument used by Claim.
        node->Refresh(shown >= table[i].level, PlayerDataMgr::IsGrowUpAwardTaken(step, true),
                      PlayerDataMgr::IsGrowUpAwardTaken(step, false), bought);
    }
}

// The list offset that puts a step in the middle of the view, held within the scroll range. With a
// list 740 high, a view of 400 and rows of 200, step 1 at -270 gives 100 - 200 + 270 = 170. Step 0
// gives 390, cut to 340, and step 2 gives -50, raised to 0. An unknown step, including -1, gives
// 0, the top of the list.
float UIGrowUpView::OffsetOf(int step) {
    Engine::UiRect* list = Content();
    Engine::UiRect* view = GrowUpScreens::RectOf(Find(GrowUpPaths::Scroll));
    if (!list || !view || step < 0 || static_cast<std::size_t>(step) >= nodes.size() || !nodes[step]) return 0;
    Engine::UiRect* rect = GrowUpScreens::RectOf(nodes[static_cast<std::size_t>(step)]->GetNode());
    if (!rect) return 0;
    const float viewHeight = view->Size().y;
    const float offset = nodeHeight / 2 - viewHeight / 2 - rect->AnchorPos().y;
    return std::clamp(offset, 0.0f, std::max(0.0f, list->Size().y - viewHeight));
}

void UIGrowUpView::OnShow() {
    // Runs before the scrolling below, since OffsetOf reads the view height set here.
    LayoutScreen();
    RefreshNodes();
    // The lock is counted, so this one must be matched by the release in OnHide.
    GrowUpScreens::LockBoardTouch(true);
    // Puts the last update at least 1000 seconds back, so the OnTick call below writes the time
    // text at once for any shorter interval.
    lastTimeLeft = -1000;
    OnTick();
    IGrowUpSource* source = GrowUpScreens::Source();
    if (!source) return;
    const int level = SaveMgr::GetInt(PlayerDataKey::CurLevel);
    // Scrolls to the first award waiting to be claimed, or else to the last step reached.
    int step = source->GetFirstClaimableIndex(level);
    if (step < 0) step = source->GetReachedIndex(level);
    // Halts leftover scrolling before the list is placed, so that it does not carry the list away
    // again.
    if (Engine::ScrollView* sr = ScrollView()) sr->StopMotion();
    if (Engine::UiRect* list = Content()) list->SetAnchorPos({0, OffsetOf(step)});
}

void UIGrowUpView::OnHide() {
    rise.Complete();
    GrowUpScreens::LockBoardTouch(false);
}

// Rewrites the remaining time once more than TimeLeftSeconds have passed since the last update,
// and clears it when no source is installed.
void UIGrowUpView::OnTick() {
    const double now = EngineTime();
    if (now - lastTimeLeft <= TimeLeftSeconds) return;
    lastTimeLeft = now;
    IGrowUpSource* source = IGrowUpSource::Installed();
    if (Engine::Label* label = TimeLeftTxt()) label->SetText(source ? source->GetTimeLeftText() : std::string());
}

// Glides the list and fills the bars of the steps after from, up to and including to. The start
// step's own bar is left to the caller.
Engine::Tween UIGrowUpView::BuildRise(int from, int to) {
    Engine::UiRect* list = Content();
    const float start = OffsetOf(from);
    const float end = OffsetOf(to);
    if (list) list->SetAnchorPos({0, start});
    const int m = to - from;
    Engine::Ref<Engine::UiRect> listRef(list);
    auto apply = [this, listRef, start, end, from, m](float t) {
        if (Engine::UiRect* rect = listRef.Get()) rect->SetAnchorPos({0, start + (end - start) * t});
        // Spreads the progress over the bars one after another. From step 1 to step 4 there are
        // three bars: at t = 0.5 filled is 1.5, so step 2 is full, step 3 half full and step 4
        // empty. At t = 1 whole is 3 and all three are full.
        const float filled = t * static_cast<float>(m);
        const int whole = static_cast<int>(std::floor(filled));
        for (int k = 0; k < m; ++k) {
            const std::size_t index = static_cast<std::size_t>(from + 1 + k);
            if (index >= nodes.size() || !nodes[index]) continue;
            const float fill = k < whole ? 1.0f : (k == whole ? filled - static_cast<float>(whole) : 0.0f);
            nodes[index]->SetProgress(fill);
        }
    };
    // The length follows the distance, keeping the average speed equal for short and long rises.
    // Two steps held at the same end of the scroll range have no distance, which gives 0 seconds.
    const float seconds = std::abs(end - start) / ScrollSpeed;
    // The glide changes bars alone, so the closing RefreshNodes brings the badges, outlines and
    // claim buttons of the newly reached steps up to date.
    return Tweens::Value(Life().Token(), 0.0f, 1.0f, seconds, apply)
        .Ease(Engine::Ease::InOutSine)
        .AtComplete([this] { RefreshNodes(); });
}

Engine::Routine UIGrowUpView::PlayOpenAnim() {
    IGrowUpSource* source = GrowUpScreens::Source();
    if (!source) co_return;
    const int growth = source->GetGrowthLevel();
    // Must be read before the new level is stored below, or both indices would be equal and no
    // rise would play.
    const int shown = ShowLevel();
    const int to = source->GetReachedIndex(growth);
    const int from = source->GetReachedIndex(shown);
    // Stored before the rise, not after it, so a rise cut short is not played again at the next
    // opening.
    SaveMgr::SetInt(PlayerDataKey::GrowUpShowLv, growth);
    if (from >= to) {
        // The level reached no new step: the ladder shows the stored level (the first step too, on the first
        // open, when the growth level has reached it).
        RefreshNodes();
        co_return;
    }
    // The step the rise starts from counts as reached (on the first open, the lowest step once the growth level
    // reached it; the bars above it fill as the list glides).
    const GrowUpTable& table = source->Table();
    // GetReachedIndex also gives 0 when no step is reached, so the step's level is compared as
    // well. With steps at 5, 10 and 15, a shown level of 0 and a growth level of 12, from is 0 and
    // to is 1: step 0 is drawn as reached, then the bar of step 1 fills.
    if (static_cast<std::size_t>(from) < nodes.size() && nodes[from] && table[from].level <= growth)
        nodes[from]->Refresh(true, PlayerDataMgr::IsGrowUpAwardTaken(from, true),
                             PlayerDataMgr::IsGrowUpAwardTaken(from, false), source->HasBoughtPass());
    rise = BuildRise(from, to);
    co_await Engine::WaitTween(rise);
}

// Reached from the step handlers for both tracks. A refused claim changes nothing on the ladder
// here.
void UIGrowUpView::Claim(int step, bool pass) {
    IGrowUpSource* source = GrowUpScreens::Source();
    if (!source || step < 0 || static_cast<std::size_t>(step) >= source->Table().size()) return;
    const GrowUpLevel& level = source->Table()[static_cast<std::size_t>(step)];
    // Copied before the claim, so the choice below does not depend on the table after the source
    // has acted.
    const GrowUpAwardKind kind = pass ? level.passAward.kind : level.freeAward.kind;
    if (!source->ClaimAward(step, pass)) return;
    // Comes before RefreshNodes, which hides the claimed award whose place and contents the flying
    // copy takes. A privilege award gets no flying copy.
    if (kind != GrowUpAwardKind::Privilege) FlyAward(step, pass);
    RefreshNodes();
}

// Reuses a finished flying node or spawns a new one. The tracks have separate pools because their
// prefabs differ: index 1 holds pass awards, index 0 free ones. References whose node is gone are
// dropped on the way.
UIGrowUpAwardNode* UIGrowUpView::TakeFlyNode(bool pass) {
    auto& pool = flyPools[pass ? 1 : 0];
    while (!pool.empty()) {
        UIGrowUpAwardNode* node = pool.front().Get();
        pool.pop_front();
        if (node) {
            node->GetNode()->SetActive(true);
            return node;
        }
    }
    ResMgr* res = ResMgr::Instance();
    Engine::Node* show = Find(GrowUpPaths::Show);
    if (!res || !show) return nullptr;
    Engine::Node* spawned =
        res->Spawn(pass ? PrefabName::UI_GROWUP_PAY_AWARD_NODE : PrefabName::UI_GROWUP_AWARD_NODE, show);
    if (!spawned) return nullptr;
    spawned->GetOrAdd<Engine::FadeGroup>();
    return spawned->GetOrAdd<UIGrowUpAwardNode>();
}

// Shows a copy of the award rising and fading over the claimed one. The step's own node stays in
// place, and a missing piece skips the effect without touching the claim already paid.
void UIGrowUpView::FlyAward(int step, bool pass) {
    UIGrowUpNode* stepNode = nodes[static_cast<std::size_t>(step)].Get();
    UIGrowUpAwardNode* from = stepNode ? (pass ? stepNode->PayAwardNode() : stepNode->FreeAwardNode()) : nullptr;
    Engine::UiRect* showRect = GrowUpScreens::RectOf(Find(GrowUpPaths::Show));
    UIGrowUpAwardNode* fly = from && showRect ? TakeFlyNode(pass) : nullptr;
    Engine::UiRect* rect = fly ? GrowUpScreens::RectOf(fly->GetNode()) : nullptr;
    if (!rect) return;
    fly->Show(from->Award());
    // Has to follow Show, which turns the info button on for entities.
    UIBindings::SetShown(fly->InfoBtn(), false);
    // The claimed award's place, as a point of the show layer.
    const Engine::Vec3 local = showRect->GetNode()->WorldToLocal(from->GetNode()->WorldPosition());
    const Engine::Rect area = showRect->LocalRect();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The anchors are at the layer's centre, so the centre is subtracted from the local point. In
    // an area starting at x = 0 and 800 wide, a local x of 500 becomes 100.
    rect->SetAnchorPos({local.x - (area.x + area.w / 2), local.y - (area.y + area.h / 2)});
    Engine::FadeGroup* group = fly->GetNode()->GetOrAdd<Engine::FadeGroup>();
    // A reused node ended its last flight at alpha 0 and would stay invisible without this.
    group->SetAlpha(1);
    ++flying;
    Engine::Ref<UIGrowUpAwardNode> ref(fly);
    Engine::UiTweens::AnchorMoveY(rect, rect->AnchorPos().y + 100, 1.0f);
    // The fade returns the node to its pool, and the move lasts the same second, so both end
    // together. The pool must match the track the node was taken for, hence the captured pass
    // flag.
    Engine::UiTweens::Fade(group, 0, 1.0f).AtKill([this, ref, pass] {
        --flying;
        if (UIGrowUpAwardNode* node = ref.Get()) {
            node->GetNode()->SetActive(false);
            flyPools[pass ? 1 : 0].push_back(ref);
        }
    });
}

// --- controller ---

void UIGrowUpCtrl::OnOpened() {
    // Redraws the ladder when privileges change while it is open. The view is fetched at each
    // event, as it may be absent by then.
    ZEventSystem::Regist(ZEventType::OnPrivilegeWidgetRefresh, this,
                         ZeventHandler::For(this, [this](const EventArgs&) {
                             if (UIGrowUpView* v = GetView()) v->RefreshNodes();
                         }));
}

void UIGrowUpCtrl::OnClosed() {
    // Uses the same event and owner as the registration in OnOpened, so the two must be changed
    // together.
    ZEventSystem::Unregist(ZEventType::OnPrivilegeWidgetRefresh, this);
}

} // namespace Game
