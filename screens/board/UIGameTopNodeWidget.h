#pragma once
// The group of entry nodes near the start of the board screen's top strip (the building-upgrade hint and the item
// cache). It knows its nodes by kind, shows and hides each with a springy horizontal scale, places the shown ones
// in a grid of two rows (cells of CellSize), and keeps its own width equal to the extent of its nodes, so a
// hidden node takes no room in the strip.
//
//   widget->AddNode(TopNodeKind::Upgrade, upgrade);   // registered nodes start shown
//   widget->Layout();
//   widget->SetNodeShown(TopNodeKind::Upgrade, false, true);
//   widget->Tick();                                    // every frame: the width follows the nodes
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {
class Node;
class UiRect;
} // namespace Engine

namespace Game {

// The kinds of node of the top-node widget.
enum class TopNodeKind : std::int32_t { Upgrade = 0, Cache = 1 };

// A node of the top-node widget.
class ITopNode {
public:
    virtual ~ITopNode() = default;
    // The node's own rectangle: the one the widget places and scales.
    virtual Engine::UiRect* GetRect() = 0;
    virtual void SetShown(bool shown, bool animate) = 0;
};

// The springy width change of the board screen's side widgets: to 1.118 and back to 1 when showing, to 1.118 and
// down to 0 when hiding. A sequence bound to the node; done runs at its end.
// The spring's overshoot of the full width and its two step lengths (seconds).
constexpr float SpringPeak = 1.118f;
constexpr float SpringLong = 0.3f;
constexpr float SpringShort = 0.166f;
Engine::Tween SpringWidth(Engine::Node* node, bool show, std::function<void()> done);

class UIGameTopNodeWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();

private:
    Engine::Ref<Engine::UiRect> rect;
};

class UIGameTopNodeWidget : public UIGameTopNodeWidgetBase {
public:
    static constexpr float CellSize = 114.0f;

    // Appends the node, counted as shown. A kind is registered once; a second node of a kind is refused.
    void AddNode(TopNodeKind kind, ITopNode* node);
    // Nothing when the kind is already in that state or has no node. Without animation the scale changes at once
    // and the nodes are placed again; with it, the nodes move to their new cells when the change has played.
    void SetNodeShown(TopNodeKind kind, bool show, bool animate);
    bool IsNodeShown(TopNodeKind kind) const;
    bool IsNodeAnimating(TopNodeKind kind) const;
    // The n-th shown node goes to (CellSize * (n / 2), CellSize * (n % 2)); hidden nodes stay where they are.
    void Layout();
    // The width becomes the extent of all nodes: from the least x to the greatest x + width * horizontal scale.
    void Tick();

private:
    struct Entry {
        TopNodeKind kind;
        Engine::Ref<Engine::UiRect> rect;
        bool shown = true;
        Engine::Tween sequence;
    };
    Entry* Find(TopNodeKind kind);
    const Entry* Find(TopNodeKind kind) const;

    std::vector<Entry> nodes;
};

} // namespace Game
