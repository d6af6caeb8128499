#pragma once
// An on/off switch, alone (UI_COMMON_SWITCH) or with a description label beside it
// (UI_COMMON_SWITCH_WITH_DESC); the settings screen shows three of them. The switch takes no input of its own:
// the owning screen reacts to taps on its own elements and calls SetOn with the new state.
//
//   auto* music = made->Get<UICommonSwitchWithDesc>();
//   music->Init("SettingMusicDesc");
//   music->LocaliseSwitch();
//   music->SetOn(!SoundMgr::Instance().IsMusicMuted());
//
// The knob's position in the template is its "off" place; "on" mirrors it across the switch's centre.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <span>
#include <string>
#include <string_view>

namespace Engine {
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct CommonSwitchPaths {
    static constexpr std::string_view On = "on_go";
    static constexpr std::string_view Off = "off_go";
    static constexpr std::string_view OnText = "on_tmpu";
    static constexpr std::string_view OffText = "off_tmpu";
    static constexpr std::string_view Knob = "slider_rect";
};

struct CommonSwitchWithDescPaths {
    static constexpr std::string_view Desc = "desc_tmpu";
    static constexpr std::string_view SwitchPos = "switch_pos_rect";
};

class UICommonSwitch : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_COMMON_SWITCH";
    static constexpr const char* OnKey = "CommonSwitchOn";
    static constexpr const char* OffKey = "CommonSwitchOff";

    // Binds and records the knob's design position (once; a later call keeps the first record).
    void Init();
    // The "on" look and label exactly when on, the "off" ones exactly when off; the knob at the mirror of its
    // design position when on, at the design position when off.
    void SetOn(bool on);
    bool IsOn() const { return on; }
    void LocaliseSwitch();
    Engine::Vec2 KnobDesignPosition() const { return knobDesign; }

    Engine::Node* OnLook();
    Engine::Node* OffLook();
    Engine::Label* OnTxt();
    Engine::Label* OffTxt();
    Engine::UiRect* Knob();

private:
    Engine::Ref<Engine::Node> onLook, offLook;
    Engine::Ref<Engine::Label> onTxt, offTxt;
    Engine::Ref<Engine::UiRect> knob;
    Engine::Vec2 knobDesign;
    bool initialised = false;
    bool on = false;
};

class UICommonSwitchWithDesc : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_COMMON_SWITCH_WITH_DESC";

    // Binds, keeps the description key and, on the first call, makes the switch in its holder.
    void Init(std::string descKey);
    void LocaliseSwitch();
    void SetOn(bool on);
    UICommonSwitch* Switch() const { return toggle.Get(); }
    const std::string& DescKey() const { return descKey; }
    Engine::Label* DescTxt();

private:
    Engine::Ref<UICommonSwitch> toggle;
    Engine::Ref<Engine::Label> desc;
    std::string descKey;
};

// The templates of the switches with the paths they bind.
std::span<const UIBoundTemplate> CommonSwitchTemplates();

} // namespace Game
