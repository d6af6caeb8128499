/*
 * Routes key lookups, label writes and click sounds through three replaceable functions. SetText
 * hands the label to the applier if one is installed, and otherwise writes what Localise returns.
 */
#include "ui/UIText.h"

#include "engine/base/Fail.h"
#include "engine/canvas/Label.h"

namespace Game {

namespace {

// A static inside a function is built on first use, so a setter may run during start-up without
// depending on the order of globals.
UIText::Source& SourceSlot() {
    static UIText::Source source;
    return source;
}

UIText::Applier& ApplierSlot() {
    static UIText::Applier applier;
    return applier;
}

UISound::Player& ClickSlot() {
    static UISound::Player player;
    return player;
}

} // namespace

void UIText::SetSource(Source source) {
    SourceSlot() = std::move(source);
}

void UIText::SetApplier(Applier applier) {
    ApplierSlot() = std::move(applier);
}

const UIText::Source& UIText::GetSource() {
    return SourceSlot();
}

const UIText::Applier& UIText::GetApplier() {
    return ApplierSlot();
}

std::string UIText::Localise(std::string_view key) {
    if (key.empty()) return {};
    const Source& source = SourceSlot();
    if (!source) return std::string(key);
    std::string text;
    // The text starts empty, so a lookup that fails to assign it yields an empty string, not the
    // key.
    Engine::SafeCall("UIText.Localise", [&] { text = source(key); });
    return text;
}

void UIText::SetText(Engine::Label* label, std::string_view key, bool descFont) {
    if (!label) return;
    if (const Applier& applier = ApplierSlot()) {
        Engine::SafeCall("UIText.SetText", [&] { applier(*label, key, descFont); });
        // An installed applier replaces the default path entirely; Localise is not called here as
        // a fallback.
        return;
    }
    label->SetText(Localise(key));
}

void UISound::SetClickPlayer(Player player) {
    ClickSlot() = std::move(player);
}

const UISound::Player& UISound::GetClickPlayer() {
    return ClickSlot();
}

void UISound::PlayClick() {
    if (const Player& player = ClickSlot()) Engine::SafeCall("UISound.PlayClick", player);
}

} // namespace Game
