#pragma once
// The privilege screen: the privileges that are on now (daily energy, inventory, skip bubble), each with its
// icon, its name and the time it has left, packed from the top of a list that is laid out again about once a
// second, so a privilege that runs out leaves the list and the others move up. The board opens it; while it is
// open the board ignores touches.
//
//   UIMgr::Instance().Open(UIId::Privilege);
//
// The privileges come from the installed growth source (ui/UIGrowUpSource.h).
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

class IPrivilege;

struct PrivilegePaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Tittle = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/desc_txt";
    static constexpr std::string_view Scroll = "main_rect/privilege_sr";
    static constexpr std::string_view List = "main_rect/privilege_sr/mask/privilege_rect";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_txt";
    static constexpr std::string_view BottomDesc = "privilege_desc_txt";

    static constexpr std::array Bindings = {
        UIBinding{Backdrop, "Image"},      UIBinding{Main, ""},           UIBinding{Tittle, "Label"},
        UIBinding{Close, "Button"},        UIBinding{Desc, "Label"},      UIBinding{Scroll, "ScrollView"},
        UIBinding{List, ""},               UIBinding{Confirm, "Button"},  UIBinding{ConfirmText, "Label"},
        UIBinding{BottomDesc, "Label"},
    };
};

struct PrivilegeNodePaths {
    static constexpr std::string_view Icon = "icon/icon_img";
    static constexpr std::string_view Name = "desc_txt";
    static constexpr std::string_view TimeLeft = "time_left_bg/time_left_txt";

    static constexpr std::array Bindings = {UIBinding{Icon, "Image"}, UIBinding{Name, "Label"},
                                            UIBinding{TimeLeft, "Label"}};
};

class UIPrivilegeNode : public Engine::Component {
public:
    // Shows the privilege's icon, name and time left (no picture and empty texts without one).
    void SetPrivilege(IPrivilege* value);
    void RefreshName();
    void RefreshTime();
    IPrivilege* GetPrivilege() const { return privilege; }

private:
    void BindOnce();

    IPrivilege* privilege = nullptr;
    bool bound = false;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> name, timeLeft;
};

class UIPrivilegeViewBinding : public UIViewBase {
public:
    void Bind() override;
    void Unbind() override;

    Engine::Node* Backdrop();
    Engine::UiRect* MainRect();
    Engine::Label* TittleTxt();
    Engine::Button* CloseBtn();
    Engine::Label* DescTxt();
    Engine::UiRect* ListRect();
    Engine::Button* ConfirmBtn();
    Engine::Label* ConfirmTxt();
    Engine::Label* BottomDescTxt();

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> mainRect, listRect;
    Engine::Ref<Engine::Label> tittleTxt, descTxt, confirmTxt, bottomDescTxt;
    Engine::Ref<Engine::Button> closeBtn, confirmBtn;
};

class UIPrivilegeView : public UIPrivilegeViewBinding {
public:
    static constexpr const char* TittleKey = "PrivilegeTittle";
    static constexpr const char* DescKey = "PrivilegeDesc";
    static constexpr const char* ConfirmKey = "PrivilegeConfirmBtn";
    static constexpr const char* BottomDescKey = "PrivilegeBottomDesc";
    static constexpr float Gap = 6.3f;
    static constexpr double LayoutSeconds = 1.0;

    void Bind() override;
    void OnRefresh() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    // Shows the nodes of the privileges that are on, packed from the top, and sizes the list to them.
    void Layout();
    const std::vector<Engine::Ref<UIPrivilegeNode>>& Nodes() const { return nodes; }
    Engine::Vec2 NodeSize() const { return nodeSize; }

private:
    std::vector<Engine::Ref<UIPrivilegeNode>> nodes;
    Engine::Vec2 nodeSize{};
    double lastLayout = 0;
    std::vector<Engine::Subscription> subs;
};

class UIPrivilegeCtrl : public UIController<UIPrivilegeView> {};

} // namespace Game
