/*
 * Edits a string at its end only and shows it through a label. All added text, whether set, loaded
 * or typed, passes through Type, which filters and limits it. While focused, OnUpdate polls the
 * frame's input: first presses outside, then typed text, Backspace, and the keys that break the
 * line or end the edit. EndEdit is the single way out of focus and reports the final text.
 */
#include "engine/canvas/TextInput.h"

#include "engine/app/Context.h"
#include "engine/base/Utf8.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"

#include <algorithm>

namespace Engine {

namespace {

// Typed text and keys come from the input service; until it offers TextEntered() and KeyPressed(),
// they are read from its raw frame.
template <class I> std::string TypedText(I& input) {
    // Chosen at compile time; as the input type is a template parameter, the branch not taken need
    // not compile for it.
    if constexpr (requires { input.TextEntered(); }) {
        return std::string(input.TextEntered());
    } else {
        return input.Raw().text;
    }
}

template <class I> bool KeyDown(I& input, Key key) {
    if constexpr (requires { input.KeyPressed(key); }) {
        return input.KeyPressed(key);
    } else {
        const auto& down = input.Raw().keysDown;
        return std::find(down.begin(), down.end(), key) != down.end();
    }
}

} // namespace

// Judges one code point against the text so far. Control characters are dropped, and a line break
// passes only in a multi-line Standard field. As text only grows at the end, a minus fits only
// while it is empty. In a Decimal field "1.2.3" becomes "1.23", the second point being refused.
bool TextInput::Accepts(char32_t cp, const std::string& current) const {
    if (cp < 0x20 && cp != U'\n') return false;
    if (cp == U'\n') return !singleLine && contentType == InputContent::Standard;
    switch (contentType) {
    case InputContent::Standard:
        return true;
    case InputContent::Integer:
        return (cp >= U'0' && cp <= U'9') || (cp == U'-' && current.empty());
    case InputContent::Decimal:
        if (cp >= U'0' && cp <= U'9') return true;
        if (cp == U'-') return current.empty();
        if (cp == U'.') return current.find('.') == std::string::npos;
        return false;
    }
    return false;
}

void TextInput::Type(std::string_view typed) {
    std::size_t count = Utf8::Count(text);
    std::size_t pos = 0;
    while (pos < typed.size()) {
        char32_t cp = Utf8::Next(typed, pos);
        // The limit counts accepted code points, not bytes: with limit 3, an Integer field turns
        // "1a234" into "123".
        if (limit > 0 && count >= static_cast<std::size_t>(limit)) break;
        if (!Accepts(cp, text)) continue;
        Utf8::Append(text, cp);
        ++count;
    }
}

void TextInput::SetText(std::string_view value) {
    text.clear();
    Type(value);
    Show();
}

void TextInput::SetPlaceholder(std::string_view p) {
    placeholder = std::string(p);
    Show();
}

void TextInput::SetLabel(Label* l) {
    label = NodePath{};
    if (l) label.node = l->GetNode();
    Show();
}

void TextInput::OnFieldsLoaded() {
    // Moved out first because Type appends to the member it would otherwise be reading from.
    std::string loaded = std::move(text);
    text.clear();
    Type(loaded);
    Show();
}

// Falls back to this node's own label when none is set or the set node is gone. A set node without
// a Label gives null, and Show then does nothing.
Label* TextInput::TargetLabel() const {
    Node* n = label.node.Get();
    if (!n) n = GetNode();
    return n ? n->Get<Label>() : nullptr;
}

void TextInput::Show() {
    Label* l = TargetLabel();
    if (!l) return;
    l->SetRich(false);
    if (focused) {
        // The caret exists only in the label, never in the stored text.
        l->SetText(text + "|");
        l->SetTint(Color::White());
    } else if (text.empty()) {
        l->SetText(placeholder);
        l->SetTint({1, 1, 1, 0.5f});
    } else {
        l->SetText(text);
        l->SetTint(Color::White());
    }
}

void TextInput::Focus() {
    if (focused || !IsActiveAndEnabled()) return;
    focused = true;
    focusFrame = Ctx().clock->Frame();
    Ctx().canvases->SetFocus(this);
    Show();
}

// Does nothing when not focused, so OnDisabled can call it freely. The flag drops before Show,
// which would otherwise still draw the caret, and listeners run last, after focus is released.
void TextInput::EndEdit() {
    if (!focused) return;
    focused = false;
    Ctx().canvases->ClearFocus(this);
    Show();
    onEditEnd.Emit(text);
}

void TextInput::OnTap(const PointerEvent&) {
    Focus();
}

void TextInput::OnUpdate() {
    if (!focused) return;
    Input& input = *Ctx().input;
    // A press elsewhere ends the edit (not the one that focused the field).
    if (Ctx().clock->Frame() != focusFrame) {
        const UiRect* r = GetNode()->Get<UiRect>();
        for (const RawPointer& p : input.Raw().pointers) {
            if (p.kind != RawPointer::Kind::Down) continue;
            Vec2 local;
            if (!r || !r->ScreenToLocal(p.pos, local) || !r->LocalRect().Contains(local)) {
                EndEdit();
                return;
            }
        }
    }
    std::string typed = TypedText(input);
    std::size_t before = text.size();
    if (!typed.empty()) Type(typed);
    if (KeyDown(input, Key::Backspace) && !text.empty()) {
        std::size_t cut = text.size() - 1;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove a whole code point: for
        // "é", bytes C3 A9, it moves from A9 to C3 and erases both.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.erase(cut);
    }
    if (KeyDown(input, Key::Enter) && !singleLine) Type("\n");
    if (text.size() != before || !typed.empty()) Show();
    if (KeyDown(input, Key::Escape)) {
        // The Escape that ends the edit is not a back key, down to its release (the layout phase
        // lets go of it in the frame it goes up).
        Ctx().canvases->HoldEscape();
        EndEdit();
        return;
    }
    // Comes after typing, so onEditEnd includes text typed in the same frame as Enter.
    if (KeyDown(input, Key::Enter) && singleLine) EndEdit();
}

} // namespace Engine
