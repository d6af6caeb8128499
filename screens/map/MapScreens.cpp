/*
 * Fills the given component registry with the map screens' views, keyed by strings, and
 * UIControllers with their controllers, keyed by UIId. Screens are either paired here, view then
 * controller, or handed over in groups by functions that receive the same registry.
 */
#include "screens/map/MapScreens.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/map/BuildingScreens.h"
#include "screens/map/LanguageScreens.h"
#include "screens/map/ProgressScreens.h"
#include "screens/map/UIBackgroudView.h"
#include "screens/map/UIExitView.h"
#include "screens/map/UIGameLoadingView.h"
#include "screens/map/UIMainView.h"
#include "screens/map/UIPlayIntroView.h"
#include "screens/map/UIPrivacyPolocyView.h"
#include "screens/map/UISeriesView.h"
#include "screens/map/UISettingView.h"

namespace Game {

void RegisterMapScreens(Engine::ComponentRegistry& registry) {
    // The string and the UIId are separate keys: this view is registered as "UIBackgroudView"
    // while its controller goes under GameBackground.
    registry.Register<UIBackgroudView>("UIBackgroudView");
    UIControllers::Register<UIBackgroundController>(UIId::GameBackground);
    registry.Register<UIExitView>("UIExitView");
    UIControllers::Register<UIExitController>(UIId::Exit);
    registry.Register<UIGameLoadingView>("UIGameLoadingView");
    UIControllers::Register<UIGameLoadingViewCtrl>(UIId::GameLoading);
    registry.Register<UIMainView>("UIMainView");
    UIControllers::Register<UIMainController>(UIId::Main);
    registry.Register<UIPlayIntroView>("UIPlayIntroView");
    UIControllers::Register<UIPlayIntroController>(UIId::PlayIntro);
    registry.Register<UISettingView>("UISettingView");
    UIControllers::Register<UISettingController>(UIId::Setting);
    registry.Register<UIPrivacyPolocyView>("UIPrivacyPolocyView");
    UIControllers::Register<UIPrivacyPolocyController>(UIId::PrivacyPolocy);
    // A screen added to one of these groups needs no line here.
    RegisterBuildingScreens(registry);
    RegisterProgressScreens(registry);
    RegisterLanguageScreens(registry);
    RegisterCollectionScreens(registry);
}

} // namespace Game
