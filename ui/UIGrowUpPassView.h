#pragma once
// The two screens of the growth pass: the purchase screen (the three privileges the pass grants, the store's
// price, the buy button or, once bought, a confirm button) and the information screen (each privilege's name and
// detail, and what the pass gives).
//
//   UIMgr::Instance().Open(UIId::GrowUpPass);
//   UIMgr::Instance().Open(UIId::GrowUpPassInfo, Args(UIId::GrowUpPass));   // returns to the purchase screen
//
// The purchase itself is granted by the growth awards' own listener of the store (GrowUpMgr::OnPaySuccess), not by
// this screen: a success that comes after the screen closed still opens the pass. While open, the purchase screen
// follows a success of the pass: it shows the confirm button and closes.
#include "core/Types.h"
#include "core/Variant.h"
#include "engine/anim/Routine.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "gen/ResName.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class IPrivilege;

struct GrowUpPassPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Tittle = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/yellow_bg/desc_txt";
    static constexpr std::array<std::string_view, 3> Slots = {"main_rect/privilege_rect/privilege_1_rect",
                                                              "main_rect/privilege_rect/privilege_2_rect",
                                                              "main_rect/privilege_rect/privilege_3_rect"};
    static constexpr std::string_view Info = "main_rect/info_btn";
    static constexpr std::string_view Pay = "main_rect/pay_btn";
    static constexpr std::string_view Price = "main_rect/pay_btn/price_txt";
    static constexpr std::string_view Off = "main_rect/pay_btn/flag/off_txt";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_txt";

    static constexpr std::array Bindings = {
        UIBinding{Backdrop, "Image"},  UIBinding{Main, ""},           UIBinding{Tittle, "Label"},
        UIBinding{Close, "Button"},    UIBinding{Desc, "Label"},      UIBinding{Slots[0], ""},
        UIBinding{Slots[1], ""},       UIBinding{Slots[2], ""},       UIBinding{Info, "Button"},
        UIBinding{Pay, "Button"},      UIBinding{Price, "Label"},     UIBinding{Off, "Label"},
        UIBinding{Confirm, "Button"},  UIBinding{ConfirmText, "Label"},
    };
};

struct GrowUpPassNodePaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Name = "desc_txt";
    static constexpr std::array Bindings = {UIBinding{Icon, "Image"}, UIBinding{Name, "Label"}};
};

struct GrowUpPassInfoPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Tittle = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::array<std::string_view, 3> Slots = {"main_rect/node_1_pos_rect", "main_rect/node_2_pos_rect",
                                                              "main_rect/node_3_pos_rect"};
    static constexpr std::string_view DescScroll = "main_rect/desc_sr";
    static constexpr std::string_view Desc = "main_rect/desc_sr/mask/desc_txt";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_txt";

    static constexpr std::array Bindings = {
        UIBinding{Backdrop, "Image"},      UIBinding{Main, ""},        UIBinding{Tittle, "Label"},
        UIBinding{Close, "Button"},        UIBinding{Slots[0], ""},    UIBinding{Slots[1], ""},
        UIBinding{Slots[2], ""},           UIBinding{DescScroll, "ScrollView"}, UIBinding{Desc, "Label"},
        UIBinding{Confirm, "Button"},      UIBinding{ConfirmText, "Label"},
    };
};

struct GrowUpPassInfoNodePaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Name = "name_txt";
    static constexpr std::string_view DescScroll = "desc_sr";
    static constexpr std::string_view Desc = "desc_sr/mask/desc_txt";
    static constexpr std::array Bindings = {UIBinding{Icon, "Image"}, UIBinding{Name, "Label"},
                                            UIBinding{DescScroll, "ScrollView"}, UIBinding{Desc, "Label"}};
};

// A privilege on the purchase screen: its icon and name.
class UIGrowUpPassNode : public Engine::Component {
public:
    void SetPrivilege(IPrivilege* value);
    void RefreshTexts();
    IPrivilege* GetPrivilege() const { return privilege; }

private:
    IPrivilege* privilege = nullptr;
};

// A privilege on the information screen: its icon, name and detail (scrolling when long).
class UIGrowupPassInfoNode : public Engine::Component {
public:
    void SetPrivilege(IPrivilege* value);
    void RefreshTexts();
    IPrivilege* GetPrivilege() const { return privilege; }

private:
    IPrivilege* privilege = nullptr;
};

// The shared part of the two panels: elements by path, the board's touch lock while shown, the panel's
// pop-in and pop-out.
class UIGrowUpPanelBase : public UIViewBase {
public:
    void Bind() override { root = GetNode(); }
    void Unbind() override { root.Reset(); }
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    Engine::Node* Find(std::string_view path);
    template <class T> T* Part(std::string_view path) {
        Engine::Node* node = Find(path);
        return node ? node->Get<T>() : nullptr;
    }

protected:
    // One privilege node of the template in each slot, in the privileges' order.
    template <class TNode>
    void FillSlots(std::span<const std::string_view> slots, PrefabName prefab, std::vector<Engine::Ref<TNode>>& out);

    Engine::Ref<Engine::Node> root;
    std::vector<Engine::Subscription> subs;
};

class UIGrowUpPassView : public UIGrowUpPanelBase {
public:
    static constexpr const char* TittleKey = "GrowUpPassTittle";
    static constexpr const char* DescKey = "GrowUpPassDesc";
    static constexpr const char* MoreKey = "GrowUpPassMore";
    static constexpr const char* ConfirmKey = "GrowUpPassConfirmBtn";
    static constexpr const char* OffFormat = "450%\n{0}";

    void Bind() override;
    void OnShow() override;
    void RefreshTexts() override;
    // The pay button while the pass is not bought, the confirm button once it is.
    void RefreshButtons();
    // A store success while open: the pass's shows the confirm button and closes the screen.
    void OnPaySuccess(PurchaseProductId product);
    const std::vector<Engine::Ref<UIGrowUpPassNode>>& Nodes() const { return nodes; }

private:
    void OnPay();
    void OnInfo();

    std::vector<Engine::Ref<UIGrowUpPassNode>> nodes;
};

class UIGrowUpPassInfoView : public UIGrowUpPanelBase {
public:
    static constexpr const char* TittleKey = "GrorUpPassInfoTittle";
    static constexpr const char* Desc1Key = "GrorUpPassInfoDesc1";
    static constexpr const char* Desc2Key = "GrorUpPassInfoDesc2";
    static constexpr const char* ConfirmKey = "GrowUpPassInfoConfirmBtn";

    void Bind() override;
    void RefreshTexts() override;
    // The screen to open again when this one closes (None: nothing).
    void SetReturnScreen(UIId screen) { returnTo = screen; }
    UIId ReturnScreen() const { return returnTo; }
    void Close();
    const std::vector<Engine::Ref<UIGrowupPassInfoNode>>& Nodes() const { return nodes; }

private:
    std::vector<Engine::Ref<UIGrowupPassInfoNode>> nodes;
    UIId returnTo = UIId::None;
};

class UIGrowUpPassCtrl : public UIController<UIGrowUpPassView> {
public:
    void OnOpened() override;
    void OnClosed() override;
};

class UIGrowUpPassInfoCtrl : public UIController<UIGrowUpPassInfoView> {
public:
    // The screen to return to (absent: none).
    void OnOpen(const EventArgs& args) override;
};

// Closes one screen and, once it has closed, opens another, keeping the shared mask up in between.
Engine::Routine SwapGrowUpScreen(UIId from, UIId to, EventArgs args);

} // namespace Game
