/*
 * Builds a small headless interface around the UI manager and records what the manager calls on
 * it. The constructor writes the test assets and stores a hook that registers the component types,
 * SetUp binds controllers to screens and spawns the view root, and the destructor takes the
 * bindings and the folder away again. Test views and controllers append to one journal shared by
 * the whole process, which SetUp empties, so a test can read the order of calls from it. The
 * remaining helpers look up controllers and views, send the back key, count log lines and list
 * visible notices.
 */
#include "tests/ui/UiFixture.h"

#include "core/ResMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/canvas/Label.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/ConfirmScreens.h"
#include "screens/board/UIGameShowTxtView.h"
#include "screens/map/MapScreens.h"
#include "ui/UIBindings.h"
#include "ui/UIClearDataView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include <fstream>

namespace Game::Testing {

namespace fs = std::filesystem;

namespace {

// The two durations travel through the template's JSON into the TestView of the same screen; 0
// means that the animation ends without waiting.
struct TestScreen {
    UIId id;
    const char* templateName;
    float openSeconds;
    float closeSeconds;
};

// Screens of the registry used as test screens: their layers, orders and flags are the registry's.
constexpr TestScreen kTestScreens[] = {
    {UIId::Inventory, "UI_INVENTORY", 0.2f, 0.2f}, // layer 9, order 300, safe area, mask, back
    {UIId::EntityInfo, "UI_ENTITY_INFO", 0, 0},    // layer 9, order 500, mask, back
    {UIId::BuyEnergy, "UI_BUY_ENERGY", 0, 0},      // layer 9, order 300, mask, back
    {UIId::LevelUp, "UI_LEVEL_UP", 0, 0},          // layer 9, order 300
    {UIId::Exit, "UI_EXIT", 0, 0},                 // layer 11, order 200, mask, back
    {UIId::GameShowTxt, "UI_GAME_SHOW_TXT", 0, 0}, // layer 8, order 0
    {UIId::GameBackground, "UI_BACKGROUD", 0, 0},  // layer 5
    {UIId::Game, "UI_GAME", 0, 0},                 // layer 7, safe area, back
    {UIId::Main, "UI_MAIN", 0.1f, 0.3f},           // layer 9, order 50, safe area, back
};

using Engine::Testing::OwnFile;

// The template name serves both as file name and as name of the root node, and that node name is
// what TestView::Note appends to its journal lines.
void WriteTestTemplate(const fs::path& dir, const TestScreen& s) {
    // The folder is filled with links, and opening a link for writing would change the file it
    // leads to, so test templates are opened through OwnFile.
    std::ofstream out = OwnFile(dir / (std::string(s.templateName) + ".json"));
    out << R"({"name": ")" << s.templateName << R"(",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
  "components": [{"type": "Canvas"}, {"type": "TestView", "openSeconds": )"
        << s.openSeconds << R"(, "closeSeconds": )" << s.closeSeconds << R"(}],
  "children": [{"name": "panel_img", "rect": {"sizeOffset": [500, 400]},
                "components": [{"type": "Image", "color": "#3070A0FF"}]}]})";
}

// The shipped assets, linked, with a templates folder of links plus the test screens.
fs::path MakeTestAssets() {
    // The folder belongs to the caller; UiFixture keeps its path and deletes it in the destructor.
    const fs::path dir = Engine::Testing::MakeLinkedAssets("merge-ui-assets");
    const fs::path templates = dir / "templates";
    for (const TestScreen& s : kTestScreens)
        WriteTestTemplate(templates, s);
    // A screen whose template has no view, and one whose view is not the controller's class.
    OwnFile(templates / "UI_SETTING.json") << R"({"name": "UI_SETTING", "components": [{"type": "Canvas"}]})";
    OwnFile(templates / "UI_LANGUAGE.json")
        << R"({"name": "UI_LANGUAGE", "components": [{"type": "Canvas"}, {"type": "TestView"}]})";
    return dir;
}

} // namespace

// A function-local static is built on first use and lives until the process ends. The reference
// lets tests read and clear the same list that the views write to.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Lines from a view carry the node name, as in "OnShow UI_MAIN", while TestCtrl pushes the bare
// call, as in "OnOpen". An expected sequence has to mix both forms.
void TestView::Note(const char* call) {
    Journal().push_back(std::string(call) + " " + GetNode()->Name());
}

void TestView::Bind() {
    Note("Bind");
}
void TestView::OnCreate() {
    Note("OnCreate");
}
void TestView::OnShow() {
    Note("OnShow");
}
void TestView::OnHide() {
    Note("OnHide");
}
void TestView::OnRefresh() {
    Note("OnRefresh");
}
void TestView::RefreshTexts() {
    Note("RefreshTexts");
}

Engine::Routine TestView::PlayOpenAnim() {
    Note("PlayOpenAnim");
    if (openSeconds > 0) co_await Engine::WaitGame(openSeconds);
}

Engine::Routine TestView::PlayCloseAnim() {
    Note("PlayCloseAnim");
    if (closeSeconds > 0) co_await Engine::WaitGame(closeSeconds);
}

// Only the latest arguments are kept; opening the screen again overwrites them.
void TestCtrl::OnOpen(const EventArgs& args) {
    lastArgs = args;
    Journal().push_back("OnOpen");
}
void TestCtrl::OnOpened() {
    Journal().push_back("OnOpened");
}
// The journal line comes before the callback, so whatever the callback closes is recorded after
// this screen. The test guards against an empty std::function, which throws when called.
void TestCtrl::OnClosed() {
    Journal().push_back("OnClosed");
    if (whenClosed) whenClosed();
}
// Counts the question even when the answer is false, so a test can tell a screen that declined
// from one that was not asked.
bool TestCtrl::OnBack(UIId) {
    ++backAsked;
    return handlesBack;
}

// Without test screens, config.assetsDir keeps its earlier value and testAssets stays empty, which
// tells the destructor that there is no folder to delete.
UiFixture::UiFixture(bool testScreens) : withTestScreens(testScreens) {
    if (withTestScreens) {
        testAssets = MakeTestAssets();
        config.assetsDir = testAssets.string();
    }
    // Only stored here; the types must be registered before SetUp spawns templates that name them.
    // "TestView" has to match the type string written by WriteTestTemplate.
    beforeFirstFrame = [](Engine::Context& ctx) {
        Engine::RegisterEngineComponents(*ctx.components);
        RegisterUiComponents(*ctx.components);
        RegisterConfirmScreens(*ctx.components);
        RegisterMapScreens(*ctx.components);
        // The board screen's own view and its text overlay, for the shipped templates (the test screens'
        // controllers replace theirs in SetUp).
        RegisterBoardScreen(*ctx.components);
        RegisterGameShowTxtComponents(*ctx.components);
        ctx.components->Register<TestView>("TestView");
    };
}

// The controller table is reached through static calls and is not part of the fixture, so every id
// that SetUp can bind is set to nullptr here. The error code keeps a failed deletion from throwing
// out of the destructor.
UiFixture::~UiFixture() {
    std::error_code ec;
    if (!testAssets.empty()) fs::remove_all(testAssets, ec);
    for (const TestScreen& s : kTestScreens)
        UIControllers::Register(s.id, nullptr);
    UIControllers::Register(UIId::Language, nullptr);
    UIControllers::Register(UIId::Setting, nullptr);
}

void UiFixture::SetUp() {
    EngineFixture::SetUp();
    // The journal outlives a fixture, so lines of an earlier test in the same process would still
    // be in it.
    Journal().clear();
    if (withTestScreens) {
        for (const TestScreen& s : kTestScreens)
            UIControllers::Register<TestCtrl>(s.id);
        // The controller of another view class than the template's, and one for the template without a view.
        UIControllers::Register<UIController<UIClearDataView>>(UIId::Language);
        UIControllers::Register<UIController<UIViewBase>>(UIId::Setting);
    }
    Engine::Node* main = Ctx().scenes->CreateEmpty("Main")->Root();
    main->CreateChild("ResMgr")->Add<ResMgr>();
    Ctx().templates->Spawn("UI_CANVAS", main);
    // The manager is a singleton shared by the tests, so it is reset for each of them, once the
    // new view root has been spawned.
    UIMgr::Instance().Reset();
    StepFrames(2);
}

// Dereferences the instance without a check, so call it only after SetUp has spawned UI_CANVAS.
UIViewRoot& UiFixture::Root() {
    return *UIViewRoot::Instance();
}

// Null when the screen's controller is of another class, as with UIId::Language, or when the
// manager returns none.
TestCtrl* UiFixture::Ctrl(UIId uiid) {
    return dynamic_cast<TestCtrl*>(UIMgr::Instance().GetCtrl(uiid));
}

TestView* UiFixture::View(UIId uiid) {
    return UIMgr::Instance().GetView<TestView>(uiid);
}

void UiFixture::PressBack() {
    Ctx().input->Script().KeyTap(Engine::Key::Escape);
    RunScript();
    StepFrames(1);
}

namespace {

// Counts lines, not occurrences: a line holding the text twice adds one. The level is a lower
// bound, so with one warning and two errors that match, ErrorsWith gives 2 and WarningsWith gives
// 3.
int LinesWith(const Engine::LogCapture& logs, const std::string& text, Engine::LogLevel atLeast) {
    int n = 0;
    for (const auto& line : logs.Lines())
        if (line.level >= atLeast && line.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace

int UiFixture::ErrorsWith(const std::string& text) {
    return LinesWith(Logs(), text, Engine::LogLevel::Error);
}

int UiFixture::WarningsWith(const std::string& text) {
    return LinesWith(Logs(), text, Engine::LogLevel::Warn);
}

// Follows the child order of the notices node. Inactive notices and those without a label are
// skipped, so the result can be shorter than the child list, and it is empty when the node isn't
// found.
std::vector<std::string> UiFixture::ShownNotices() {
    std::vector<std::string> shown;
    Engine::Node* notices = Root().GetNode()->Find(ViewRootPaths::Notices);
    for (int i = 0; notices && i < notices->ChildCount(); ++i) {
        Engine::Node* notice = notices->Child(i);
        Engine::Node* text = notice->IsActiveInTree() ? notice->Find(NoticePaths::Text) : nullptr;
        if (auto* label = text ? text->Get<Engine::Label>() : nullptr) shown.push_back(label->Text());
    }
    return shown;
}

} // namespace Game::Testing
