#pragma once
// A headless app with the interface set up: the engine's and the interface's component types, the resource
// manager, the view root (UI_CANVAS) and a fresh UI manager. With test screens (the default) the assets are
// the shipped ones plus small templates of test screens, written over some screens of the registry whose
// own templates are still to come; each test screen's view records every call the manager makes.
#include "core/Variant.h"
#include "engine/anim/Routine.h"
#include "testkit/EngineFixture.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Game {
class UIViewRoot;
}

namespace Game::Testing {

// Every call on the test screens, in order: "<call> <screen template root name>".
std::vector<std::string>& Journal();

class TestView : public UIViewBase {
public:
    float openSeconds = 0;
    float closeSeconds = 0;
    int ticks = 0;

    void Bind() override;
    void Unbind() override {}
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;
    void OnRefresh() override;
    void OnTick() override { ++ticks; }
    void OnCreate() override;
    void RefreshTexts() override;

    template <class V> void Fields(V& v) {
        v("openSeconds", openSeconds);
        v("closeSeconds", closeSeconds);
    }

private:
    void Note(const char* call);
};

class TestCtrl : public UIController<TestView> {
public:
    bool handlesBack = false;
    int backAsked = 0;
    EventArgs lastArgs;
    // Runs at the end of OnClosed (a screen that closes another as it closes).
    std::function<void()> whenClosed;

    void OnOpen(const EventArgs& args) override;
    void OnOpened() override;
    void OnClosed() override;
    bool OnBack(UIId uiid) override;
};

class UiFixture : public Engine::Testing::EngineFixture {
protected:
    explicit UiFixture(bool testScreens = true);
    ~UiFixture() override;
    void SetUp() override;

    UIViewRoot& Root();
    TestCtrl* Ctrl(UIId uiid);
    TestView* View(UIId uiid);
    // Presses and releases the back key (Escape), run to the end.
    void PressBack();
    // Error lines logged so far that contain the text.
    int ErrorsWith(const std::string& text);
    // Warning (or error) lines logged so far that contain the text.
    int WarningsWith(const std::string& text);
    // The texts of the notices on screen now.
    std::vector<std::string> ShownNotices();

    bool withTestScreens;
    std::filesystem::path testAssets;
};

} // namespace Game::Testing
