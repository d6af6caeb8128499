#pragma once
// The small stack at the side of the board screen that shows two time-limited offers: the growth activity (a
// progress bar over the ladder's steps, its time left, and a mark while an award waits) and the privileges that
// are on (the icon and time left of one at a time, turning to the next every 10 seconds). Each panel shows only
// while it has something to show; the stack springs open horizontally when its first panel shows and shut when
// its last one goes.
//
//   widget->Init();                                   // once, shut
//   widget->RefreshGrowUp(true); widget->RefreshPrivileges(true);   // when the growth or privilege data change
//   widget->Tick();                                   // every frame
//
// The board screen spawns it from UI_GAME_PRIVILEGE_WIDGET, drives it and handles taps on its two panels.
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <array>
#include <string_view>

namespace Engine {
class Image;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

struct GamePrivilegeWidgetPaths {
    static constexpr std::string_view GrowUp = "grow_up_rect";
    static constexpr std::string_view GrowUpProgress = "grow_up_rect/grow_up_pro_bg/grow_up_pro";
    static constexpr std::string_view GrowUpTime = "grow_up_rect/time_left_txt";
    static constexpr std::string_view Claim = "grow_up_rect/claim_go";
    static constexpr std::string_view ClaimText = "grow_up_rect/claim_go/claim_txt";
    static constexpr std::string_view Privilege = "privilege_rect";
    static constexpr std::string_view PrivilegeIcon = "privilege_rect/privilege_img";
    static constexpr std::string_view PrivilegeTime = "privilege_rect/privilege_time_txt";

    static constexpr std::array Bindings = {
        UIBinding{GrowUp, ""},          UIBinding{GrowUpProgress, "Image"}, UIBinding{GrowUpTime, "Label"},
        UIBinding{Claim, ""},           UIBinding{ClaimText, "Label"},      UIBinding{Privilege, ""},
        UIBinding{PrivilegeIcon, "Image"}, UIBinding{PrivilegeTime, "Label"},
    };
};

class UIGamePrivilegeWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Root();
    Engine::UiRect* GrowUpRect();
    Engine::Image* GrowUpProgress();
    Engine::Label* GrowUpTimeTxt();
    Engine::Node* ClaimGo();
    Engine::Label* ClaimTxt();
    Engine::UiRect* PrivilegeRect();
    Engine::Image* PrivilegeImg();
    Engine::Label* PrivilegeTimeTxt();

private:
    Engine::Ref<Engine::UiRect> root, growUpRect, privilegeRect;
    Engine::Ref<Engine::Image> growUpProgress, privilegeImg;
    Engine::Ref<Engine::Label> growUpTime, claimTxt, privilegeTime;
    Engine::Ref<Engine::Node> claimGo;
};

class UIGamePrivilegeWidget : public UIGamePrivilegeWidgetBase {
public:
    static constexpr const char* ClaimKey = "PrivilegeConfirmBtn";
    static constexpr float OpenOvershoot = 1.118f;
    static constexpr float SlowStep = 0.3f;
    static constexpr float QuickStep = 0.166f;
    static constexpr double TickSeconds = 1.0;
    static constexpr int RotationTicks = 9;

    // Binds, hides both panels and shuts the stack (scale (0, 1, 1)); a tap on the growth panel opens the growth
    // screen, on the privilege panel the privilege screen.
    void Init();
    void RefreshTexts();
    void RefreshGrowUp(bool animate);
    void RefreshPrivileges(bool animate);
    void Tick();

    bool GrowUpShown() const { return growUpShown; }
    bool PrivilegeShown() const { return privilegeShown; }
    bool StackShown() const { return stackShown; }
    // The index in the privilege list of the one on display (-1: none yet).
    int DisplayIndex() const { return displayIndex; }
    bool IsAnimating() const { return sequence.IsActive(); }

private:
    void SetGrowUpShown(bool show, bool animate);
    void SetPrivilegeShown(bool show, bool animate);
    void Advance();
    void WritePrivilegeTime();
    void WriteGrowUpTime();
    void Layout();
    void OpenOrShut(bool animate);
    static double Now();

    bool growUpShown = false;
    bool privilegeShown = false;
    bool stackShown = false;
    int displayIndex = -1;
    double lastPrivilegeTick = 0;
    double lastGrowUpTick = 0;
    int tickCount = 0;
    Engine::Tween sequence;
};

} // namespace Game
