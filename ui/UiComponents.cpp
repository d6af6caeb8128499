#include "ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/UIClearDataView.h"
#include "ui/UIController.h"
#include "ui/UIPopTextView.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

namespace Game {

void RegisterUiComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UIViewRoot>("UIViewRoot");
    registry.Register<ZEventListener>("ZEventListener");
    registry.Register<UIClearDataView>("UIClearDataView");
    UIControllers::Register<UIClearDataCtrl>(UIId::ClearData);
    registry.Register<UIPopTextView>("UIPopTextView");
    registry.Register<UIPopTextNode>("UIPopTextNode");
    UIControllers::Register<UIPopTextCtrl>(UIId::PopText);
}

} // namespace Game
