/*
 * Keeps the controller factories by screen and builds a controller from them, falling back to a
 * plain one so that Make does not return null.
 */
#include "ui/UIController.h"

#include "core/Log.h"
#include "engine/base/Fail.h"

#include <map>

namespace Game {

namespace {

// A local static is built on first use, so registering works even during static initialisation.
std::map<UIId, UIControllers::Factory>& Factories() {
    static std::map<UIId, UIControllers::Factory> factories;
    return factories;
}

} // namespace

void UIControllerBase::LogWrongView(UIViewBase* view) {
    Log::Error("UIController.SetView failed, {0} is not the view class of this controller", view->Describe());
}

void UIControllers::Register(UIId uiid, Factory factory) {
    if (factory)
        Factories()[uiid] = std::move(factory);
    else
        Factories().erase(uiid);
}

bool UIControllers::Has(UIId uiid) {
    return Factories().contains(uiid);
}

std::unique_ptr<UIControllerBase> UIControllers::Make(UIId uiid) {
    auto it = Factories().find(uiid);
    if (it != Factories().end()) {
        std::unique_ptr<UIControllerBase> made;
        // The result stays null when the factory returns nothing; that is logged and the plain
        // controller below is used.
        Engine::SafeCall("UIControllers.Make", [&] { made = it->second(); });
        if (made) return made;
        Log::Error("UIControllers.Make failed, the factory of uiid {0} made no controller", EnumName(uiid));
    }
    return std::make_unique<UIController<UIViewBase>>();
}

} // namespace Game
