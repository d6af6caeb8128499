#pragma once
// A headless app with the test item table, the interface and the three got-prop, got-item and prop-change
// overlays open over nothing, and a stand-in resource bar: an inactive node carrying the bar's component, whose
// counters are plain rects near the top right of the screen and whose calls are recorded, so that the tests
// never depend on what the real bar does.
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "screens/board/ShowGetScreens.h"
#include "screens/board/UIShowGetEntityView.h"
#include "screens/board/UIShowGetPropView.h"
#include "screens/board/UIShowPropChangeView.h"
#include "tests/board/ComponentFixture.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing {

class ShowGetFixture : public ComponentFixture {
protected:
    struct Animated {
        PropType type;
        int amount;
    };

    ShowGetFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterShowGetScreens(*ctx.components);
        };
    }

    void SetUp() override {
        ComponentFixture::SetUp();
        Ctx().templates->Spawn("UI_CANVAS", scene->Root());
        UIMgr::Instance().Reset();
        StepFrames(2);
        for (UIId id : {UIId::ShowGetProp, UIId::ShowGetEntity, UIId::ShowPropChange})
            ASSERT_TRUE(UIMgr::Instance().Open(id)) << Logs().Dump();
        StepFrames(2);

        // The bar: its component over the overlay (never initialised, it never runs), with its counters' change
        // anchors at the paths a top bar has them; the fly targets are those anchors.
        Engine::Node* overlay = PropView()->GetNode();
        const auto stretched = [](Engine::Node* parent, const char* name) {
            Engine::Node* node = parent->CreateChild(name);
            auto* rect = node->Add<Engine::UiRect>();
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeOffset({0, 0});
            return node;
        };
        Engine::Node* barNode = stretched(overlay, "bar");
        bar = barNode->Add<UITopWidget>();
        const auto counter = [&](const char* block, const char* name, Engine::Vec2 at) {
            Engine::Node* node = stretched(barNode, block)->CreateChild(name);
            auto* rect = node->Add<Engine::UiRect>();
            rect->SetSizeOffset({60, 60});
            rect->SetAnchorPos(at);
            return rect;
        };
        targets[PropType::Money] = counter("ui_top_money_rect", "money_show_change_rect", {150, 580});
        targets[PropType::Diamond] = counter("ui_top_diamond_rect", "diamond_show_change_rect", {290, 580});
        targets[PropType::Energy] = counter("ui_top_energy_rect", "energy_show_change_rect", {10, 580});
        targets[PropType::Exp] = counter("ui_top_exp_rect", "exp_rect", {-280, 580});
        UIShowGetPropView::BarCalls calls;
        calls.flyTarget = [this](UITopWidget& widget, PropType type) -> Engine::UiRect* {
            if (&widget != bar) return nullptr;
            const auto it = targets.find(type);
            return it == targets.end() ? nullptr : it->second;
        };
        calls.animateTo = [this](UITopWidget&, PropType type, int amount) { animated.push_back({type, amount}); };
        calls.punch = [this](UITopWidget&, PropType type) { punched.push_back(type); };
        UIShowGetPropView::SetBarCalls(calls);

        ZEventSystem::Regist(ZEventType::OnAddProp, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 added.push_back({ArgAt<PropType>(args, 0), ArgAt<int>(args, 1)});
                             }));
        ZEventSystem::Regist(ZEventType::OnRefreshCacheList, this,
                             ZeventHandler::For(this, [this](const EventArgs&) { ++cacheRefreshes; }));
    }

    void TearDown() override {
        UIShowGetPropView::SetBarCalls({});
        GameUtil::SetHooks({});
        ComponentFixture::TearDown();
    }

    UIShowGetPropView* PropView() { return UIMgr::Instance().GetView<UIShowGetPropView>(UIId::ShowGetProp); }
    UIShowGetEntityView* EntityView() { return UIMgr::Instance().GetView<UIShowGetEntityView>(UIId::ShowGetEntity); }
    UIShowPropChangeView* ChangeView() { return UIMgr::Instance().GetView<UIShowPropChangeView>(UIId::ShowPropChange); }

    // The hooks the app installs, and a top bar in front for the utilities.
    void InstallHooks() {
        GameUtil::Hooks hooks;
        hooks.presentGetProp = [](const ShowGetPropParam& param) { return PresentGetProp(param); };
        hooks.presentPropChange = [](Engine::Vec2 at, ResourceType resource, int amount) {
            PresentPropChange(at, resource, amount);
        };
        hooks.topWidgetOf = [this](UIId) { return bar; };
        GameUtil::SetHooks(hooks);
    }

    ShowGetPropParam Gift(PropType type, int amount, bool shown, Engine::Vec2 screen = {360, 500}) {
        ShowGetPropParam param;
        param.resource = type;
        param.amount = amount;
        param.reason = PropChangeReason::CompleteOrder;
        param.screenPos = screen;
        param.topWidget = bar;
        param.shown = shown;
        return param;
    }

    UITopWidget* bar = nullptr;
    std::map<PropType, Engine::UiRect*> targets;
    std::vector<Animated> animated;
    std::vector<PropType> punched;
    std::vector<Animated> added;
    int cacheRefreshes = 0;
};

} // namespace Game::Testing
