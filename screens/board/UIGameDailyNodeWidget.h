#pragma once
// The daily task card of the board screen's top strip: today's final award (a resource icon or the item's
// picture, with "xN") over either the progress towards it (a bar, "done/all" and the time to the reset) or a
// completed mark. It is shown while the daily tasks are open and the final award is unclaimed; a tap claims
// the award once every goal is done, else opens the daily tasks screen.
//
//   card->RefreshFromTasks(animate);   // on the board screen's daily refreshes
//   card->RefreshCountdown();          // once a second
//   card->OnTap();                     // its tap
//
// Showing and hiding spring the card's width (scale 1 shown, 0 hidden), so a hidden card takes no room in
// the strip. A new card counts as shown.
#include "core/Types.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <span>
#include <string_view>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UIGameFlyIcons;

struct GameDailyNodePaths {
    static constexpr std::string_view PropImg = "bg/prop_img";
    static constexpr std::string_view EntityImg = "bg/entity_img";
    static constexpr std::string_view Count = "bg/banner/count_txt";
    static constexpr std::string_view Complete = "bg/complete_go";
    static constexpr std::string_view CompleteText = "bg/complete_go/complete_txt";
    static constexpr std::string_view Uncomplete = "bg/uncomplete_go";
    static constexpr std::string_view TimeLeft = "bg/uncomplete_go/daily_left_time_txt";
    static constexpr std::string_view Progress = "bg/uncomplete_go/daily_pro_go";
    static constexpr std::string_view ProgressBar = "bg/uncomplete_go/daily_pro_go/daily_pro";
    static constexpr std::string_view ProgressText = "bg/uncomplete_go/daily_pro_go/ui_daily_pro_txt";
};

class UIGameDailyNodeWidgetBase : public Engine::Component {
public:
    static std::span<const UIBoundTemplate> BoundTemplates();

    Engine::UiRect* Rect();
    // The card's own button (on its rectangle).
    Engine::Button* Btn();
    Engine::Image* PropImg();
    Engine::Image* EntityImg();
    Engine::Label* CountTxt();
    Engine::Node* CompleteGo();
    Engine::Label* CompleteTxt();
    Engine::Node* UncompleteGo();
    Engine::Label* TimeLeftTxt();
    Engine::Node* ProgressGo();
    Engine::Image* ProgressBar();
    Engine::Label* ProgressTxt();

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> propImg, entityImg, progressBar;
    Engine::Ref<Engine::Label> countTxt, completeTxt, timeLeftTxt, progressTxt;
    Engine::Ref<Engine::Node> completeGo, uncompleteGo, progressGo;
};

class UIGameDailyNodeWidget : public UIGameDailyNodeWidgetBase {
public:
    static constexpr const char* CompleteKey = "DailyTaskComplete";

    void RefreshTexts();
    // A resource (PropType id) shows its icon, an item the picture of its configuration (the null picture
    // without one); either way "x<count>". The pictures keep the card's boxes.
    void SetReward(bool isProp, int id, int level, int count);
    // The completed mark exactly when complete, the progress exactly when not.
    void SetComplete(bool complete);
    // Nothing when already in that state. With animation the width springs open or shut (a change still
    // playing lands first); without, the scale is set at once.
    void SetShown(bool show, bool animate);
    bool Shown() const { return shown; }
    bool Animating() const { return sequence.IsActive(); }

    // Today's daily tasks on the card: shown while the tasks are open, there is a record and its final award
    // is unclaimed; then the award, the bar and "done/all", the completed mark when every goal is done, and
    // the countdown. True when shown.
    bool RefreshFromTasks(bool animate);
    // The time to the next reset, in the duration format.
    void RefreshCountdown();
    // Claims the final award when every goal is done (the award is paid once; the card hides with the
    // board screen's refresh that follows), else opens the daily tasks screen.
    void OnTap();
    // The claimed award's coin flies from the award picture to the coin counter, at the picture's scale on the
    // screen (below screenRoot); the counter counts up to the player's amount of prop when it lands.
    void FlyAwardCoin(UIGameFlyIcons& fly, PropType prop, Engine::UiRect* screenRoot);

protected:
    void OnDestroyed() override;

private:
    bool shown = true;
    Engine::Tween sequence;
};

} // namespace Game
