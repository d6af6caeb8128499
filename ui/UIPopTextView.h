#pragma once
// The transparent overlay that pops short messages where the player touched: a line of text jumps up out of
// the point, settles, stays a moment and fades out (1.8 s in all). Any code asks for one by dispatching
// OnPopText with a PopParam (GameUtil.h). The scene switcher opens the overlay with the game scene and keeps
// it open; while it is closed the events are not shown.
//
// Each message uses a node of its own (UI_POP_TEXT_NODE); nodes are created on demand under the view's rect
// and reused in the order they were returned.
#include "core/Variant.h"
#include "engine/base/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <deque>
#include <string>
#include <string_view>

namespace Engine {
class FadeGroup;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

struct PopParam;

// The text of format with {0}, {1}... filled from args (strings, numbers, enumerations as their number).
// A format that does not fit its arguments is logged and given unformatted.
std::string FormatTextArgs(const std::string& format, const EventArgs& args);

class UIPopTextNode : public Engine::Component {
public:
    static constexpr const char* TemplateName = "UI_POP_TEXT_NODE";
    static constexpr float TallHeight = 2000;

    // Binds the rect, the label and the fade group (added when missing); a width of 0 or less is the node's
    // own rect width. The node's size becomes (width, 2000) until a text is set.
    void Init(float width);
    // The label shows the text; the node's height becomes the text's height at the node's width.
    void SetText(std::string_view text);

    Engine::UiRect* Rect() const { return rect.Get(); }
    Engine::Label* Text() const { return label.Get(); }
    Engine::FadeGroup* Group() const { return group.Get(); }
    float Width() const { return width; }

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Label> label;
    Engine::Ref<Engine::FadeGroup> group;
    float width = 0;
};

class UIPopTextView : public UIViewBase {
public:
    static constexpr float NodeWidth = 600;
    static constexpr float Rise = 20;
    static constexpr float PopSeconds = 0.3f;
    static constexpr float RiseSeconds = 0.15f;
    static constexpr float FadeAt = 1.3f;
    static constexpr float FadeSeconds = 0.5f;

    void Bind() override;
    void Unbind() override;

    void PopText(const PopParam& param);

    // Nodes waiting to be reused, oldest first.
    int IdleCount() const { return static_cast<int>(idle.size()); }
    const std::deque<Engine::Ref<UIPopTextNode>>& Idle() const { return idle; }
    Engine::UiRect* Rect() const { return rect.Get(); }

private:
    UIPopTextNode* TakeNode();
    void ReturnNode(UIPopTextNode* node);

    Engine::Ref<Engine::UiRect> rect;
    std::deque<Engine::Ref<UIPopTextNode>> idle;
};

class UIPopTextCtrl : public UIController<UIPopTextView> {
public:
    void OnOpened() override;
    void OnClosed() override;
    // Ends with the controller, so that a manager rebuilt while the screen is open leaves no handler behind.
    const Engine::Lifetime& Life() const { return life; }

private:
    void OnPopText(const EventArgs& args);

    Engine::Lifetime life;
};

} // namespace Game
