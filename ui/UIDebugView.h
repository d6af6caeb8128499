#pragma once
// The testers' screen, present only in development builds (the MERGE_DEV_TOOLS build option; the release build
// registers neither the screen nor its controller, so it cannot be opened there). Its main tab adds experience,
// energy, coins, diamonds or a board item, switches the frame-rate display and the order editing flag, opens
// the advert mediation debugger and wipes all saved data. Its labels are fixed texts, not localisation keys.
//
// UIDebugTapEntry is the hidden way in: the 8th tap of a burst (gaps of at most 1 s) on its node opens the
// screen.
//
//   if (DevToolsBuilt()) UIMgr::Instance().Open(UIId::Debug);
#include "core/PlayerDataKey.h"
#include "core/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {
class Label;
class Node;
class TextInput;
} // namespace Engine

namespace Game {

// True in a build made with the development tools.
bool DevToolsBuilt();

struct DebugPaths {
    static constexpr std::string_view Title = "tittle_txt";
    static constexpr std::string_view Close = "close_btn";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Exp = "main_rect/vgroup/add_exp_input";
    static constexpr std::string_view Energy = "main_rect/vgroup/add_energy_input";
    static constexpr std::string_view Gold = "main_rect/vgroup/add_gold_input";
    static constexpr std::string_view Diamond = "main_rect/vgroup/add_diamond_input";
    static constexpr std::string_view Entity = "main_rect/vgroup/add_entity_input";
    static constexpr std::string_view Fps = "main_rect/ggroup/show_fps_btn";
    static constexpr std::string_view FpsFlag = "main_rect/ggroup/show_fps_btn/bg/show_fps_flag_go";
    static constexpr std::string_view FpsText = "main_rect/ggroup/show_fps_btn/show_fps_txt";
    static constexpr std::string_view OrderEdit = "main_rect/ggroup/show_order_edit_btn";
    static constexpr std::string_view OrderEditFlag = "main_rect/ggroup/show_order_edit_btn/bg/show_order_edit_flag_go";
    static constexpr std::string_view OrderEditText = "main_rect/ggroup/show_order_edit_btn/show_order_edit_txt";
    static constexpr std::string_view Mediation = "main_rect/mediation_debug_btn";
    static constexpr std::string_view MediationText = "main_rect/mediation_debug_btn/mediation_debug_txt";
    static constexpr std::string_view Remove = "main_rect/remove_data_btn";
    static constexpr std::string_view RemoveText = "main_rect/remove_data_btn/remove_txt";
};

// The rows of the main tab that read a number or an item from an input: the input's path; its label and its
// button are "<name>_txt" and "<name>_btn" below it ("<name>_btn/<name>_btn_txt" the button's label).
struct DebugInputRow {
    std::string_view input;
    std::string_view name;
    std::string_view caption;
};

class UIDebugView : public UIViewBase {
public:
    static constexpr std::string_view TitleText = "调试界面";
    static constexpr std::string_view ConfirmText = "确定";
    static constexpr std::string_view FpsCaption = "显示帧率";
    static constexpr std::string_view OrderEditCaption = "订单编辑";
    static constexpr std::string_view MediationCaption = "中介调试";
    static constexpr std::string_view RemoveCaption = "清空数据\n(需要重启)";
    static constexpr std::string_view ItemFormatNotice = "获取实体ID或等级失败，所需格式\"实体ID,实体等级\"，如\"1001,1\"";

    // What the screen needs of the layers above it; app/ installs them. Unset: an item is not given (logged).
    struct Hooks {
        // One item of (id, level counted from 0) to the main board (reason Debug).
        std::function<void(int id, int level)> giveItem;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }

    // The number typed in an input: a decimal integer, 0 when the text is not one.
    static int ReadNumber(std::string_view text);
    // The rows of the main tab, in their order.
    static std::span<const DebugInputRow> Rows();

    void Bind() override;
    void Unbind() override;
    void OnRefresh() override;
    void OnShow() override;

    // The actions of the main tab's buttons.
    void AddResource(ResourceType resource, std::string_view typed);
    // "id,level" with the level counted from 1; the notice tells what happened. True when an item was given.
    bool AddItem(std::string_view typed);
    void ToggleFlag(PlayerDataKey key);
    // Erases every saved thing through the save store, then quits: the next start finds empty storage.
    void WipeData();

    Engine::TextInput* Input(std::string_view path);

private:
    void RefreshFlags();
    void Notice(const std::string& text);

    Engine::Ref<Engine::Node> root;

    static inline Hooks hooks;
};

class UIDebugCtrl : public UIController<UIDebugView> {};

// Counts taps on its node (a Button there); the 8th of a burst opens the testers' screen. Nothing in a release
// build (the node is hidden there).
class UIDebugTapEntry : public Engine::Component {
public:
    static constexpr int TapsToOpen = 8;
    static constexpr double BurstGap = 1.0;

    void Tap();
    int Count() const { return count; }

    template <class V> void Fields(V&) {}

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnUpdate() override;

private:
    int count = 0;
    double lastTap = 0;
    Engine::Subscription tapSub;
};

std::span<const UIBoundTemplate> DebugTemplates();

} // namespace Game
