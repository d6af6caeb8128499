/*
 * Registers each view class under a string equal to its class name and its controller under a
 * UIId, and joins the views' template bindings into one list.
 */
#include "screens/map/LanguageScreens.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/map/UIGetCoinsView.h"
#include "screens/map/UILanguageView.h"
#include "screens/map/UIOfflineView.h"

namespace Game {

void RegisterLanguageScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UILanguageView>("UILanguageView");
    registry.Register<UILanguageNodeWidget>("UILanguageNodeWidget");
    UIControllers::Register<UILanguageController>(UIId::Language);
    registry.Register<UIOfflineView>("UIOfflineView");
    UIControllers::Register<UIOfflineController>(UIId::Offline);
    registry.Register<UIGetCoinsView>("UIGetCoinsView");
    UIControllers::Register<UIGetCoinsController>(UIId::GetCoins);
}

std::vector<UIBoundTemplate> LanguageScreenTemplates() {
    std::vector<UIBoundTemplate> all;
    // The braced list deduces a single element type, so each BoundTemplates() named here has to
    // return the same type.
    for (auto views : {UILanguageView::BoundTemplates(), UIOfflineView::BoundTemplates(),
                       UIGetCoinsView::BoundTemplates()})
        all.insert(all.end(), views.begin(), views.end());
    return all;
}

} // namespace Game
