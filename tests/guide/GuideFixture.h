#pragma once
// The board scene of the board manager's tests with the guide on top: the game's components, the view root, the
// guide's hooks as the game installs them, and a small guide screen in place of the real one that keeps every
// GuideParam it was opened with. Guide tables of a test's own go to the configuration folder (WriteGuides).
#include "app/GameServices.h"
#include "app/Registration.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "guide/GuideMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "tests/board/GameMgrFixture.h"
#include "ui/UIController.h"
#include "ui/UIMgr.h"
#include "ui/UIViewBase.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Game::Testing {

// Every GuideParam the guide screen was opened with, in order.
inline std::vector<GuideParam>& OpenedGuides() {
    static std::vector<GuideParam> opened;
    return opened;
}

class GuideTestView : public UIViewBase {
public:
    void Bind() override {}
    void Unbind() override {}
};

class GuideTestCtrl : public UIController<GuideTestView> {
public:
    void OnOpen(const EventArgs& args) override {
        if (const GuideParam* param = args.empty() ? nullptr : args[0].TryGet<GuideParam>())
            OpenedGuides().push_back(*param);
    }
};

class GuideFixture : public GameMgrFixture {
protected:
    GuideFixture() {
        assets = Engine::Testing::MakeLinkedAssets("merge-guide-assets");
        Engine::Testing::OwnFile(assets / "templates" / "UI_GUIDE.json")
            << R"({"name": "UI_GUIDE", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
  "components": [{"type": "Canvas"}, {"type": "GuideTestView"}]})";
        config.assetsDir = assets.string();
        beforeFirstFrame = [](Engine::Context& ctx) {
            RegisterComponents(*ctx.components);
            ctx.components->Register<GuideTestView>("GuideTestView");
        };
    }
    ~GuideFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    void SetUp() override {
        PlayerDataMgr::ResetCaches();
        UIControllers::Register<GuideTestCtrl>(UIId::Guide);
        GameMgrFixture::SetUp();
        Ctx().templates->Spawn("UI_CANVAS", Ctx().scenes->Current()->Root());
        UIMgr::Instance().Reset();
        InstallGuideServices();
        OpenedGuides().clear();
        StepFrames(1);
    }
    void TearDown() override {
        GuideMgr::Instance().Reset();
        GameMgrFixture::TearDown();
        UIControllers::Register(UIId::Guide, nullptr);
        PlayerDataMgr::ResetCaches();
        OpenedGuides().clear();
    }

    static GuideMgr& Guide() { return GuideMgr::Instance(); }
    static bool GuideShown() { return UIMgr::Instance().IsOpen(UIId::Guide); }

    // A routine of the guide run on the game's routine host (as the guide's own loop runs).
    static Engine::RoutineHandle Run(Engine::Routine routine) {
        return RoutineHost::Instance()->Start(Engine::LifetimeToken::Forever(), std::move(routine));
    }

    // Writes guide tables of the test's own into the configuration folder and reloads the configuration.
    static void WriteGuides(const MergeProto::MergeGuideGroupList& groups, const MergeProto::MergeGuideList& guides) {
        ConfigMgr& config = ConfigMgr::Instance();
        config.WriteConfigBytes("guide_group.bytes", groups.SerializeAsString());
        config.WriteConfigBytes("guide.bytes", guides.SerializeAsString());
        config.Reload();
    }

    std::filesystem::path assets;
};

} // namespace Game::Testing
