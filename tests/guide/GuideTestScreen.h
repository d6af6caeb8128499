#pragma once
// A small guide screen in place of the real one: it keeps every GuideParam it was opened with (OpenedGuides) and
// closes like any screen. Its template goes into a copy of the shipped assets (MakeGuideTestAssets); the
// component and the controller are registered for the screen `Guide` (RegisterGuideTestScreen).
#include "core/Variant.h"
#include "engine/app/Context.h"
#include "engine/scene/ComponentRegistry.h"
#include "testkit/EngineFixture.h"
#include "ui/UIController.h"
#include "ui/UIGuideParam.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

#include <filesystem>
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

// The shipped assets with the test guide screen's template; removed by the caller.
inline std::filesystem::path MakeGuideTestAssets() {
    const std::filesystem::path assets = Engine::Testing::MakeLinkedAssets("merge-guide-assets");
    Engine::Testing::OwnFile(assets / "templates" / "UI_GUIDE.json")
        << R"({"name": "UI_GUIDE", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
  "components": [{"type": "Canvas"}, {"type": "GuideTestView"}]})";
    return assets;
}

inline void RegisterGuideTestScreen(Engine::Context& ctx) {
    ctx.components->Register<GuideTestView>("GuideTestView");
    UIControllers::Register<GuideTestCtrl>(UIId::Guide);
    OpenedGuides().clear();
}

inline void UnregisterGuideTestScreen() {
    UIControllers::Register(UIId::Guide, nullptr);
    OpenedGuides().clear();
}

} // namespace Game::Testing
