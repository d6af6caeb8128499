#pragma once
// A text field. A tap (or Focus()) starts editing: typed text and Backspace edit the text, Enter
// ends the edit on a single-line field (and breaks the line otherwise), Escape ends it too and is
// then not a back key (CanvasSystem::KeyboardCaptured), a press outside ends it. onEditEnd(text)
// fires when an edit ends; the typed text is kept. The label (its own node's, unless set) shows the
// text, or the placeholder faded when the text is empty.
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Fields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Label;

enum class InputContent : std::uint8_t { Standard, Integer, Decimal };

class TextInput : public PointerTarget {
public:
    TextInput() { SetUpdates(true); }

    Signal<const std::string&> onEditEnd;

    // Sets the text (filtered by the content type, cut to the limit); fires nothing.
    void SetText(std::string_view text);
    const std::string& Text() const { return text; }
    void SetPlaceholder(std::string_view p);
    const std::string& Placeholder() const { return placeholder; }
    // Maximum code points (0: no limit).
    void SetLimit(int n) { limit = n; }
    void SetContentType(InputContent c) { contentType = c; }
    void SetSingleLine(bool on) { singleLine = on; }
    void SetLabel(Label* label);

    void Focus();
    bool IsFocused() const { return focused; }
    // Ends the edit as Enter would (onEditEnd fires).
    void EndEdit();

    PointerMask Handles() const override { return PointerTap; }
    void OnTap(const PointerEvent& e) override;

    template <class V> void Fields(V& v) {
        v("text", text);
        v("placeholder", placeholder);
        v("limit", limit);
        v("contentType", contentType);
        v("singleLine", singleLine);
        v("label", label);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override { Show(); }
    void OnUpdate() override;
    void OnDisabled() override { EndEdit(); }

private:
    Label* TargetLabel() const;
    // Appends typed text, keeping only what the content type and limit allow.
    void Type(std::string_view typed);
    bool Accepts(char32_t cp, const std::string& current) const;
    void Show();

    std::string text;
    std::string placeholder;
    int limit = 0;
    InputContent contentType = InputContent::Standard;
    bool singleLine = true;
    NodePath label;
    bool focused = false;
    std::uint64_t focusFrame = 0;
};

} // namespace Engine
