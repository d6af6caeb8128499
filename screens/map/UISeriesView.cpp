/*
 * Shows collections as a row of category tabs above a list of groups whose rewards can be claimed,
 * and registers this screen together with the book screen. The tabs and the list share
 * selectedCategory: a tap or the automatic choice sets it, then RefreshCategoryTabs and
 * RefreshGroups redraw from it. The tabs must come first, because they fill in the first category
 * that has entries when none is chosen yet. A claim goes from the list's callback to
 * OnEntityClick, which updates only the tapped node and scrolls on to the next reward.
 */
#include "screens/map/UISeriesView.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Ease.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "screens/map/UIBookView.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropType.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UITopWidget.h"
#include "ui/ZEventListener.h"


namespace Game {

// Each screen needs two entries: its view under a component name and its controller under a UIId.
void RegisterCollectionScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UISeriesView>("UISeriesView");
    UIControllers::Register<UISeriesController>(UIId::Series);
    registry.Register<UIBookView>("UIBookView");
    UIControllers::Register<UIBookController>(UIId::Book);
}

// --- the tab ---

Engine::Node* UISeriesCategoryNode::Part(std::string_view path) {
    return UIBindings::Find(GetNode(), path);
}

Engine::UiRect* UISeriesCategoryNode::Rect() {
    return GetNode()->GetOrAdd<Engine::UiRect>();
}

void UISeriesCategoryNode::Bind() {
    // Without an icon node iconRect stays empty, and LayoutCategories then leaves the icon out.
    if (Engine::Node* icon = Part(SeriesTabPaths::Icon)) iconRect = icon->GetOrAdd<Engine::UiRect>();
}

// Tabs are reused, so everything that depends on the category is set again here, the key included,
// because the tap handler reads it.
void UISeriesCategoryNode::SetCategory(const std::string& categoryKey, int iconSprite, const std::string& name,
                                       bool notify, bool firstShown) {
    key = categoryKey;
    Collection::FitPicture(UIBindings::FindAs<Engine::Image>(GetNode(), SeriesTabPaths::Icon), iconSprite, IconBox);
    if (auto* text = UIBindings::FindAs<Engine::Label>(GetNode(), SeriesTabPaths::Name))
        LanguageMgr::Instance().SetRawText(text, name, false, true);
    UIBindings::SetShown(Part(SeriesTabPaths::Notify), notify);
    // Only left lines are used, and the first visible tab has none, so lines stand just between
    // tabs: three tabs give two lines.
    UIBindings::SetShown(Part(SeriesTabPaths::LeftLine), !firstShown);
    UIBindings::SetShown(Part(SeriesTabPaths::RightLine), false);
}

// Keeps the former state so that LayoutCategories can animate only the tabs that changed. Call it
// once per refresh: a second call with the same value makes both states equal, and the change is
// no longer animated.
void UISeriesCategoryNode::SetSelected(bool on) {
    wasSelected = selected;
    selected = on;
    UIBindings::SetShown(Part(SeriesTabPaths::Select), on);
    UIBindings::SetShown(Part(SeriesTabPaths::Name), on);
    UIBindings::SetShown(Part(SeriesTabPaths::NotifyPos), !on);
}

// Asks for the state in the whole tree, so a dot that is switched on under a hidden parent counts
// as not shown.
bool UISeriesCategoryNode::NotifyShown() const {
    Engine::Node* dot = UIBindings::Find(GetNode(), SeriesTabPaths::Notify);
    return dot && dot->IsActiveInTree();
}

// --- the screen ---

void UISeriesView::Bind() {
    root = GetNode();
}

void UISeriesView::Unbind() {
    root.Reset();
    listRect.Reset();
    front.Reset();
    tabContent.Reset();
    tabScroll.Reset();
    title.Reset();
    closeBtn.Reset();
}

Engine::UiRect* UISeriesView::TabContent() {
    return UIBindings::Element(root, tabContent, SeriesPaths::TabContent);
}

Engine::ScrollView* UISeriesView::TabScroll() {
    return UIBindings::Element(root, tabScroll, SeriesPaths::Tabs);
}

void UISeriesView::OnCreate() {
    Engine::Node* self = root.Get();
    if (!self) return;
    listRect = UIBindings::Find(self, SeriesPaths::List);
    closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, SeriesPaths::Close), Life().Token(),
                                 [this] { OnCloseClick(); });
    bookSub = UIBindings::OnTap(UIBindings::Element(root, bookBtn, SeriesPaths::Book), Life().Token(), [] {
        // The book takes this screen's place: its window would sit under this screen's header and tabs.
        UISound::PlayClick();
        UIMgr::Instance().Close(UIId::Series);
        UIMgr::Instance().Open(UIId::Book);
    });
    // The bar, title and tabs are drawn above the list.
    Engine::Canvas* canvas = GetCanvas();
    // This lookup also fills front, which OnShow, OnHide and the bar below read later through
    // Get().
    if (Engine::Canvas* own = UIBindings::Element(root, front, SeriesPaths::Front); own && canvas) {
        own->SetOwnSorting(true);
        own->SetSortLayer(canvas->SortLayer());
        own->SetSortOrder(canvas->SortOrder() + FrontOrderAbove);
    }
    UICollectionList::Setup setup;
    // These references serve only the two lookups; the list gets the plain pointers through its
    // setup.
    Engine::Ref<Engine::ScrollView> scrollRef;
    Engine::Ref<Engine::UiRect> contentRef;
    setup.scroll = UIBindings::Element(root, scrollRef, SeriesPaths::Scroll);
    setup.content = UIBindings::Element(root, contentRef, SeriesPaths::Content);
    setup.poolParent = listRect.Get();
    setup.groupTemplate = GroupTemplate;
    setup.nodeTemplate = NodeTemplate;
    setup.look = UICollectionEntityNode::Look::Series;
    setup.layout = {
        "UI_SERIES_ENTITY_WRAPPER", "head_rect/group_name_tmpu", "group_nodes_rect", 5, 127, 97, 97, 10, 10, 20, false};
    groups.Init(std::move(setup));

    // Makes the bar only if there is none yet. It goes on the front canvas, or on the screen's own
    // canvas when the front one is missing.
    if (!topWidget.Get())
        if (Engine::Node* top = UIBindings::Find(self, SeriesPaths::Top))
            topWidget = Collection::SpawnBar(top, front.Get() ? front.Get() : canvas, self->Layer(), "UISeriesView");
}

// Can run while the screen is not showing; then only the title is set, since OnShow rebuilds tabs
// and groups anyway.
void UISeriesView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, title, SeriesPaths::Title), TitleKey);
    // The category and group names are the configuration's own texts.
    if (showing) {
        RefreshCategoryTabs(false);
        RefreshGroups();
    }
}

void UISeriesView::OnShow() {
    UIBindings::SetShown(listRect.Get(), true);
    RefreshCategoryTabs(false);
    RefreshGroups();
    if (Engine::Canvas* own = front.Get()) own->SetEnabled(true);
    if (UITopWidget* bar = topWidget.Get()) {
        bar->RefreshAll();
        bar->StartListening();
    }
    // Runs after the first refresh because it may change the category and scrolls a list that must
    // already be filled. If nothing can be claimed, the earlier selection stays.
    SelectFirstClaimableCategory();
    showing = true;
}

void UISeriesView::OnHide() {
    // Cleared first, so a text refresh from here on leaves the hidden tabs and list alone.
    showing = false;
    groups.StopAutoScroll();
    UIBindings::SetShown(listRect.Get(), false);
    if (Engine::Canvas* own = front.Get()) own->SetEnabled(false);
    if (UITopWidget* bar = topWidget.Get()) bar->StopListening();
}

void UISeriesView::OnTick() {
    if (UITopWidget* bar = topWidget.Get()) bar->Tick();
    // Tab widths change while the sequence runs, so the positions that follow from them are worked
    // out again.
    if (tabSequence.IsActive()) UpdateTabPositions();
    groups.Tick();
}

void UISeriesView::OnPropChanged(PropType type, int total) {
    if (UITopWidget* bar = topWidget.Get()) bar->AnimateTo(type, total);
}

void UISeriesView::OnCloseClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::Series);
}

void UISeriesView::SelectCategory(const std::string& key, bool automatic) {
    // Tapping the open tab does nothing, which keeps the list where the player left it;
    // RefreshGroups would jump to the first award.
    if (key == selectedCategory) return;
    selectedCategory = key;
    RefreshCategoryTabs(!automatic);
    RefreshGroups();
}

// Takes the first category in configuration order with something to claim: claimable counts of 0,
// 2 and 5 select the second. The scroll runs even if that category was already selected and
// SelectCategory returned early.
void UISeriesView::SelectFirstClaimableCategory() {
    for (const auto& category : ConfigMgr::Instance().GetCategories()) {
        if (Collection::CountCategory(category.key()).claimable <= 0) continue;
        SelectCategory(category.key(), true);
        groups.ScrollToNextAward();
        return;
    }
}

void UISeriesView::RefreshCategoryTabs(bool animated) {
    const auto& categories = ConfigMgr::Instance().GetCategories();
    Engine::UiRect* content = TabContent();
    if (!content) return;
    // The row grows to the number of categories and doesn't shrink; tabs left over are hidden
    // below.
    while (categoryNodes.size() < static_cast<std::size_t>(categories.size())) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(UISeriesCategoryNode::Template, content->GetNode());
        // Leaving the loop keeps a failing spawn from repeating forever. The tabs made so far are
        // used, and the next refresh tries again.
        if (!made) break;
        auto* tab = made->GetOrAdd<UISeriesCategoryNode>();
        tab->Bind();
        ZEventListener* listener = ZEventListener::Get(made);
        // A tab takes the pointer for its own taps, so drags that begin on it are handed to the
        // scroll view to keep the row movable.
        ForwardDragToScroll(listener, TabScroll());
        if (listener)
            listener->OnClick = [this, tab] {
                UISound::PlayClick();
                // The key is read at the moment of the tap, because a later refresh may have given
                // this tab another category.
                SelectCategory(tab->Key(), false);
            };
        categoryNodes.emplace_back(tab);
    }
    bool first = true;
    ResMgr* res = ResMgr::Instance();
    for (std::size_t i = 0; i < categoryNodes.size(); ++i) {
        UISeriesCategoryNode* tab = categoryNodes[i].Get();
        if (!tab) continue;
        const bool has = i < static_cast<std::size_t>(categories.size());
        const CollectionCount count = has ? Collection::CountCategory(categories[i].key()) : CollectionCount{};
        // Hides empty categories and also tabs past the last category, which rely on a default
        // CollectionCount having a total of 0. With six tabs and four categories, indexes 4 and 5
        // must stop here, before categories is indexed below.
        if (count.total <= 0) {
            UIBindings::SetShown(tab->GetNode(), false);
            continue;
        }
        const auto& category = categories[static_cast<int>(i)];
        if (selectedCategory.empty()) selectedCategory = category.key();
        tab->SetCategory(category.key(), res ? res->GetEntitySprite(category.icon()) : -1,
                         Collection::CategoryName(category.key(), category.name()), count.claimable > 0, first);
        tab->SetSelected(category.key() == selectedCategory);
        UIBindings::SetShown(tab->GetNode(), true);
        first = false;
    }
    LayoutCategories(animated);
}

void UISeriesView::LayoutCategories(bool animated) {
    Log::Info("_layoutCategories {0}", animated);
    // Brings a running animation to its end first. The animated path below touches only tabs whose
    // selection changed, so another tab could otherwise be left at a half-way width.
    if (tabSequence.IsActive()) tabSequence.Complete();
    tabSequence = {};
    Engine::Node* self = root.Get();
    if (animated && self) {
        tabSequence = Engine::Tweens::Sequence(self);
        tabSequence.EveryUpdate([this] { UpdateTabPositions(); });
        tabSequence.AtComplete([this] { UpdateTabPositions(); });
    }
    // Adds up the final widths. With normal width N, selected width S and the second of three tabs
    // selected, the tabs stand at 0, N and N + S, and the content becomes 2N + S wide, even while
    // the tweens are still running.
    float x = 0;
    for (auto& held : categoryNodes) {
        UISeriesCategoryNode* tab = held.Get();
        if (!tab || !tab->GetNode()->IsActiveSelf()) continue;
        const float w = tab->Selected() ? UISeriesCategoryNode::SelectWidth : UISeriesCategoryNode::NormalWidth;
        const float h =
            tab->Selected() ? UISeriesCategoryNode::SelectIconHeight : UISeriesCategoryNode::NormalIconHeight;
        Engine::UiRect* rect = tab->Rect();
        if (!animated) {
            rect->SetWidth(w);
            rect->SetAnchorPos({x, 0});
            if (Engine::UiRect* icon = tab->IconRect()) icon->SetAnchorPosY(h);
        } else if (tab->Selected() != tab->WasSelected()) {
            // Both tweens start at time 0, so the closing tab shrinks while the opening one grows.
            // Positions are not tweened; UpdateTabPositions derives them from the widths.
            tabSequence.At(0, Engine::UiTweens::Width(rect, w, TabSeconds).Ease(Engine::Ease::OutSine));
            if (Engine::UiRect* icon = tab->IconRect())
                tabSequence.At(0, Engine::UiTweens::AnchorMoveY(icon, h, TabSeconds)
                                      .Ease(tab->Selected() ? Engine::Ease::OutBack : Engine::Ease::InBack));
        }
        x += w;
    }
    if (Engine::UiRect* content = TabContent()) content->SetWidth(x);
}

// Packs the visible tabs from left to right by their present widths, so no gap or overlap shows
// during the animation: widths of 180, 140 and 100 give x = 0, 180 and 320.
void UISeriesView::UpdateTabPositions() {
    float x = 0;
    for (auto& held : categoryNodes) {
        UISeriesCategoryNode* tab = held.Get();
        if (!tab || !tab->GetNode()->IsActiveSelf()) continue;
        tab->Rect()->SetAnchorPos({x, 0});
        x += tab->Rect()->Size().x;
    }
}

// Besides filling the list this moves it to the first award, so call it for a new category or a
// full redraw, not after a single claim.
void UISeriesView::RefreshGroups() {
    groups.Show(selectedCategory, [this](UICollectionEntityNode* node, int groupId, int index) {
        return OnEntityClick(node, groupId, index);
    });
    groups.JumpToFirstAward();
}

bool UISeriesView::OnEntityClick(UICollectionEntityNode* node, int groupId, int index) {
    // The null test comes first, so nothing is collected without a node. A refused reward returns
    // false and leaves the node's look unchanged.
    if (!node || !Collection::CollectReward(groupId, index, node->RewardOrigin(), topWidget.Get())) return false;
    node->ShowKnowState(KnowState::Award);
    node->PlayBrokenEffect();
    // The tab's dot follows at its next refresh.
    groups.ScrollToNextAward();
    return true;
}

} // namespace Game
