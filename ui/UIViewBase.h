#pragma once
// The behaviour on the root of every screen's template. The UI manager creates the view on the first open
// of its screen and keeps it, hidden, after each close; it calls, for one open, (first open only) Bind and
// OnCreate, then OnRefresh, RefreshTexts, OnShow and PlayOpenAnim; for one close PlayCloseAnim (unless the
// close is immediate), then OnHide.
//
// Screens follow one pattern: a binding base per screen derives from UIViewBase and holds the screen's
// elements, each found on first use at a fixed child path below the root (UIBindings.h) and cached; its
// Unbind clears the cache. The screen class derives from its binding base and adds the behaviour.
#include "engine/anim/Routine.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game {

class UIViewBase : public Engine::Component {
public:
    // The view's input receiver; set by the UI manager when it loads the view, null for layers 1 to 6.
    Engine::CanvasInput* GR() const { return gr.Get(); }
    void SetGR(Engine::CanvasInput* input) { gr = input; }

    // The canvas of the view's node, added on the first call when the template has none.
    virtual Engine::Canvas* GetCanvas();
    // Once, right after the view has been instantiated.
    virtual void Bind() = 0;
    // When the view's node is destroyed.
    virtual void Unbind() = 0;
    // Routines run with input blocked; the base versions end at once.
    virtual Engine::Routine PlayOpenAnim();
    virtual Engine::Routine PlayCloseAnim();
    // After each open.
    virtual void OnShow() {}
    // At each close, after the close animation.
    virtual void OnHide() {}
    // At each open before OnShow, and when every view is refreshed.
    virtual void OnRefresh() {}
    // Every frame while the screen is open.
    virtual void OnTick() {}

    // Once, after Bind, when the view has been created and its canvas set up.
    virtual void OnCreate() {}
    // Writes the view's fixed texts in the current language: at each open after OnRefresh, and after a
    // change of language.
    virtual void RefreshTexts() {}

protected:
    void OnDestroyed() override;

private:
    Engine::Ref<Engine::CanvasInput> gr;
    Engine::Ref<Engine::Canvas> canvas;
};

} // namespace Game
