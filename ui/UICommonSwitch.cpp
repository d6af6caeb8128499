/*
 * Shows a two-state switch by swapping two sets of elements and mirroring a knob, and builds the
 * variant that has a description label. The described switch spawns a plain one into its holder
 * during Init, then forwards state and text to it. Until that Init has succeeded, SetOn has
 * nothing to act on and the value is not remembered.
 */
#include "ui/UICommonSwitch.h"

#include "engine/app/Context.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/UIText.h"

#include <array>

namespace Game {

namespace {

constexpr std::array kSwitchBindings = {
    UIBinding{CommonSwitchPaths::On, ""},           UIBinding{CommonSwitchPaths::Off, ""},
    UIBinding{CommonSwitchPaths::OnText, "Label"},  UIBinding{CommonSwitchPaths::OffText, "Label"},
    UIBinding{CommonSwitchPaths::Knob, ""},
};

constexpr std::array kSwitchWithDescBindings = {
    UIBinding{CommonSwitchWithDescPaths::Desc, "Label"},
    UIBinding{CommonSwitchWithDescPaths::SwitchPos, ""},
};

const std::array kTemplates = {
    UIBoundTemplate{UICommonSwitch::Template, kSwitchBindings},
    UIBoundTemplate{UICommonSwitchWithDesc::Template, kSwitchWithDescBindings},
};

} // namespace

// The span points into an array with static storage, so callers may keep it.
std::span<const UIBoundTemplate> CommonSwitchTemplates() {
    return kTemplates;
}

// --- the switch ---

Engine::Node* UICommonSwitch::OnLook() {
    if (!onLook) onLook = UIBindings::Find(GetNode(), CommonSwitchPaths::On);
    return onLook.Get();
}
Engine::Node* UICommonSwitch::OffLook() {
    if (!offLook) offLook = UIBindings::Find(GetNode(), CommonSwitchPaths::Off);
    return offLook.Get();
}
Engine::Label* UICommonSwitch::OnTxt() {
    return UIBindings::Element(GetNode(), onTxt, CommonSwitchPaths::OnText);
}
Engine::Label* UICommonSwitch::OffTxt() {
    return UIBindings::Element(GetNode(), offTxt, CommonSwitchPaths::OffText);
}
Engine::UiRect* UICommonSwitch::Knob() {
    return UIBindings::Element(GetNode(), knob, CommonSwitchPaths::Knob);
}

void UICommonSwitch::Init() {
    if (initialised) return;
    initialised = true;
    // The design place has to be read before anything moves the knob. A second read while the
    // switch is on would record the mirrored place and swap the two sides.
    if (Engine::UiRect* rect = Knob()) knobDesign = rect->AnchorPos();
}

void UICommonSwitch::SetOn(bool value) {
    Init();
    on = value;
    UIBindings::SetShown(OnLook(), on);
    UIBindings::SetShown(OnTxt(), on);
    UIBindings::SetShown(OffLook(), !on);
    UIBindings::SetShown(OffTxt(), !on);
    // Only x changes sign: a knob designed at (-30, 4) goes to (30, 4) for on and back to (-30, 4)
    // for off.
    if (Engine::UiRect* rect = Knob()) rect->SetAnchorPos(on ? Engine::Vec2{-knobDesign.x, knobDesign.y} : knobDesign);
}

void UICommonSwitch::LocaliseSwitch() {
    UIText::SetText(OnTxt(), OnKey);
    UIText::SetText(OffTxt(), OffKey);
}

// --- the switch with its description ---

Engine::Label* UICommonSwitchWithDesc::DescTxt() {
    return UIBindings::Element(GetNode(), desc, CommonSwitchWithDescPaths::Desc);
}

void UICommonSwitchWithDesc::Init(std::string key) {
    descKey = std::move(key);
    // A repeated call replaces only the key. The label keeps its old text until LocaliseSwitch
    // runs.
    if (toggle) return;
    Engine::Node* holder = UIBindings::Find(GetNode(), CommonSwitchWithDescPaths::SwitchPos);
    if (!holder) return;
    Engine::Node* made = Engine::Ctx().templates->Spawn(UICommonSwitch::Template, holder);
    // The spawned nodes take the holder's layer, children included.
    made->SetLayerRecursive(holder->Layer());
    toggle = made->GetOrAdd<UICommonSwitch>();
    toggle->Init();
    if (Engine::UiRect* rect = made->Get<Engine::UiRect>()) rect->SetAnchorPos({0, 0});
}

void UICommonSwitchWithDesc::LocaliseSwitch() {
    if (UICommonSwitch* s = toggle.Get()) s->LocaliseSwitch();
    UIText::SetText(DescTxt(), descKey);
}

void UICommonSwitchWithDesc::SetOn(bool value) {
    if (UICommonSwitch* s = toggle.Get()) s->SetOn(value);
}

} // namespace Game
