/*
 * Shows the daily tasks as a scrolling list under a main award, and a hint that plays one goal
 * being completed. The screen measures its template in Bind, and each showing then fills reused
 * rows and sizes the list and panel from those measurements. The hint gets its goal through its
 * controller's OnOpen, fills a single row with it, and OnShow starts a routine that animates the
 * row and closes the hint.
 */
#include "ui/UIDailyTasksView.h"

#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ResMgr.h"
#include "core/Types.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;

constexpr std::string_view RowTemplate = "UI_DAILY_TASKS_SUB_NODE_WIDGET";

constexpr UIBinding kBindings[] = {
    {DailyTasksPaths::Backdrop, "Image"},      {DailyTasksPaths::Main, ""},
    {DailyTasksPaths::Title, "Label"},         {DailyTasksPaths::Close, "Button"},
    {DailyTasksPaths::Desc, "Label"},          {DailyTasksPaths::MainBar, "Image"},
    {DailyTasksPaths::MainBarText, "Label"},   {DailyTasksPaths::PropAward, ""},
    {DailyTasksPaths::PropImg, "Image"},       {DailyTasksPaths::PropCount, "Label"},
    {DailyTasksPaths::EntityAward, ""},        {DailyTasksPaths::EntityImg, "Image"},
    {DailyTasksPaths::EntityCount, "Label"},   {DailyTasksPaths::Scroll, "ScrollView"},
    {DailyTasksPaths::Content, ""},            {DailyTasksPaths::TimeLeft, "Label"},
};

constexpr UIBinding kHintBindings[] = {
    {DailyTasksHintPaths::Holder, ""},
};

const std::array kTemplates = {UIBoundTemplate{"UI_DAILY_TASKS", kBindings}};

constexpr DailyAwardPaths kAwardPaths = {
    DailyTasksPaths::PropAward,   DailyTasksPaths::PropImg,   DailyTasksPaths::PropCount,
    DailyTasksPaths::EntityAward, DailyTasksPaths::EntityImg, DailyTasksPaths::EntityCount,
};
const std::array kHintTemplates = {UIBoundTemplate{"UI_DAILY_TASKS_HINT", kHintBindings}};

Engine::Node* FindNode(Engine::Ref<Engine::Node>& root, Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (!cache) cache = UIBindings::Find(root.Get(), path);
    return cache.Get();
}

// The pattern is localised text, so its placeholders are known only at run time and a bad one
// throws. The player then sees the raw pattern instead of the screen failing.
std::string FormatGoalText(const std::string& pattern, int max) {
    try {
        return fmt::format(fmt::runtime(pattern), max);
    } catch (const fmt::format_error& e) {
        Log::Error("DailyGoalText failed, pattern:{0} error:{1}", pattern, e.what());
        return pattern;
    }
}

// The goal's text in the description font of the player's language.
void SetGoalText(Engine::Label* label, const DailyTaskSubData& sub) {
    if (!label) return;
    // This call is there for the font. The unformatted pattern it puts in the label is replaced by
    // the next line, so the order matters.
    UIText::SetText(label, DailyTaskMgr::GetTypeTextKey(static_cast<DailyTaskType>(sub.Type)), true);
    label->SetText(DailyGoalText(sub.Type, sub.Max));
}

} // namespace

// With a pattern such as "Merge {0} items" and a max of 5 this gives "Merge 5 items".
std::string DailyGoalText(int type, int max) {
    return FormatGoalText(UIText::Localise(DailyTaskMgr::GetTypeTextKey(static_cast<DailyTaskType>(type))), max);
}

// --- binding ---

void UIDailyTasksViewBinding::Bind() {
    root = GetNode();
}

// Every cached element is dropped along with the root. A Ref left filled would keep the accessors
// on the old element after the next Bind.
void UIDailyTasksViewBinding::Unbind() {
    root.Reset();
    backdrop.Reset();
    for (auto* rect : {&mainRect, &scrollRect, &contentRect})
        rect->Reset();
    for (auto* label : {&titleTxt, &descTxt, &mainBarTxt, &timeLeftTxt})
        label->Reset();
    mainBar.Reset();
    award.Reset();
    closeBtn.Reset();
    scroll.Reset();
}

Engine::Node* UIDailyTasksViewBinding::Backdrop() {
    return FindNode(root, backdrop, DailyTasksPaths::Backdrop);
}
Engine::UiRect* UIDailyTasksViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, DailyTasksPaths::Main);
}
Engine::Label* UIDailyTasksViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, DailyTasksPaths::Title);
}
Engine::Button* UIDailyTasksViewBinding::CloseBtn() {
    return UIBindings::Element(root, closeBtn, DailyTasksPaths::Close);
}
Engine::Label* UIDailyTasksViewBinding::DescTxt() {
    return UIBindings::Element(root, descTxt, DailyTasksPaths::Desc);
}
Engine::Image* UIDailyTasksViewBinding::MainBar() {
    return UIBindings::Element(root, mainBar, DailyTasksPaths::MainBar);
}
Engine::Label* UIDailyTasksViewBinding::MainBarTxt() {
    return UIBindings::Element(root, mainBarTxt, DailyTasksPaths::MainBarText);
}
DailyAwardElements UIDailyTasksViewBinding::AwardElements() {
    return award.Find(root.Get(), kAwardPaths);
}
Engine::UiRect* UIDailyTasksViewBinding::ScrollRect() {
    return UIBindings::Element(root, scrollRect, DailyTasksPaths::Scroll);
}
Engine::ScrollView* UIDailyTasksViewBinding::Scroll() {
    return UIBindings::Element(root, scroll, DailyTasksPaths::Scroll);
}
Engine::UiRect* UIDailyTasksViewBinding::ContentRect() {
    return UIBindings::Element(root, contentRect, DailyTasksPaths::Content);
}
Engine::Label* UIDailyTasksViewBinding::TimeLeftTxt() {
    return UIBindings::Element(root, timeLeftTxt, DailyTasksPaths::TimeLeft);
}

// --- the daily tasks screen ---

std::span<const UIBoundTemplate> UIDailyTasksView::BoundTemplates() {
    return kTemplates;
}

void UIDailyTasksView::Bind() {
    UIDailyTasksViewBinding::Bind();
    // The prototype serves two purposes: its size gives the row measurements and Refresh clones
    // it. Without it the list stays empty and Refresh logs the shortage.
    Engine::Node* proto = Engine::Ctx().templates ? Engine::Ctx().templates->Prototype(RowTemplate) : nullptr;
    rowTemplate = proto ? proto->GetOrAdd<UIDailyTasksSubNodeWidget>() : nullptr;
    if (UIDailyTasksSubNodeWidget* row = rowTemplate.Get()) {
        row->Bind();
        if (Engine::UiRect* rect = row->Rect()) rowSize = rect->Size();
    }
    const Engine::UiRect* panel = MainRect();
    const Engine::UiRect* list = ScrollRect();
    // The height of the panel outside the list, such as 300 for a panel of 1000 around a list of
    // 700. Refresh sets the panel to the list's height plus this value, so the difference is the
    // same when it is measured again later.
    if (panel && list) extraHeight = panel->Size().y - list->Size().y;
    closeSub = UIBindings::OnTap(CloseBtn(), Life().Token(), [this] { Close(true); });
    // A tap beside the panel closes the screen silently; the button above closes it with the click
    // sound.
    if (ZEventListener* listener = ZEventListener::Get(Backdrop())) listener->OnClick = [this] { Close(false); };
}

void UIDailyTasksView::Close(bool withSound) {
    if (withSound) UISound::PlayClick();
    UIMgr::Instance().Close(UIId::DailyTasks);
}

void UIDailyTasksView::OnRefresh() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(DescTxt(), DescKey, true);
}

void UIDailyTasksView::OnShow() {
    Refresh();
    RefreshTimeLeft();
}

void UIDailyTasksView::OnTick() {
    const double now = Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0;
    // The countdown text is rebuilt at most once per second of game time rather than at every
    // tick.
    if (now - lastTimeUpdate < 1.0) return;
    lastTimeUpdate = now;
    RefreshTimeLeft();
}

void UIDailyTasksView::RefreshTimeLeft() {
    if (Engine::Label* label = TimeLeftTxt())
        label->SetText(GameUtil::FormatDuration(DailyTaskMgr::Instance().GetSecondsToReset()));
}

Engine::Routine UIDailyTasksView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UIDailyTasksView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

// Can be called repeatedly: rows are created only when there are too few and are otherwise
// refilled in place.
void UIDailyTasksView::Refresh() {
    const DailyTaskData& data = PlayerDataMgr::GetDailyTask();
    // A missing task list counts as zero tasks, so the loops below never dereference it.
    const int n = data.SubTasks ? static_cast<int>(data.SubTasks->size()) : 0;
    const int done = DailyTaskMgr::Instance().GetDoneCount();
    // With no tasks the main bar is empty, which also avoids dividing by zero.
    if (Engine::Image* bar = MainBar()) bar->SetFill(n > 0 ? static_cast<float>(done) / static_cast<float>(n) : 0.0f);
    if (Engine::Label* label = MainBarTxt()) label->SetText(fmt::format("{0}/{1}", done, n));
    // The main award keeps its picture within the element's box, unlike the rows, which use the
    // native size for resources.
    ShowDailyAward(AwardElements(), data.AwardProp, data.EntityId, data.EntityLv, data.Count, false);

    Engine::UiRect* content = ContentRect();
    UIDailyTasksSubNodeWidget* proto = rowTemplate.Get();
    // The pool only grows. After a day with 6 tasks, a list of 4 reuses the first four rows and
    // hides the other two.
    while (content && proto && static_cast<int>(rows.size()) < n) {
        Engine::Node* copy = Engine::Ctx().templates->Clone(proto->GetNode(), content->GetNode());
        UIDailyTasksSubNodeWidget* row = copy ? copy->GetOrAdd<UIDailyTasksSubNodeWidget>() : nullptr;
        // Leaving the loop is essential here: rows would not grow, so the condition would stay
        // true forever.
        if (!row) break;
        row->Bind();
        rows.emplace_back(row);
    }
    if (static_cast<int>(rows.size()) < n)
        Log::Error("UIDailyTasksView.Refresh failed, {0} rows for {1} tasks", rows.size(), n);

    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        UIDailyTasksSubNodeWidget* row = rows[static_cast<std::size_t>(i)].Get();
        if (!row) continue;
        const bool shown = i < n;
        // Surplus rows are switched off instead of destroyed and come back when a longer list
        // needs them.
        row->GetNode()->SetActive(shown);
        if (!shown) continue;
        const DailyTaskSubData& sub = (*data.SubTasks)[static_cast<std::size_t>(i)];
        row->SetAward(sub.AwardProp, sub.EntityId, sub.EntityLv, sub.Count);
        row->SetProgress(sub.Cur, sub.Max);
        SetGoalText(row->DescTxt(), sub);
        // Rows are placed by hand, downwards from the top. With a row height of 100, a gap of 10
        // and a first offset of 5, the row at index 2 sits at y = -(110 * 2 + 5) = -225.
        if (Engine::UiRect* rect = row->Rect())
            rect->SetAnchorPos({0, -((rowSize.y + RowGap) * static_cast<float>(i) + FirstRowOffset)});
    }

    const float count = static_cast<float>(n);
    if (content) {
        // From the top, whatever a longer list was scrolled to when the screen closed.
        content->SetAnchorPos({0, 0});
        // Tall enough for all tasks, with one gap fewer than rows: three rows of 100, gaps of 10
        // and a margin of 20 give 20 + 300 + 20 = 340.
        content->SetSize({rowSize.x, (count - 1) * RowGap + rowSize.y * count + ListMargin});
    }
    // The visible height is limited at both ends, so a short list does not shrink the panel too
    // far and a long one scrolls. If the limits were 3 and 5, seven tasks with the sizes above
    // would show 500 + 40 + 20 = 560 of a content height of 780.
    const int v = std::clamp(n, MinShownRows, MaxShownRows);
    const float listHeight =
        rowSize.y * static_cast<float>(v) + static_cast<float>(v - 1) * RowGap + ListMargin;
    if (Engine::UiRect* list = ScrollRect()) list->SetHeight(listHeight);
    if (Engine::UiRect* panel = MainRect()) panel->SetHeight(listHeight + extraHeight);
    if (Engine::ScrollView* view = Scroll()) {
        // Goes with the reset of the content's position: motion left from an earlier scroll would
        // carry the list away from the top.
        view->StopMotion();
        // Horizontal scrolling is always off; vertical scrolling is on only when some rows do not
        // fit.
        view->SetAxes(false, n > MaxShownRows);
    }
}

// --- the hint ---

std::span<const UIBoundTemplate> UIDailyTasksHintView::BoundTemplates() {
    return kHintTemplates;
}

// The hint spawns its row from the same template as the screen's list. If the holder or the
// resource manager is missing, row stays null; SetData then does nothing and the routine goes
// straight to closing.
void UIDailyTasksHintView::Bind() {
    root = GetNode();
    Engine::Node* holder = UIBindings::Find(root.Get(), DailyTasksHintPaths::Holder);
    ResMgr* res = ResMgr::Instance();
    Engine::Node* spawned = holder && res ? res->Spawn(PrefabName::UI_DAILY_TASKS_SUB_NODE_WIDGET, holder) : nullptr;
    row = spawned ? spawned->GetOrAdd<UIDailyTasksSubNodeWidget>() : nullptr;
    if (UIDailyTasksSubNodeWidget* widget = row.Get()) widget->Bind();
}

void UIDailyTasksHintView::Unbind() {
    root.Reset();
    row.Reset();
}

// Prepares the row as it looks before the animation. SetProgress is not used because it would show
// the completed marks at once, while the routine reveals them only after the bar has filled.
// Without a goal the row is left as it was.
void UIDailyTasksHintView::SetData(const std::optional<DailyTaskSubData>& sub) {
    UIDailyTasksSubNodeWidget* widget = row.Get();
    if (!sub || !widget) return;
    SetGoalText(widget->DescTxt(), *sub);
    widget->SetAward(sub->AwardProp, sub->EntityId, sub->EntityLv, sub->Count);
    if (Engine::Image* bar = widget->Bar()) bar->SetFill(StartFill);
    // Both numbers are the goal's maximum, whatever Cur says: a goal of 5 reads "5/5" while the
    // bar is still filling.
    if (Engine::Label* label = widget->BarTxt()) label->SetText(fmt::format("{0}/{0}", sub->Max));
    // The same row serves later showings, so the marks set by an earlier routine must be taken off
    // again.
    widget->SetComplete(false);
}

void UIDailyTasksHintView::OnShow() {
    // One routine per showing: a new showing ends the one before.
    if (showing) showing->End();
    showing = std::make_unique<Engine::Lifetime>();
    RoutineTask::Get()->Run(HintRoutine(), showing->Token());
}

void UIDailyTasksHintView::OnHide() {
    // The routine's last step closes the hint. If it outlived this showing, it could close a later
    // one.
    if (showing) showing->End();
}

// Pops the row up while the bar fills, marks it completed, holds it, shrinks it and closes the
// hint. The row can disappear during any wait, so it is held by a Ref and fetched again after each
// one rather than kept as a raw pointer.
Engine::Routine UIDailyTasksHintView::HintRoutine() {
    Engine::Ref<UIDailyTasksSubNodeWidget> ref = row;
    if (UIDailyTasksSubNodeWidget* widget = ref.Get()) {
        Engine::Node* node = widget->GetNode();
        // Starting from nothing also undoes the scale the previous showing ended with.
        node->SetLocalScale(0.0f);
        Engine::Tween seq = Tweens::Sequence(node);
        seq.Then(Tweens::Scale(node, PopPeak, PopSeconds).Ease(Ease::OutSine));
        if (Engine::Image* bar = widget->Bar()) {
            Engine::Ref<Engine::Image> barRef(bar);
            // The fill starts at 0 on the sequence's timeline, beside the pop and not after it.
            // The callback holds a Ref because the image may be gone before the tween ends.
            seq.At(0, Tweens::Value(node->Life().Token(), bar->Fill(), 1.0f, FillSeconds, [barRef](float f) {
                          if (Engine::Image* b = barRef.Get()) b->SetFill(f);
                      }));
        }
        // Placed at PopSeconds, the moment the pop reaches its peak, so the row settles back to
        // full size from there.
        seq.At(PopSeconds, Tweens::Scale(node, 1.0f, PopSeconds).Ease(Ease::InSine));
        co_await Engine::WaitTween(seq);
    }
    if (UIDailyTasksSubNodeWidget* widget = ref.Get()) {
        // The award gives way to the marks only once the whole sequence has been waited for.
        widget->SetComplete(true);
        co_await Engine::WaitGame(HoldSeconds);
        if (UIDailyTasksSubNodeWidget* again = ref.Get())
            co_await Engine::WaitTween(Tweens::Scale(again->GetNode(), 0.0f, ShrinkSeconds));
    }
    // Outside both conditions, so a hint whose row is missing or was destroyed midway still
    // closes.
    UIMgr::Instance().Close(UIId::DailyTasksHint);
}

// --- controllers ---

void UIDailyTasksHintCtrl::OnOpen(const EventArgs& args) {
    UIDailyTasksHintView* v = GetView();
    if (!v) return;
    std::optional<DailyTaskSubData> sub;
    // No argument, or one of another type, leaves sub empty, which SetData ignores.
    if (!args.empty())
        if (const DailyTaskSubData* data = args[0].TryGet<DailyTaskSubData>()) sub = *data;
    v->SetData(sub);
}

} // namespace Game
