#pragma once
// The board screen over a small board of the test items, the town map and its screens, with stand-ins for the
// screens that the guide steps open or point into and that this build does not make: the guide screen itself
// (it keeps every GuideParam it was opened with and closes when the test says so), the item information screen
// (a canvas with its close button) and the energy pop-up (a canvas).
#include "core/CoreComponents.h"
#include "core/config/MergeProtoUtils.h"
#include "engine/anim/Routine.h"
#include "engine/anim/RoutineHost.h"
#include "engine/app/EngineComponents.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "guide/GuideMgr.h"
#include "map/MergeMapMgr.h"
#include "map/MergeMapObjects.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/ShowGetScreens.h"
#include "screens/board/UIGameOrderStrip.h"
#include "screens/board/UIGameShowTxtView.h"
#include "screens/board/UIGameView.h"
#include "screens/map/MapScreens.h"
#include "screens/map/UIMainView.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UIGuideParam.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Game::Testing {

// A screen that only has to exist: a canvas and this view.
class GuideStandInView : public UIViewBase {
public:
    void Bind() override {}
    void Unbind() override {}
    template <class V> void Fields(V&) {}
};

// The guide screen's stand-in: every open's GuideParam, in order.
class GuideStandInCtrl : public UIController<GuideStandInView> {
public:
    static inline std::vector<GuideParam> opened;
    void OnOpen(const EventArgs& args) override {
        const GuideParam* param = args.empty() ? nullptr : args[0].TryGet<GuideParam>();
        opened.push_back(param ? *param : GuideParam{});
    }
};

class GuideScreenStepsFixture : public ConfirmFixture {
protected:
    GuideScreenStepsFixture() {
        assets = Engine::Testing::MakeLinkedAssets("merge-guide-steps");
        const auto standIn = [this](const std::string& name, const std::string& children) {
            Engine::Testing::OwnFile(assets / "templates" / (name + ".json"))
                << R"({"name": ")" << name
                << R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
                      "components": [{"type": "Canvas"}, {"type": "GuideStandInView"}], "children": [)"
                << children << "]}";
        };
        standIn("UI_GUIDE", "");
        standIn("UI_POP_ENERGY", "");
        standIn("UI_ENTITY_INFO", R"({"name": "main_rect", "children": [{"name": "tittle", "children": [
                   {"name": "close_btn", "rect": {"sizeOffset": [60, 60]},
                    "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
        Engine::Testing::EngineFixture::config.assetsDir = assets.string();
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterCoreComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterConfirmScreens(*ctx.components);
            RegisterGameShowTxtComponents(*ctx.components);
            RegisterBoardScreen(*ctx.components);
            RegisterShowGetScreens(*ctx.components);
            RegisterMapComponents(*ctx.components);
            RegisterMapScreens(*ctx.components);
            ctx.components->Register<GuideStandInView>("GuideStandInView");
        };
    }
    ~GuideScreenStepsFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    void SetUp() override {
        ConfirmFixture::SetUp();
        UIControllers::Register<GuideStandInCtrl>(UIId::Guide);
        UIControllers::Register<UIController<GuideStandInView>>(UIId::EntityInfo);
        GuideStandInCtrl::opened.clear();
        UIGameOrderStrip::SetGuideOrderHook([] { return GuideMgr::Instance().GuideOrderId(); });
        GuideMgr::Instance().SetGuideOrderId(0);
        UIMgr::Instance().Reset();
        StepFrames(1);
    }

    void TearDown() override {
        StopStep();
        MergeMapMgr::Instance().Reset();
        UIMgr::Instance().Reset();
        for (UIId id : {UIId::Guide, UIId::EntityInfo, UIId::PopEnergy})
            UIControllers::Register(id, nullptr);
        UIGameOrderStrip::SetGuideOrderHook({});
        GuideMgr::Instance().SetGuideOrderId(0);
        ConfirmFixture::TearDown();
    }

    // The energy pop-up's stand-in becomes part of the build.
    static void AddEnergyPopUp() { UIControllers::Register<UIController<GuideStandInView>>(UIId::PopEnergy); }

    static GuideMgr& Guides() { return GuideMgr::Instance(); }
    static UIGameView* GameView() { return UIMgr::Instance().GetView<UIGameView>(UIId::Game); }
    static UIMainView* MainView() { return UIMgr::Instance().GetView<UIMainView>(UIId::Main); }
    static MergeMapMgr& Map() { return MergeMapMgr::Instance(); }

    static GuideMgr::Guide MakeGuide(int action, std::string param = {}, bool force = true) {
        GuideMgr::Guide guide;
        guide.set_id(100000 + action);
        guide.set_name("test_" + std::to_string(action));
        guide.set_guideaction(action);
        guide.set_guideparam(std::move(param));
        guide.set_guidesymboldir(static_cast<int>(GuideArrowDir::RT));
        guide.set_force(force);
        guide.set_guidetext("guide_test");
        guide.set_guidepos(420);
        return guide;
    }

    // Starts a step routine on the engine's own host, as the guide's loop would run it.
    void StartStep(Engine::Routine routine) {
        StopStep();
        step = Ctx().routines->Global().Start(Engine::LifetimeToken::Forever(), std::move(routine));
    }
    void StopStep() { step.Stop(); }
    bool StepRunning() const { return step.IsRunning(); }

    // Frames until the condition holds, at most `frames`; whether it held.
    bool StepUntil(const std::function<bool()>& condition, int frames = 300) {
        for (int i = 0; i < frames && !condition(); ++i)
            StepFrames(1);
        return condition();
    }

    static bool GuideOpen() { return UIMgr::Instance().IsOpen(UIId::Guide); }
    static const GuideParam& LastGuide() {
        static const GuideParam none;
        return GuideStandInCtrl::opened.empty() ? none : GuideStandInCtrl::opened.back();
    }
    // The guide screen closes (as after the player's tap) and its close runs to the end.
    void CloseGuide() {
        ASSERT_TRUE(UIMgr::Instance().Close(UIId::Guide));
        RunFor(0.3);
    }
    // What the forced guide does on a tap of its hole: it closes and performs the target's click.
    void PressGuideTarget() {
        Engine::UiRect* target = LastGuide().target.Get();
        ASSERT_NE(target, nullptr);
        Engine::Button* button = target->GetNode()->Get<Engine::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(UIMgr::Instance().Close(UIId::Guide));
        button->onTap.Emit();
        RunFor(0.3);
    }

    // Opens the screen and runs frames until its open animation has ended.
    void OpenSettled(UIId id, const EventArgs& args = {}) {
        ASSERT_TRUE(UIMgr::Instance().Open(id, args));
        ASSERT_TRUE(StepUntil([id] { return !UIMgr::Instance().GetCtrl(id)->isBusy; }, 600));
        ASSERT_TRUE(UIMgr::Instance().IsOpen(id));
    }

    int LogsWith(const std::string& text) {
        int n = 0;
        for (const auto& line : Logs().Lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // The board screen over a 5 x 5 board "main" with these fixed orders (id, demanded items of the test chain).
    struct OrderSpec {
        int id;
        std::vector<std::pair<int, int>> demands; // (item id, stored level)
    };
    void OpenBoard(const std::vector<OrderSpec>& orders = {}) {
        LoadBoard(5, 5);
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 5);
        if (!orders.empty()) {
            MergeProto::MergeOrderListConfig list;
            for (const OrderSpec& spec : orders) {
                auto* order = list.add_orders();
                order->set_id(spec.id);
                order->set_money(10);
                for (auto [id, level] : spec.demands) {
                    auto* demand = order->add_demands();
                    demand->set_id(id);
                    demand->set_lv(level);
                    demand->set_count(1);
                }
            }
            ASSERT_TRUE(ConfigMgr::Instance().WriteConfigBytes("main.order.bytes", MergeProtoUtils::Serialize(list)));
            ConfigMgr::Instance().ReloadOrders("main");
            for (const auto& config : *ConfigMgr::Instance().GetOrderList("main"))
                MergeGameMgr::Instance().ActivateOrder(config, OrderDifficulty::None);
            PlayerDataMgr::SaveOrders("main");
        }
        OpenSettled(UIId::Game);
        StepFrames(2);
    }

    // The town map built and its screen open.
    void OpenMap() {
        Map().Init();
        ASSERT_TRUE(Map().IsBuilt());
        OpenSettled(UIId::Main);
        StepFrames(2);
    }

    std::filesystem::path assets;
    Engine::RoutineHandle step;
};

} // namespace Game::Testing
