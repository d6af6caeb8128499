#pragma once
// The two daily task screens.
//
// DailyTasks (UIDailyTasksView): today's goals as rows under the final award with its progress (goals done of
// all), and the time until the goals reset at local midnight. It shows the tasks as they are when it opens
// (plus the ticking time); a tap on the close button or beside the panel closes it. The board screen opens it
// from its daily task card.
//
// DailyTasksHint (UIDailyTasksHintView): a banner that the daily tasks open, with the goal as its argument,
// right after a goal's award was paid: the goal's row pops in, its bar fills, the completed marks show for
// 2.5 s, then it shrinks away and closes itself.
//
//   UIMgr::Instance().Open(UIId::DailyTasksHint, Args(subTask));
#include "core/SaveRecords.h"
#include "engine/anim/Routine.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Signal.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIDailyTasksSubNodeWidget.h"
#include "ui/UIViewBase.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

struct DailyTasksPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/main_node/task_desc_txt";
    static constexpr std::string_view MainBar = "main_rect/main_node/main_pro_bg/main_pro";
    static constexpr std::string_view MainBarText = "main_rect/main_node/main_pro_bg/main_pro_txt";
    static constexpr std::string_view PropAward = "main_rect/main_node/award_bg/prop_award_go";
    static constexpr std::string_view PropImg = "main_rect/main_node/award_bg/prop_award_go/award_img";
    static constexpr std::string_view PropCount = "main_rect/main_node/award_bg/prop_award_go/award_cnt_txt";
    static constexpr std::string_view EntityAward = "main_rect/main_node/award_bg/entity_award_go";
    static constexpr std::string_view EntityImg = "main_rect/main_node/award_bg/entity_award_go/entity_img";
    static constexpr std::string_view EntityCount = "main_rect/main_node/award_bg/entity_award_go/entity_cnt_txt";
    static constexpr std::string_view Scroll = "main_rect/sub_task_sr";
    static constexpr std::string_view Content = "main_rect/sub_task_sr/viewport/sub_task_content_rect";
    static constexpr std::string_view TimeLeft = "main_rect/time_left_bg/time_left_txt";
};

struct DailyTasksHintPaths {
    static constexpr std::string_view Holder = "top_rect/hint_pos_rect";
};

class UIDailyTasksViewBinding : public UIViewBase {
public:
    Engine::Node* Backdrop();
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::Label* DescTxt();
    Engine::Image* MainBar();
    Engine::Label* MainBarTxt();
    DailyAwardElements AwardElements();
    Engine::UiRect* ScrollRect();
    Engine::ScrollView* Scroll();
    Engine::UiRect* ContentRect();
    Engine::Label* TimeLeftTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> backdrop;
    Engine::Ref<Engine::UiRect> mainRect, scrollRect, contentRect;
    Engine::Ref<Engine::Label> titleTxt, descTxt, mainBarTxt, timeLeftTxt;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Image> mainBar;
    DailyAwardBinding award;
    Engine::Ref<Engine::ScrollView> scroll;
};

class UIDailyTasksView : public UIDailyTasksViewBinding {
public:
    static constexpr const char* TitleKey = "DailyTasks";
    static constexpr const char* DescKey = "DailyTasksDesc";
    static constexpr float RowGap = 5;
    static constexpr float ListMargin = 24;
    static constexpr float FirstRowOffset = 12;
    // The list is sized for this many rows at least and at most; more rows scroll.
    static constexpr int MinShownRows = 3;
    static constexpr int MaxShownRows = 4;

    static std::span<const UIBoundTemplate> BoundTemplates();

    void Bind() override;
    void OnRefresh() override;
    void OnShow() override;
    void OnTick() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    // Shows today's record: the final award and its progress, one row per goal, the list's and the panel's size.
    void Refresh();
    // Writes the time until the reset now.
    void RefreshTimeLeft();

    const std::vector<Engine::Ref<UIDailyTasksSubNodeWidget>>& Rows() const { return rows; }
    Engine::Vec2 RowSize() const { return rowSize; }
    float ExtraHeight() const { return extraHeight; }

private:
    void Close(bool withSound);

    Engine::Ref<UIDailyTasksSubNodeWidget> rowTemplate;
    Engine::Vec2 rowSize{0, 0};
    std::vector<Engine::Ref<UIDailyTasksSubNodeWidget>> rows;
    double lastTimeUpdate = 0;
    float extraHeight = 0;
    Engine::Subscription closeSub;
};

class UIDailyTasksHintView : public UIViewBase {
public:
    static constexpr float PopSeconds = 0.2f;
    static constexpr float PopPeak = 1.2f;
    static constexpr float FillSeconds = 0.3f;
    static constexpr float StartFill = 0.6f;
    static constexpr float HoldSeconds = 2.5f;
    static constexpr float ShrinkSeconds = 0.4f;

    static std::span<const UIBoundTemplate> BoundTemplates();

    void Bind() override;
    void Unbind() override;
    void OnShow() override;
    void OnHide() override;

    // Fills the row for a goal just reached (bar at 0.6, "max/max", not yet completed); nothing for none.
    void SetData(const std::optional<DailyTaskSubData>& sub);
    UIDailyTasksSubNodeWidget* Row() { return row.Get(); }

private:
    Engine::Routine HintRoutine();

    Engine::Ref<Engine::Node> root;
    Engine::Ref<UIDailyTasksSubNodeWidget> row;
    std::unique_ptr<Engine::Lifetime> showing;
};

// The localised text of a goal's kind with its goal as {0}.
std::string DailyGoalText(int type, int max);

using UIDailyTasksCtrl = UIController<UIDailyTasksView>;

class UIDailyTasksHintCtrl : public UIController<UIDailyTasksHintView> {
public:
    // (DailyTaskSubData), optional.
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
