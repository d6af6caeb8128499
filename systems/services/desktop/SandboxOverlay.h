#pragma once
// The full-screen overlays of the desktop sandboxes (adverts, store): a canvas on the persistent scene, drawn
// and hit above every other canvas and camera, with a dark backdrop that takes every tap so that nothing
// reaches the game while it shows. Positions are screen pixels from the screen's centre.
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Label;
class Node;
} // namespace Engine

namespace Game {

class SandboxOverlay {
public:
    static constexpr std::string_view BackdropName = "Backdrop";

    // A new overlay root named name; its backdrop is the child BackdropName (a button: tapping it runs onTap).
    static Engine::Node* Create(std::string name, Engine::LifetimeToken owner, std::function<void()> onBackdropTap);
    static Engine::Label* AddLabel(Engine::Node* parent, std::string name, std::string_view text, Engine::Vec2 pos,
                                   Engine::Vec2 size, int fontSize);
    // A grey panel; a tap on it does nothing (it keeps the backdrop below from seeing it).
    static Engine::Node* AddPanel(Engine::Node* parent, std::string name, Engine::Vec2 pos, Engine::Vec2 size);
    // A button with its text; onTap runs while owner lives.
    static Engine::Button* AddButton(Engine::Node* parent, std::string name, std::string_view text, Engine::Vec2 pos,
                                     Engine::Vec2 size, Engine::LifetimeToken owner, std::function<void()> onTap);
};

} // namespace Game
