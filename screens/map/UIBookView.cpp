/*
 * Runs the two-panel book window: a list of categories and, for a tapped category, the list of its
 * item groups. Bind has to come before OnCreate, which looks its parts up under root and measures
 * the category panel at rest; the slides later use that position and width. OnShow fills the
 * category rows and shows them without a slide. A row tap fills the one shared group list through
 * ShowCategory, then SwitchPanels slides it in. groupPanelShown decides whether that list is
 * ticked and whether a change of language fills it again.
 */
#include "screens/map/UIBookView.h"

#include "core/PlayerDataKey.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropType.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <string>

namespace Game {

namespace {

// The opening grows the window from this scale to 1, and the closing shrinks it back to this
// scale.
constexpr float PopFrom = 0.85f;
constexpr float PopSeconds = 0.25f;

// Adds the fade group on first use, so a panel needs none in its layout; a null panel gives null.
Engine::FadeGroup* FadeOf(Engine::UiRect* panel) {
    return panel ? panel->GetNode()->GetOrAdd<Engine::FadeGroup>() : nullptr;
}

} // namespace

// Either target may be null and the other is still updated. The text shows the raw numbers while
// the fill is clamped, so 7 of 5 would read "7/5" over a full bar. A total of zero or less skips
// the division and gives an empty bar.
void ShowBookProgress(Engine::Image* bar, Engine::Label* text, int known, int total) {
    const float fraction =
        total > 0 ? std::clamp(static_cast<float>(known) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
    if (text) text->SetText(total > 0 ? std::to_string(known) + "/" + std::to_string(total) : std::string());
    if (!bar) return;
    bar->SetFill(fraction);
    // A sliced bar shows its fill by its width, never narrower than its two rounded ends.
    Engine::Node* node = bar->GetNode();
    // The parent is the track whose width stands for full progress. Without one the bar keeps its
    // width and just the fill changes.
    Engine::UiRect* track = node->Parent() ? node->Parent()->Get<Engine::UiRect>() : nullptr;
    if (bar->Type() == Engine::ImageType::Sliced && track) {
        // The bar's height serves as the width of both ends together. On a track 400 wide with a
        // bar 40 high, 3 of 12 gives max(100, 40) = 100, while 1 of 20 gives max(20, 40) = 40.
        const float ends = node->GetOrAdd<Engine::UiRect>()->Size().y;
        node->GetOrAdd<Engine::UiRect>()->SetWidth(std::max(fraction * track->Size().x, ends));
    }
    // At zero the bar is hidden, because the minimum width above would still draw a stub.
    UIBindings::SetShown(node, fraction > 0);
}

// --- the category row ---

Engine::UiRect* UIBookCategoryNodeWidget::Rect() {
    return GetNode()->GetOrAdd<Engine::UiRect>();
}

Engine::Node* UIBookCategoryNodeWidget::Part(std::string_view path) {
    return UIBindings::Find(GetNode(), path);
}

void UIBookCategoryNodeWidget::SetIcon(int sprite) {
    Collection::FitPicture(UIBindings::FindAs<Engine::Image>(GetNode(), BookRowPaths::Icon), sprite, IconBox);
}

void UIBookCategoryNodeWidget::SetInfo(int unlockLevel, const std::string& name, const std::string& description) {
    LanguageMgr& texts = LanguageMgr::Instance();
    const auto label = [this](std::string_view path) { return UIBindings::FindAs<Engine::Label>(GetNode(), path); };
    texts.SetRawText(label(BookRowPaths::Name), name, false, true);
    texts.SetRawText(label(BookRowPaths::Desc), description, true, true);
    texts.SetTextFormat(label(BookRowPaths::Unlock), UnlockKey, true, unlockLevel);
    // Reaching the unlock level is enough: with unlockLevel 5, a player at level 4 sees the unlock
    // line, and at level 5 the description and progress in its place. The level is read at this
    // moment, so a row opens up with the next refresh.
    const bool open = SaveMgr::GetInt(PlayerDataKey::CurLevel) >= unlockLevel;
    UIBindings::SetShown(Part(BookRowPaths::Unlock), !open);
    UIBindings::SetShown(Part(BookRowPaths::Desc), open);
    UIBindings::SetShown(Part(BookRowPaths::Progress), open);
}

void UIBookCategoryNodeWidget::SetProgress(int known, int total) {
    ShowBookProgress(UIBindings::FindAs<Engine::Image>(GetNode(), BookRowPaths::Bar),
                     UIBindings::FindAs<Engine::Label>(GetNode(), BookRowPaths::Text), known, total);
}

void UIBookCategoryNodeWidget::SetNotify(bool shown) {
    UIBindings::SetShown(Part(BookRowPaths::Notify), shown);
}

// --- the screen ---

Engine::UiRect* UIBookView::Rect(Engine::Ref<Engine::UiRect>& cache, std::string_view path) {
    return UIBindings::Element(root, cache, path);
}

void UIBookView::Bind() {
    root = GetNode();
}

// The root goes together with the elements cached from it, so that references into one node tree
// are not used with the next.
void UIBookView::Unbind() {
    root.Reset();
    mainRect.Reset();
    categoryPanel.Reset();
    groupPanel.Reset();
    categoryContent.Reset();
    categoryScroll.Reset();
    title.Reset();
    categoryCaption.Reset();
    groupCaption.Reset();
    backText.Reset();
    categoryText.Reset();
    groupText.Reset();
    categoryBar.Reset();
    groupBar.Reset();
    closeBtn.Reset();
    backBtn.Reset();
}

void UIBookView::OnCreate() {
    Engine::Node* self = root.Get();
    if (!self) return;
    if (Engine::UiRect* panel = CategoryPanel()) {
        // Measured before a slide has moved the panel. panelHome becomes the resting place of both
        // panels, and panelSize.x the distance of a slide.
        panelHome = panel->AnchorPos();
        panelSize = panel->Size();
    }
    const Engine::LifetimeToken token = Life().Token();
    closeSub =
        UIBindings::OnTap(UIBindings::Element(root, closeBtn, BookPaths::Close), token, [this] { OnCloseClick(); });
    backSub = UIBindings::OnTap(UIBindings::Element(root, backBtn, BookPaths::Back), token, [this] { OnBackClick(); });
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(self, BookPaths::Backdrop)))
        listener->OnClick = [this] { OnBackgroundClick(); };

    UICollectionList::Setup setup;
    Engine::Ref<Engine::ScrollView> scrollRef;
    Engine::Ref<Engine::UiRect> contentRef;
    setup.scroll = UIBindings::Element(root, scrollRef, BookPaths::GroupScroll);
    setup.content = UIBindings::Element(root, contentRef, BookPaths::GroupContent);
    // The call to Rect has to come first: it fills mainRect, which is then read directly.
    setup.poolParent = Rect(mainRect, BookPaths::Main) ? mainRect->GetNode() : nullptr;
    setup.groupTemplate = GroupTemplate;
    setup.nodeTemplate = NodeTemplate;
    setup.look = UICollectionEntityNode::Look::Book;
    setup.layout = {
        "UI_BOOK_ENTITY_WRAPPER", "head_rect/group_name_txt", "", 4, NodeStep, NodeWidth, RowHeight, 0, 0, 0, true};
    groups.Init(std::move(setup));

    // A bar already in place is kept, such as one handed in through SetTopWidget; otherwise one is
    // spawned under the top node.
    if (!topWidget.Get())
        if (Engine::Node* top = UIBindings::Find(self, BookPaths::Top))
            topWidget = Collection::SpawnBar(top, GetCanvas(), self->Layer(), "UIBookView");
}

void UIBookView::RefreshTexts() {
    LanguageMgr& texts = LanguageMgr::Instance();
    texts.SetText(UIBindings::Element(root, title, BookPaths::Title), TitleKey);
    texts.SetText(UIBindings::Element(root, categoryCaption, BookPaths::CategoryCaption), CategoryCaptionKey, true);
    texts.SetText(UIBindings::Element(root, groupCaption, BookPaths::GroupCaption), GroupCaptionKey, true);
    texts.SetText(UIBindings::Element(root, backText, BookPaths::BackText), BackKey, true);
    // The names of the categories and groups on show follow a change of language; an opening lists them afresh.
    if (!showing) return;
    if (!categoryNodes.empty()) RefreshCategoryList();
    // Names are written while a list is being filled, so filling it again is what changes them.
    // ShowCategory ends with JumpToFirstAward, so this may move the scroll position as well.
    if (groupPanelShown && !shownCategory.empty()) ShowCategory(shownCategory);
}

void UIBookView::OnShow() {
    // Counted anew at each opening, so items found and levels gained while the book was closed are
    // picked up.
    RefreshCategoryList();
    // Instant, so the book opens on the categories even if it was closed on the group panel.
    ShowCategoryPanel(true);
    if (UITopWidget* bar = topWidget.Get()) {
        bar->RefreshAll();
        bar->StartListening();
    }
    // Until this is set, RefreshTexts writes just the fixed captions and leaves the lists to
    // OnShow.
    showing = true;
}

void UIBookView::OnHide() {
    showing = false;
    groups.StopAutoScroll();
    if (UITopWidget* bar = topWidget.Get()) bar->StopListening();
}

void UIBookView::OnTick() {
    if (UITopWidget* bar = topWidget.Get()) bar->Tick();
    // groupPanelShown changes when a slide starts, not when it ends, so the list is ticked while
    // it slides in and no longer while it slides out.
    if (groupPanelShown) groups.Tick();
}

Engine::Routine UIBookView::PlayOpenAnim() {
    Engine::UiRect* window = Rect(mainRect, BookPaths::Main);
    if (!window) co_return;
    Engine::Node* node = window->GetNode();
    // Set before the first wait, so the window does not appear at full size and then jump.
    node->SetLocalScale(Engine::Vec3{PopFrom, PopFrom, 1});
    co_await Engine::WaitTween(Engine::Tweens::Scale(node, 1.0f, PopSeconds).Ease(Engine::Ease::OutBack));
    // OutBack overshoots its target on the way, so the exact scale is written once the tween has
    // ended.
    node->SetLocalScale(Engine::Vec3{1, 1, 1});
}

Engine::Routine UIBookView::PlayCloseAnim() {
    Engine::UiRect* window = Rect(mainRect, BookPaths::Main);
    if (!window) co_return;
    Engine::Node* node = window->GetNode();
    co_await Engine::WaitTween(Engine::Tweens::Scale(node, PopFrom, PopSeconds).Ease(Engine::Ease::InBack));
    // The window is left at its normal scale, so a later showing does not depend on the opening
    // animation to restore it.
    node->SetLocalScale(Engine::Vec3{1, 1, 1});
}

void UIBookView::OnPropChanged(PropType type, int total) {
    if (UITopWidget* bar = topWidget.Get()) bar->AnimateTo(type, total);
}

void UIBookView::OnCloseClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::Book);
}

// Closes the book as the close button does, but without the click sound.
void UIBookView::OnBackgroundClick() {
    UIMgr::Instance().Close(UIId::Book);
}

void UIBookView::OnBackClick() {
    UISound::PlayClick();
    // Rewards collected in the group panel change the claimable counts, so the rows and their dots
    // are brought up to date before they slide in.
    RefreshCategoryList();
    ShowCategoryPanel(false);
}

void UIBookView::OnCategoryClick(const std::string& key) {
    UISound::PlayClick();
    // Filled before the slide starts, so the panel comes in with this category's groups and not
    // those of the last one.
    ShowCategory(key);
    ShowGroupPanel(false);
}

// The rows are a pool: new ones are added until there is one per category, each is refilled by its
// position in the list, and those not needed are hidden rather than destroyed.
void UIBookView::RefreshCategoryList() {
    const auto& categories = ConfigMgr::Instance().GetCategories();
    Engine::UiRect* content = UIBindings::Element(root, categoryContent, BookPaths::CategoryContent);
    if (!content) return;
    Engine::ScrollView* scroll = UIBindings::Element(root, categoryScroll, BookPaths::CategoryScroll);
    while (categoryNodes.size() < static_cast<std::size_t>(categories.size())) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(UIBookCategoryNodeWidget::Template, content->GetNode());
        // A failed spawn must end the loop, since the size would not change and it would never
        // finish. The rows made so far are still filled.
        if (!made) break;
        auto* row = made->GetOrAdd<UIBookCategoryNodeWidget>();
        ZEventListener* listener = ZEventListener::Get(made);
        // The row's listener receives the touches, so a drag that begins on a row is passed on to
        // the scroll view.
        ForwardDragToScroll(listener, scroll);
        // The key is asked for at the tap rather than captured here, because a later refill may
        // give the row another category.
        if (listener) listener->OnClick = [this, row] { OnCategoryClick(row->Key()); };
        categoryNodes.emplace_back(row);
    }
    // The loop below adds up the shown rows, so the sum has to restart from zero on each refresh.
    overall = {};
    float y = UICollectionList::Spacing;
    float width = 0;
    ResMgr* res = ResMgr::Instance();
    for (std::size_t i = 0; i < categoryNodes.size(); ++i) {
        UIBookCategoryNodeWidget* row = categoryNodes[i].Get();
        if (!row) continue;
        const bool has = i < static_cast<std::size_t>(categories.size());
        // A row beyond the last category gets an empty count, so the one test below hides it along
        // with categories that have no items. A hidden row takes up no height.
        const CollectionCount count =
            has ? Collection::CountCategory(categories[static_cast<int>(i)].key()) : CollectionCount{};
        if (count.total <= 0) {
            UIBindings::SetShown(row->GetNode(), false);
            continue;
        }
        const auto& category = categories[static_cast<int>(i)];
        row->SetKey(category.key());
        row->SetIcon(res ? res->GetEntitySprite(category.icon()) : -1);
        row->SetInfo(category.lv(), Collection::CategoryName(category.key(), category.name()),
                     Collection::CategoryDesc(category.key(), category.desc()));
        row->SetProgress(count.known, count.total);
        row->SetNotify(count.claimable > 0);
        UIBindings::SetShown(row->GetNode(), true);
        Engine::UiRect* rect = row->Rect();
        // y counts downwards, hence the minus. With a spacing of 10 and rows 100 high, two rows
        // stand at -10 and -120, and y ends at 230: the content height including the space below
        // the last row.
        rect->SetAnchorPos({0, -y});
        y += rect->Size().y + UICollectionList::Spacing;
        width = rect->Size().x;
        overall += count;
    }
    // The width is that of the last row shown; with none shown the content keeps its own.
    content->SetSize({width > 0 ? width : content->Size().x, y});
    ShowBookProgress(UIBindings::Element(root, categoryBar, BookPaths::CategoryBar),
                     UIBindings::Element(root, categoryText, BookPaths::CategoryText), overall.known, overall.total);
}

void UIBookView::ShowCategory(const std::string& key) {
    // Kept so that RefreshTexts can list the same category again.
    shownCategory = key;
    shownCount = groups.Show(key, [this](UICollectionEntityNode* node, int groupId, int index) {
        return OnEntityClick(node, groupId, index);
    });
    ShowBookProgress(UIBindings::Element(root, groupBar, BookPaths::GroupBar),
                     UIBindings::Element(root, groupText, BookPaths::GroupText), shownCount.known, shownCount.total);
    groups.JumpToFirstAward();
}

bool UIBookView::OnEntityClick(UICollectionEntityNode* node, int groupId, int index) {
    // When nothing is collected, the node, the count and the scroll position stay as they are.
    if (!node || !Collection::CollectReward(groupId, index, node->RewardOrigin(), topWidget.Get())) return false;
    node->ShowKnowState(KnowState::Award);
    // Collecting changes neither known nor total, so the progress bar needs no update.
    --shownCount.claimable;
    groups.ScrollToNextAward();
    return true;
}

void UIBookView::ShowCategoryPanel(bool instant) {
    SwitchPanels(true, instant);
}

void UIBookView::ShowGroupPanel(bool instant) {
    SwitchPanels(false, instant);
}

void UIBookView::SwitchPanels(bool toCategories, bool instant) {
    Engine::UiRect* categories = CategoryPanel();
    Engine::UiRect* entities = GroupPanel();
    groupPanelShown = !toCategories;
    if (!toCategories) groups.StopAutoScroll();
    Engine::UiRect* show = toCategories ? categories : entities;
    Engine::UiRect* hide = toCategories ? entities : categories;
    RoutineTask::Get()->Run(SwitchPanelRoutine(show, hide, instant), Life().Token());
}

Engine::Routine UIBookView::SwitchPanelRoutine(Engine::UiRect* show, Engine::UiRect* hide, bool instant) {
    if (!show || !hide) co_return;
    // The panels are reached through these after the wait, not through the raw pointers, because a
    // panel may be destroyed during the slide.
    const Engine::Ref<Engine::UiRect> shown(show), hidden(hide);
    if (instant) {
        // Position and alpha are both written, whatever an earlier slide left behind.
        show->SetAnchorPos(panelHome);
        UIBindings::SetShown(show->GetNode(), true);
        if (Engine::FadeGroup* fade = FadeOf(show)) fade->SetAlpha(1);
        UIBindings::SetShown(hide->GetNode(), false);
        co_return;
    }
    // Lives in the coroutine's frame, so it lasts through the wait until the routine ends.
    InputBlockScope block;
    switching = true;
    // Categories use the left side and groups the right. With panelHome.x 0 and a width of 600, a
    // category tap moves the categories from 0 to -600 and the groups from 600 to 0; the back
    // button runs both the other way.
    const Engine::Vec2 left = panelHome - Engine::Vec2{panelSize.x, 0};
    const Engine::Vec2 right = panelHome + Engine::Vec2{panelSize.x, 0};
    const bool toCategories = show == CategoryPanel();
    hide->SetAnchorPos(panelHome);
    show->SetAnchorPos(toCategories ? left : right);
    const Engine::Vec2 leaving = toCategories ? right : left;
    // Both panels have to be visible during the slide. The start positions are already set, and
    // the start alphas follow before the first wait.
    UIBindings::SetShown(show->GetNode(), true);
    UIBindings::SetShown(hide->GetNode(), true);
    Engine::FadeGroup* fadeIn = FadeOf(show);
    Engine::FadeGroup* fadeOut = FadeOf(hide);
    if (fadeIn) fadeIn->SetAlpha(0);
    if (fadeOut) fadeOut->SetAlpha(1);
    Engine::Tween sequence = Engine::Tweens::Sequence(root.Get());
    // Everything starts at time 0 of the sequence, so moves and fades run side by side and the
    // whole takes SwitchSeconds.
    sequence.At(0, Engine::UiTweens::AnchorMove(show, panelHome, SwitchSeconds));
    sequence.At(0, Engine::UiTweens::AnchorMove(hide, leaving, SwitchSeconds));
    if (fadeIn) sequence.At(0, Engine::UiTweens::Fade(fadeIn, 1, SwitchSeconds));
    if (fadeOut) sequence.At(0, Engine::UiTweens::Fade(fadeOut, 0, SwitchSeconds));
    co_await Engine::WaitTween(sequence);
    if (Engine::UiRect* gone = hidden.Get()) {
        UIBindings::SetShown(gone->GetNode(), false);
        // The hidden panel becomes opaque again for its next showing. Its position may stay off to
        // the side, since a switch writes it before showing the panel.
        if (Engine::FadeGroup* fade = FadeOf(gone)) fade->SetAlpha(1);
    }
    if (Engine::UiRect* arrived = shown.Get()) arrived->SetAnchorPos(panelHome);
    switching = false;
}

} // namespace Game
