/*
 * Builds the sandboxes' overlays from scene nodes. Create makes the root canvas with its backdrop,
 * and the Add methods hang labels, panels and buttons below a given parent, each taking over that
 * parent's layer. Nothing is remembered here: the caller keeps the root node and destroys it to
 * close the overlay.
 */
#include "systems/services/desktop/SandboxOverlay.h"

#include "engine/app/Context.h"
#include "engine/base/Signal.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <utility>

namespace Game {

namespace {

// Keeps a button's tap connection for as long as the button's node lives.
class TapRelay : public Engine::Component {
public:
    Engine::Subscription subscription;
};

constexpr int OverlaySortOrder = 30000;

// Both anchors sit at the parent's centre, so the size offset is the full size and pos counts from
// that centre. For a child of the root this is the centre of the screen; for a button's text it is
// the centre of the button.
Engine::UiRect* CentredRect(Engine::Node* node, Engine::Vec2 pos, Engine::Vec2 size) {
    auto* rect = node->Add<Engine::UiRect>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeOffset(size);
    rect->SetAnchorPos(pos);
    return rect;
}

void Connect(Engine::Button* button, Engine::LifetimeToken owner, std::function<void()> onTap) {
    // A button without a handler gets no connection but still exists, so a backdrop given nullptr
    // goes on taking taps.
    if (!onTap) return;
    auto* relay = button->GetNode()->Add<TapRelay>();
    // The connection ends with whichever goes first, the owner or the button's node, which holds
    // the relay.
    relay->subscription = button->onTap.Connect(std::move(owner), std::move(onTap));
}

} // namespace

Engine::Node* SandboxOverlay::Create(std::string name, Engine::LifetimeToken owner,
                                     std::function<void()> onBackdropTap) {
    Engine::Node* root = Engine::Ctx().scenes->Persistent()->CreateNode(std::move(name));
    // Drawn by the interface's camera, the last one: on the default layer the world camera would draw it and
    // every screen would cover it.
    const int uiLayer = Engine::Ctx().render ? Engine::Ctx().render->FindRenderLayer("UI") : -1;
    // A negative index means there is no renderer or no such layer; the root then keeps the layer
    // it was created with.
    if (uiLayer >= 0) root->SetLayer(uiLayer);
    // Anchors from corner to corner stretch the root over the whole area, whatever the resolution.
    root->Add<Engine::UiRect>()->SetAnchors({0, 0}, {1, 1});
    auto* canvas = root->Add<Engine::Canvas>();
    const int overlayLayer = Engine::Ctx().render ? Engine::Ctx().render->FindSortLayer("Overlay") : 0;
    // Falls back to sort layer 0 when the named one is not found; the high sort order applies in
    // either case.
    canvas->SetSortLayer(overlayLayer > 0 ? overlayLayer : 0);
    canvas->SetSortOrder(OverlaySortOrder);
    root->Add<Engine::CanvasInput>();

    Engine::Node* backdrop = root->CreateChild(std::string(BackdropName));
    // Must match the root, or another camera would draw the backdrop. The Add methods copy the
    // layer for the same reason.
    backdrop->SetLayer(root->Layer());
    backdrop->Add<Engine::UiRect>()->SetAnchors({0, 0}, {1, 1});
    // Not fully opaque: the game stays faintly visible behind the overlay.
    backdrop->Add<Engine::Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.88f});
    auto* button = backdrop->Add<Engine::Button>();
    Connect(button, std::move(owner), std::move(onBackdropTap));
    return root;
}

Engine::Label* SandboxOverlay::AddLabel(Engine::Node* parent, std::string name, std::string_view text, Engine::Vec2 pos,
                                        Engine::Vec2 size, int fontSize) {
    Engine::Node* node = parent->CreateChild(std::move(name));
    node->SetLayer(parent->Layer());
    CentredRect(node, pos, size);
    auto* label = node->Add<Engine::Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::Align::MiddleCenter);
    label->SetColor({1, 1, 1, 1});
    return label;
}

Engine::Node* SandboxOverlay::AddPanel(Engine::Node* parent, std::string name, Engine::Vec2 pos, Engine::Vec2 size) {
    Engine::Node* node = parent->CreateChild(std::move(name));
    node->SetLayer(parent->Layer());
    CentredRect(node, pos, size);
    node->Add<Engine::Image>()->SetColor({0.22f, 0.24f, 0.3f, 1});
    return node;
}

Engine::Button* SandboxOverlay::AddButton(Engine::Node* parent, std::string name, std::string_view text,
                                          Engine::Vec2 pos, Engine::Vec2 size, Engine::LifetimeToken owner,
                                          std::function<void()> onTap) {
    Engine::Node* node = parent->CreateChild(std::move(name));
    node->SetLayer(parent->Layer());
    CentredRect(node, pos, size);
    node->Add<Engine::Image>()->SetColor({0.2f, 0.55f, 0.9f, 1});
    auto* button = node->Add<Engine::Button>();
    Connect(button, std::move(owner), std::move(onTap));
    // A child of the button with the button's own size, so the text is centred on it and goes away
    // with it.
    AddLabel(node, "Text", text, {0, 0}, size, 32);
    return button;
}

} // namespace Game
