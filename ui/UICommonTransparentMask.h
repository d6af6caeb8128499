#pragma once
// A dark mask of four bands around a rectangular hole (UI_COMMON_TRANSPARENT_MASK): the band above the hole,
// the one below (both as wide as the hole) and the two beside it (full height). The guide screen's veil is one.
//
//   mask->Init(viewRect);                      // the mask covers that rectangle
//   mask->SetHole({0, 120}, {200, 200});       // centre and size, (0, 0) the mask's centre
//   mask->SetAlpha(0.8f);
//
// The bands' anchors and pivots come from the template: the top band hangs from the top edge, the bottom one
// stands on the bottom edge, the side bands stand on their edges. A hole that reaches past an edge leaves no
// band on that side, and the bands never reach past the mask.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <span>
#include <string_view>

namespace Engine {
class FadeGroup;
class UiRect;
} // namespace Engine

namespace Game {

struct TransparentMaskPaths {
    static constexpr std::string_view Hole = "center_rect";
    static constexpr std::string_view Top = "top_rect";
    static constexpr std::string_view Bottom = "bottom_rect";
    static constexpr std::string_view Left = "left_rect";
    static constexpr std::string_view Right = "right_rect";
};

class UICommonTransparentMask : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_COMMON_TRANSPARENT_MASK";

    static std::span<const UIBoundTemplate> BoundTemplates();

    // Binds; the mask takes the reference rectangle's size, at (0, 0) of its parent; the fade group of the mask's
    // node is kept.
    void Init(const Engine::UiRect* reference);
    // The hole at centre (x, y) of size (w, h), in the mask's coordinates with (0, 0) at its centre.
    void SetHole(Engine::Vec2 center, Engine::Vec2 size);
    // The alpha of the mask's fade group; nothing without one.
    void SetAlpha(float alpha);
    float Alpha() const;
    Engine::Vec2 Size() const { return {width, height}; }

    Engine::UiRect* Hole();
    Engine::UiRect* Top();
    Engine::UiRect* Bottom();
    Engine::UiRect* Left();
    Engine::UiRect* Right();

private:
    Engine::Ref<Engine::UiRect> hole, top, bottom, left, right;
    Engine::Ref<Engine::FadeGroup> group;
    float width = 0;
    float height = 0;
};

} // namespace Game
