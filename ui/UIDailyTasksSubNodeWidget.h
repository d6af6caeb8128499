#pragma once
// One row of the daily tasks: the goal's text, its progress bar with "cur/max", and its award (a resource
// with "+N" or a board item with "xN"); a goal reached shows the completed marks in place of the award. The
// daily tasks screen lists one per goal, the hint banner shows one filling up.
//
//   row->SetAward(sub.AwardProp, sub.EntityId, sub.EntityLv, sub.Count);
//   row->SetProgress(sub.Cur, sub.Max);
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <span>
#include <string_view>

namespace Engine {
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct DailyTasksSubNodePaths {
    static constexpr std::string_view CompleteBg = "complete_bg_go";
    static constexpr std::string_view Desc = "task_desc_txt";
    static constexpr std::string_view Award = "award_go";
    static constexpr std::string_view PropAward = "award_go/prop_award_go";
    static constexpr std::string_view PropImg = "award_go/prop_award_go/prop_award_img";
    static constexpr std::string_view PropCount = "award_go/prop_award_go/prop_award_count_txt";
    static constexpr std::string_view EntityAward = "award_go/entity_award_go";
    static constexpr std::string_view EntityImg = "award_go/entity_award_go/entity_award_img";
    static constexpr std::string_view EntityCount = "award_go/entity_award_go/entity_award_count_txt";
    static constexpr std::string_view Complete = "complete_go";
    static constexpr std::string_view Bar = "task_pro_bg/task_pro";
    static constexpr std::string_view BarText = "task_pro_bg/task_pro_txt";
};

// The elements that show one daily award: a resource group and an item group, each a picture and a count.
struct DailyAwardElements {
    Engine::Node* propGo = nullptr;
    Engine::Image* propImg = nullptr;
    Engine::Label* propCount = nullptr;
    Engine::Node* entityGo = nullptr;
    Engine::Image* entityImg = nullptr;
    Engine::Label* entityCount = nullptr;
};

// Where one daily award's elements are below a root.
struct DailyAwardPaths {
    std::string_view propGo, propImg, propCount, entityGo, entityImg, entityCount;
};

// The elements of one daily award, each found on first use and kept.
class DailyAwardBinding {
public:
    DailyAwardElements Find(Engine::Node* root, const DailyAwardPaths& paths);
    void Reset();

private:
    Engine::Ref<Engine::Node> propGo, entityGo;
    Engine::Ref<Engine::Image> propImg, entityImg;
    Engine::Ref<Engine::Label> propCount, entityCount;
};

// Shows the resource group exactly when isProp. A resource: its icon ("+count"), at its native size when
// propNativeSize, else in the element's own box. An item: the picture of its configuration in the element's
// box (the null picture without one), "xcount" from 2 on and no count for one.
void ShowDailyAward(const DailyAwardElements& elements, bool isProp, int id, int level, int count,
                    bool propNativeSize);

class UIDailyTasksSubNodeWidget : public Engine::Component {
public:
    static std::span<const UIBoundTemplate> BoundTemplates();

    // Records the root; the elements are found on first use.
    void Bind();

    void SetAward(bool isProp, int id, int level, int count);
    // The bar's fill cur / max, the text "cur/max", the completed marks when cur >= max.
    void SetProgress(int cur, int max);
    // The completed marks shown and the award hidden exactly when done.
    void SetComplete(bool done);

    Engine::UiRect* Rect();
    Engine::Label* DescTxt();
    Engine::Image* Bar();
    Engine::Label* BarTxt();
    Engine::Node* CompleteBg();
    Engine::Node* CompleteGo();
    Engine::Node* AwardGo();
    DailyAwardElements AwardElements();

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::Node> completeBg, completeGo, awardGo;
    Engine::Ref<Engine::Label> descTxt, barTxt;
    Engine::Ref<Engine::Image> bar;
    DailyAwardBinding award;
};

} // namespace Game
