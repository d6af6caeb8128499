#pragma once
// The controller of a screen: a plain object the UI manager creates once per registered screen and keeps
// for the whole game. The manager calls OnOpen(args) and OnOpened when the screen opens, OnClosed when it
// has closed (after the view's OnHide), and OnBack when the back key would close it.
//
// Each screen's controller is a UIController<TView> for its view class, usually with overrides of these.
// The screens' libraries register a factory for their screen (UIControllers::Register) before the UI
// manager is first used; a screen without one gets a UIController<UIViewBase>.
#include "core/Variant.h"
#include "engine/scene/Ref.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

#include <functional>
#include <memory>

namespace Game {

class UIControllerBase {
public:
    virtual ~UIControllerBase() = default;

    // Set only by the UI manager: the screen is open; its open or close animation runs.
    bool isOpen = false;
    bool isBusy = false;

    virtual UIViewBase* GetView() const = 0;
    // False (logged, view unchanged) for a view of another class than the controller's.
    virtual bool SetView(UIViewBase* view) = 0;
    virtual void ClearView() = 0;

    // The arguments of the open request (possibly empty). Controllers pass them on to their view.
    virtual void OnOpen(const EventArgs& args) { (void)args; }
    // Right after OnOpen: controllers register their event handlers here.
    virtual void OnOpened() {}
    // At each close, after the view's OnHide: controllers unregister their handlers here.
    virtual void OnClosed() {}
    // True: the controller handled the back key and the screen stays open.
    virtual bool OnBack(UIId uiid) {
        (void)uiid;
        return false;
    }

protected:
    UIControllerBase() = default;
    UIControllerBase(const UIControllerBase&) = delete;
    UIControllerBase& operator=(const UIControllerBase&) = delete;
    static void LogWrongView(UIViewBase* view);
};

template <class TView> class UIController : public UIControllerBase {
public:
    TView* GetView() const override { return view.Get(); }
    bool SetView(UIViewBase* v) override {
        if (v == nullptr) {
            view.Reset();
            return true;
        }
        auto* typed = dynamic_cast<TView*>(v);
        if (!typed) {
            LogWrongView(v);
            return false;
        }
        view = typed;
        return true;
    }
    void ClearView() override { view.Reset(); }

protected:
    Engine::Ref<TView> view;
};

// Factories of the screens' controllers, by screen.
class UIControllers {
public:
    using Factory = std::function<std::unique_ptr<UIControllerBase>()>;
    // A later registration for the same screen replaces the earlier one; an empty factory removes it.
    static void Register(UIId uiid, Factory factory);
    template <class TController> static void Register(UIId uiid) {
        Register(uiid, [] { return std::make_unique<TController>(); });
    }
    // The screen's controller: from its factory, else a UIController<UIViewBase>.
    static std::unique_ptr<UIControllerBase> Make(UIId uiid);
    // A factory is registered for the screen (the screen has a controller of its own).
    static bool Has(UIId uiid);
};

} // namespace Game
