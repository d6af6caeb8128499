#pragma once
// The formula bubble: a speech bubble over a board item that must be fed before it works (a generator or a
// transforming item with a formula), one node per ingredient unit separated by plus signs, each node filled when
// the unit has been fed and greyed while it is missing. A tap on a node opens the ingredient's information.
//
//   auto* bubble = node->GetOrAdd<UIGameFormulaWidget>();   // node spawned from UI_GAME_FORMULA_WIDGET
//   bubble->Init();
//   bubble->Show(&need, &have, anchor, {top, bottom, left, right}, cellWidth);
//   bubble->PlayPopIn();
//
// Show's points are in the coordinates of the widget's parent: the anchor is the item's centre, the bounds are
// the board's extent; the bubble sits above the item when it fits below the top bound, else below, and is kept
// inside the left and right bounds (drawn smaller when it is wider than they are apart). Nodes and plus signs are made
// only when a longer formula needs more, and hidden, never destroyed.
#include "core/SpawnHelpers.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class Image;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UIGameFormulaNodeWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::Node* CompleteBgGo();
    Engine::Node* UncompleteBgGo();
    Engine::Image* EntityImg();
    Engine::Image* EntityDisableImg();

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Node> completeBgGo, uncompleteBgGo;
    Engine::Ref<Engine::Image> entityImg, entityDisableImg;
};

class UIGameFormulaNodeWidget : public UIGameFormulaNodeWidgetBase {
public:
    // The ingredient's picture on both images (fitted into the template's box); fed: the filled background and
    // picture, else the greyed ones.
    void SetUnit(int sprite, bool fed);
    // The item a tap opens the information of.
    void SetItem(int id, int level);
    // Binds the elements and makes the node a tap target; once per node.
    void Init();

    bool IsFed() const { return fed; }
    int ItemId() const { return itemId; }
    int ItemLevel() const { return itemLevel; }

private:
    bool fed = false;
    int itemId = 0;
    int itemLevel = 0;
    Engine::Vec2 imageBox, disableBox;
    Engine::Subscription tapSub;
};

class UIGameFormulaWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::UiRect* BubbleRect();
    Engine::UiRect* BubbleContentRect();
    Engine::Node* ArrowDownGo();
    Engine::Node* ArrowUpGo();

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> rect, bubbleRect, bubbleContentRect;
    Engine::Ref<Engine::Node> arrowDownGo, arrowUpGo;
};

class UIGameFormulaWidget : public UIGameFormulaWidgetBase {
public:
    // Added to the content: top and bottom to its height, left and right to its width.
    static constexpr float MarginTop = 20;
    static constexpr float MarginBottom = 20;
    static constexpr float MarginLeft = 25;
    static constexpr float MarginRight = 25;
    // Between a node and a plus sign.
    static constexpr float PlusGap = 5;
    // Between the bubble and the item's cell edge.
    static constexpr float GapAbove = 7;
    static constexpr float GapBelow = 10;
    static constexpr float PopInScale = 0.4f;
    static constexpr float PopInSeconds = 0.3f;
    static constexpr float PopInOvershoot = 1.05f;

    // Limits in the parent's coordinates; bottom is not used (a bubble below the item may reach past the board).
    struct Bounds {
        float top = 0;
        float bottom = 0;
        float left = 0;
        float right = 0;
    };

    // Where everything goes for a formula of `units` ingredient units (0 or less: an empty bubble).
    struct Layout {
        int nodes = 0;
        int pluses = 0;
        float contentWidth = 0;
        Engine::Vec2 bubbleSize;
        // The bubble's scale: below 1 when it is wider than the bounds, so that it fits between them.
        float scale = 1;
        bool above = true;
        // The bubble's position in the widget, and the widget's in its parent.
        Engine::Vec2 bubblePos;
        Engine::Vec2 widgetPos;
        // The x of node k and of plus sign j in the content (y is 0).
        std::vector<float> nodeX, plusX;
    };
    static Layout ComputeLayout(int units, Engine::Vec2 nodeSize, float plusWidth, Engine::Vec2 anchor,
                                const Bounds& bounds, float cellSize);

    // Binds the elements and reads the node and plus-sign templates and their sizes. False when the bubble's
    // elements are missing.
    bool Init();
    // Fills and places the bubble; nothing when either list is null (the bubble keeps what it showed).
    void Show(const FormulaNeedList* formula, const FormulaList* held, Engine::Vec2 anchor, const Bounds& bounds,
              float cellSize);
    // From 0.4 to full size in 0.3 s, overshooting a little.
    void PlayPopIn();
    // Ends the running pop-in at full size.
    void StopPopIn();

    // --- what tests and the board screen read ---

    const Layout& LastLayout() const { return layout; }
    // The nodes made so far (shown or not).
    const std::vector<Engine::Ref<UIGameFormulaNodeWidget>>& Nodes() const { return nodes; }
    const std::vector<Engine::Ref<Engine::UiRect>>& Pluses() const { return pluses; }
    bool PopInRunning() const { return popIn.IsActive(); }

protected:
    void OnDestroyed() override;

private:
    struct HeldUnit {
        int id = 0;
        int level = 0;
        int count = 0;
        void Dispose() { id = level = count = 0; }
    };
    void ReturnHeld();
    UIGameFormulaNodeWidget* NodeAt(std::size_t index);
    Engine::UiRect* PlusAt(std::size_t index);

    Engine::Ref<Engine::Node> nodeTemplate;
    Engine::Ref<Engine::Node> plusTemplate;
    Engine::Vec2 nodeSize;
    float plusWidth = 0;
    std::vector<Engine::Ref<UIGameFormulaNodeWidget>> nodes;
    std::vector<Engine::Ref<Engine::UiRect>> pluses;
    std::vector<HeldUnit*> held;
    Layout layout;
    Engine::Tween popIn;
};

} // namespace Game
