#pragma once
// The guide screen (screen Guide, template UI_GUIDE): one step of the guide over whatever lies below. A dark veil
// with a hole, or with an element of another screen lifted above it; an arrow or an animated hand pointing at
// what to do; a text box; for some steps a scripted dialogue. It opens with one GuideParam:
//
//   UIMgr::Instance().Open(UIId::Guide, Args(param));
//
// By kind:
// - UI: the arrow on one side of the target; unless soft, the lifted element (the target unless another is
//   named) is drawn above the veil until the screen hides, and the board takes no touches. A tap on the target
//   closes the screen and passes the tap on to the target (its listener's click, else its button's tap); with
//   okButton only the text box's OK does that.
// - EntityMerge, EntityTouch: the hand drags from handFrom to handTo, or taps at handFrom; the veil leaves the
//   area free. The guide closes the screen once the board action is done.
// - Building: the arrow over the area; unless soft, the board and the town map take no input. A tap on the area
//   opens the building's information and closes the screen.
// - Dialog: the dialogue plays; its end closes the screen.
// - soft (any kind): no veil, nothing blocked, the first press anywhere closes the screen.
// Unless soft, the board takes no touches while the screen is up, except in the two board steps.
// Whatever the screen locked or lifted is released when it hides, also when someone else closes it.
//
// Screen points are pixels with y up (as a camera's world-to-screen conversion gives them). The board's touch
// input and the town map's input belong to libraries above this one: their locks are hooks the app installs.
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIGuideParam.h"
#include "ui/UIViewBase.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Canvas;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UICommonDialogWidget;
class UICommonTransparentMask;
class UIGuideArrow;
class UIGuideHand;
class UIGuideTextWidget;

struct GuidePaths {
    static constexpr std::string_view Hole = "mask_rect";
    static constexpr std::string_view Veil = "bg_img";
    static constexpr std::string_view Show = "show_rect";
    static constexpr std::string_view Block = "block_go";
    static constexpr std::string_view DialogPos = "dialog_pos_rect";
    static constexpr std::string_view Target = "guide_rect";
};

class UIGuideViewBinding : public UIViewBase {
public:
    static std::span<const UIBoundTemplate> BoundTemplates();

    void Bind() override;
    void Unbind() override;

    Engine::UiRect* RootRect() const { return rootRect.Get(); }
    Engine::UiRect* HoleRect();
    UICommonTransparentMask* Veil();
    Engine::UiRect* ShowRect();
    Engine::Node* BlockNode();
    Engine::UiRect* DialogPos();
    Engine::UiRect* TargetRect();

protected:
    Engine::Ref<Engine::UiRect> rootRect;

private:
    Engine::Ref<Engine::UiRect> hole, show, dialogPos, target;
    Engine::Ref<UICommonTransparentMask> veil;
    Engine::Ref<Engine::Node> block;
};

class UIGuideView : public UIGuideViewBinding {
public:
    static constexpr float VeilAlpha = 210.0f / 255.0f;
    static constexpr float TextGrowSeconds = 0.3f;
    static constexpr int TargetOrderAbove = 100;
    // The text box and the arrow sort above the lifted element's own canvases (screen order + 1 and up).
    static constexpr int PointerOrderAbove = 20;
    // How far the arrow (with its bob) or the hand reaches out of the pointed area: the text box keeps clear.
    static constexpr float PointerReach = 135;

    // What the screen needs of the board and of the town map; unset members do nothing.
    struct Hooks {
        // true: one more lock of the board's touch input; false: one fewer.
        std::function<void(bool lock)> lockBoardTouch;
        // The town map's input lock flag.
        std::function<void(bool locked)> lockMapInput;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }

    void Bind() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    void OnHide() override;
    void OnTick() override;

    // Shows the step the record describes.
    void SetParam(const GuideParam& param);
    // Closes the screen now, or, while its open animation runs (the manager refuses a close then), as soon as it
    // has ended; a new SetParam first cancels it.
    void CloseWhenReady();
    const GuideParam& Param() const { return param; }
    // A screen point as a local point of the view's rect (its centre is (0, 0)).
    Engine::Vec2 ScreenToLocal(Engine::Vec3 point) const;

    UIGuideTextWidget* TextBox() const { return textBox.Get(); }
    UIGuideHand* Hand() const { return hand.Get(); }
    UIGuideArrow* Arrow() const { return arrow.Get(); }
    UICommonDialogWidget* Dialog() const { return dialog.Get(); }
    Engine::UiRect* Lifted() const { return lifted.Get(); }
    // The locks this step holds now (the open animation's own lock aside).
    bool HoldsBoardLock() const { return boardLocked; }
    bool HoldsMapLock() const { return mapLocked; }

private:
    struct Placement {
        Engine::Vec2 center;
        Engine::Vec2 size;
    };
    // The element's rectangle as seen on the screen, in the view's local coordinates.
    Placement PlaceOf(const Engine::UiRect* element) const;
    Placement AreaOfParam() const;
    void PlaceHole(const Placement& area, bool shown);
    void InterfaceStep();
    void HandStep();
    void BuildingStep();
    void ShowText();
    // Moves the text box off the pointed area and its pointer when its own height would cover them.
    void KeepTextClear();
    void OnTargetTap();
    void OnBuildingTap();
    void OnTextOk();
    void OnDialogueDone();
    // Closes the screen, lets the board go when asked, then hands the tap on to the element.
    void CompleteOnTarget(Engine::UiRect* element, bool unlock);
    void Lift(Engine::UiRect* element, Engine::UiRect* under);
    void PutBack();
    void LockBoard(bool lock);
    void LockMap(bool lock);
    void ReleaseLocks();
    void CloseSelf();
    // The screen's open (or close) animation runs: a close would be refused.
    static bool Opening();

    // A canvas of its own inside the lifted element, sorted above the veil while lifted.
    struct LiftedCanvas {
        Engine::Ref<Engine::Canvas> canvas;
        int layer = 0;
        int order = 0;
    };
    // Where a lifted element came from, to put it back exactly.
    struct LiftRecord {
        Engine::Ref<Engine::Node> parent;
        int index = 0;
        int layer = 0;
        Engine::Vec2 anchorMin, anchorMax, pivot, anchorPos, sizeOffset;
        Engine::Vec3 localPosition, localEuler, localScale;
        std::vector<LiftedCanvas> canvases;
    };
    static void CollectCanvases(Engine::Node* node, std::vector<LiftedCanvas>& out);

    GuideParam param;
    // The area the arrow or the hand points at, in the view's local coordinates.
    std::optional<Placement> pointed;
    Engine::Ref<Engine::UiRect> lifted;
    LiftRecord liftedFrom;
    Engine::Ref<UIGuideTextWidget> textBox;
    Engine::Ref<UIGuideHand> hand;
    Engine::Ref<UIGuideArrow> arrow;
    Engine::Ref<UICommonDialogWidget> dialog;
    Engine::Tween textGrow;
    bool boardLocked = false;
    bool mapLocked = false;
    // The screen closes on its first frame that is not in its open animation (the dialogue of a dialogue step has
    // ended, or the step was closed while the screen was opening).
    bool closePending = false;

    static inline Hooks hooks;
};

class UIGuideCtrl : public UIController<UIGuideView> {
public:
    // The first argument is the step's GuideParam; none (or another type) shows an all-zero record.
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
