/*
 * Shows the state of the daily tasks on one card and turns its tap into a claim or a screen
 * change. RefreshFromTasks is the main path: it reads the task record and DailyTaskMgr, fills the
 * reward, bar and countdown, then passes the visibility to SetShown, which springs or sets the
 * width. A successful claim in OnTap runs the same path again. The card holds no task data, just
 * the shown flag and the running tween, and depends on its owner to call the refreshes.
 */
#include "screens/board/UIGameDailyNodeWidget.h"
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameTopNodeWidget.h"

#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace Game {

namespace {

// Entries with an empty type are the ones fetched as plain nodes through FindNode; the others name
// the component that their accessor asks for.
constexpr UIBinding kBindings[] = {
    {GameDailyNodePaths::PropImg, "Image"},      {GameDailyNodePaths::EntityImg, "Image"},
    {GameDailyNodePaths::Count, "Label"},        {GameDailyNodePaths::Complete, ""},
    {GameDailyNodePaths::CompleteText, "Label"}, {GameDailyNodePaths::Uncomplete, ""},
    {GameDailyNodePaths::TimeLeft, "Label"},     {GameDailyNodePaths::Progress, ""},
    {GameDailyNodePaths::ProgressBar, "Image"},  {GameDailyNodePaths::ProgressText, "Label"},
};

// Has static lifetime because BoundTemplates returns a span over it.
const std::array kTemplates = {UIBoundTemplate{"UI_GAME_DAILY_NODE_WIDGET", kBindings}};

// A failed search leaves the cache empty, so the next call searches again.
Engine::Node* FindNode(Engine::Node* root, Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (!cache) cache = UIBindings::Find(root, path);
    return cache.Get();
}

} // namespace

// --- binding ---

std::span<const UIBoundTemplate> UIGameDailyNodeWidgetBase::BoundTemplates() {
    return kTemplates;
}

Engine::UiRect* UIGameDailyNodeWidgetBase::Rect() {
    if (!rect && GetNode()) rect = GetNode()->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}
Engine::Button* UIGameDailyNodeWidgetBase::Btn() {
    if (!button && GetNode()) button = GetNode()->GetOrAdd<Engine::Button>();
    return button.Get();
}
Engine::Image* UIGameDailyNodeWidgetBase::PropImg() {
    return UIBindings::Element(GetNode(), propImg, GameDailyNodePaths::PropImg);
}
Engine::Image* UIGameDailyNodeWidgetBase::EntityImg() {
    return UIBindings::Element(GetNode(), entityImg, GameDailyNodePaths::EntityImg);
}
Engine::Label* UIGameDailyNodeWidgetBase::CountTxt() {
    return UIBindings::Element(GetNode(), countTxt, GameDailyNodePaths::Count);
}
Engine::Node* UIGameDailyNodeWidgetBase::CompleteGo() {
    return FindNode(GetNode(), completeGo, GameDailyNodePaths::Complete);
}
Engine::Label* UIGameDailyNodeWidgetBase::CompleteTxt() {
    return UIBindings::Element(GetNode(), completeTxt, GameDailyNodePaths::CompleteText);
}
Engine::Node* UIGameDailyNodeWidgetBase::UncompleteGo() {
    return FindNode(GetNode(), uncompleteGo, GameDailyNodePaths::Uncomplete);
}
Engine::Label* UIGameDailyNodeWidgetBase::TimeLeftTxt() {
    return UIBindings::Element(GetNode(), timeLeftTxt, GameDailyNodePaths::TimeLeft);
}
Engine::Node* UIGameDailyNodeWidgetBase::ProgressGo() {
    return FindNode(GetNode(), progressGo, GameDailyNodePaths::Progress);
}
Engine::Image* UIGameDailyNodeWidgetBase::ProgressBar() {
    return UIBindings::Element(GetNode(), progressBar, GameDailyNodePaths::ProgressBar);
}
Engine::Label* UIGameDailyNodeWidgetBase::ProgressTxt() {
    return UIBindings::Element(GetNode(), progressTxt, GameDailyNodePaths::ProgressText);
}

// --- the card ---

void UIGameDailyNodeWidget::RefreshTexts() {
    UIText::SetText(CompleteTxt(), CompleteKey);
}

// The id has two meanings: a PropType value for a prop, where level is ignored, or an item id that
// is looked up together with level. Without a ResMgr the right picture is still shown and the
// count still written, but the sprite stays the previous one.
void UIGameDailyNodeWidget::SetReward(bool isProp, int id, int level, int count) {
    UIBindings::SetShown(PropImg(), isProp);
    UIBindings::SetShown(EntityImg(), !isProp);
    if (ResMgr* res = ResMgr::Instance()) {
        if (isProp) {
            if (Engine::Image* image = PropImg())
                image->SetSpriteId(res->GetSprite(PropMgr::GetPropSprite(static_cast<PropType>(id))));
        } else if (Engine::Image* image = EntityImg()) {
            const auto* config = ConfigMgr::Instance().GetItemConfig(id, level);
            image->SetSpriteId(config ? res->GetEntitySprite(config->sprite())
                                      : res->GetSprite(SpriteName::SPRITE_COMMON_NULL));
        }
    }
    if (Engine::Label* label = CountTxt()) label->SetText(fmt::format("x{0}", count));
}

// Measures the scale from the picture's own rectangle up to screenRoot. Without a picture, source
// is null and is passed on as such to both calls.
void UIGameDailyNodeWidget::FlyAwardCoin(UIGameFlyIcons& fly, PropType prop, Engine::UiRect* screenRoot) {
    Engine::Image* image = PropImg();
    Engine::UiRect* source = image ? image->GetNode()->Get<Engine::UiRect>() : nullptr;
    fly.FlyCoin(prop, source, UIGameFlyIcons::CumulativeScale(source, screenRoot));
}

void UIGameDailyNodeWidget::SetComplete(bool complete) {
    UIBindings::SetShown(CompleteGo(), complete);
    UIBindings::SetShown(UncompleteGo(), !complete);
}

void UIGameDailyNodeWidget::SetShown(bool show, bool animate) {
    // A new card starts with shown true, so a first call with true does nothing and a first call
    // with false really hides it.
    if (show == shown) return;
    shown = show;
    // Finishing the old tween puts the width at its end value before the next one starts. A hide
    // that interrupts a show therefore springs from 1 to 0, not from some width in between.
    sequence.Complete();
    sequence = {};
    Engine::Node* node = GetNode();
    if (!node) return;
    if (animate)
        sequence = SpringWidth(node, show, nullptr);
    else
        node->SetLocalScale({show ? 1.0f : 0.0f, 1.0f, 1.0f});
}

bool UIGameDailyNodeWidget::RefreshFromTasks(bool animate) {
    const DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    // The record is tested before the manager is asked. A claimed award hides the card even while
    // the tasks are still open.
    const bool show = task.SubTasks.has_value() && !task.ClaimAward && DailyTaskMgr::Instance().IsOpen();
    // Skipped when hiding, so a card that springs shut keeps its last reward and progress on view
    // until the width reaches 0.
    if (show) {
        SetReward(task.AwardProp, task.EntityId, task.EntityLv, task.Count);
        const int done = DailyTaskMgr::Instance().GetDoneCount();
        const int total = DailyTaskMgr::Instance().GetSubTaskCount();
        // With 3 of 5 goals done the fill is 0.6 and the text "3/5". The clamp holds the bar at
        // full if done exceeds total, and a total of 0 gives an empty bar instead of a division by
        // zero.
        if (Engine::Image* bar = ProgressBar())
            bar->SetFill(total > 0 ? std::clamp(static_cast<float>(done) / static_cast<float>(total), 0.0f, 1.0f)
                                   : 0.0f);
        if (Engine::Label* label = ProgressTxt()) label->SetText(fmt::format("{0}/{1}", done, total));
        // With no goals at all, 0 >= 0 counts as complete, the same test that OnTap uses.
        SetComplete(done >= total);
        RefreshCountdown();
    }
    SetShown(show, animate);
    return show;
}

// Reads the remaining seconds afresh on each call and keeps no timer, so the text stands still
// between calls.
void UIGameDailyNodeWidget::RefreshCountdown() {
    if (Engine::Label* label = TimeLeftTxt())
        label->SetText(GameUtil::FormatDuration(DailyTaskMgr::Instance().GetSecondsToReset()));
}

void UIGameDailyNodeWidget::OnTap() {
    DailyTaskMgr& tasks = DailyTaskMgr::Instance();
    // With 5 goals, a tap at 4 done opens the screen and a tap at 5 claims. A refused claim leaves
    // the card as it is and opens nothing.
    if (tasks.GetDoneCount() >= tasks.GetSubTaskCount()) {
        if (tasks.ClaimFinalAward()) RefreshFromTasks(true);
        return;
    }
    UIMgr::Instance().Open(UIId::DailyTasks);
}

void UIGameDailyNodeWidget::OnDestroyed() {
    // The tween works on this card's node, so it must not outlive the card.
    sequence.Kill();
}

} // namespace Game
