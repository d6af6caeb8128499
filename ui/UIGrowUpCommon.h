#pragma once
// Small pieces that the privilege screen and the three growth screens share: their source, the board's touch
// lock, the close parts of a panel (a backdrop that closes quietly, buttons that close with the click sound) and
// pictures shown at their native size.
#include "engine/base/Lifetime.h"
#include "engine/base/Signal.h"
#include "engine/base/Math.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class IGrowUpSource;
class IPrivilege;

class GrowUpScreens {
public:
    // The installed source, or null (logged once per call site's caller).
    static IGrowUpSource* Source();
    // One more (true) or one fewer (false) lock of the board's touch input; nothing without a source.
    static void LockBoardTouch(bool lock);
    // The backdrop (through its ZEventListener) runs close; each button plays the click sound, then runs close.
    static void BindClose(Engine::Node* backdrop, std::initializer_list<Engine::Button*> buttons,
                          Engine::LifetimeToken token, std::vector<Engine::Subscription>& subs,
                          const std::function<void()>& close);
    // The sprite at its native size times scale, the longer side then kept within [minSide, maxSide] (0: no
    // bound), so small resource icons stay readable and large item pictures fit their card; -1 hides the picture.
    static void ShowSprite(Engine::Image* image, int sprite, float scale, float minSide = 0, float maxSide = 0);
    // The sprite of a privilege's icon (its SpriteName through the resource manager); -1 without one.
    static int PrivilegeSprite(const IPrivilege* privilege);
    // The node's UiRect, or null.
    static Engine::UiRect* RectOf(Engine::Node* node);
    // A text laid into a scroll view's content: the content as wide as the view and as tall as the text (at
    // least the view), at the top; vertical scrolling only when the text is taller than the view.
    static void LayTextIntoScroll(Engine::ScrollView* scroll, Engine::Label* label);

    GrowUpScreens() = delete;
};

} // namespace Game
