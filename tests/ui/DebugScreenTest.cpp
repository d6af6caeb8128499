// The testers' screen: present only in a build with the development tools (the registry and the controller
// follow the build option), opened by the 8th tap of a burst on its hidden entry; its rows read numbers and items,
// its switches flip their flags, and the wipe empties the saved data through the save store and quits.
#include "tests/ui/BoundTemplateCheck.h"
#include "tests/ui/UiFixture.h"

#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/TextInput.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/props/PropMgr.h"
#include "ui/UIController.h"
#include "ui/UIDebugView.h"
#include "ui/UIMgr.h"
#include "ui/UIRegistry.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;

TEST(DebugScreenBuildTest, TheReleaseBuildHasNoTestersScreen) {
    // What the build option decides, for both values of it.
    EXPECT_EQ(UIRegistry::Get(UIId::Debug, false), nullptr);
    ASSERT_NE(UIRegistry::Get(UIId::Debug, true), nullptr);
    EXPECT_EQ(UIRegistry::Get(UIId::Debug, true)->resName, PrefabName::UI_DEBUG);
    // Nothing else depends on it.
    for (const UIConfig& c : UIRegistry::All()) {
        if (c.id != UIId::Debug) {
            EXPECT_EQ(UIRegistry::Get(c.id, false), &c) << static_cast<int>(c.id);
        }
    }
    // This build follows its option: the screen's record is there exactly with the tools.
    EXPECT_EQ(UIRegistry::Get(UIId::Debug) != nullptr, DevToolsBuilt());
}

TEST(DebugScreenBuildTest, NumbersAreDecimalIntegersElseZero) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"50", 50}, {" 7 ", 7}, {"-20", -20}, {"+3", 3}, {"", 0}, {"abc", 0}, {"12x", 0}, {"1.5", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UIDebugView::ReadNumber(c.text), c.value) << c.text;
}

class DebugScreenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UIDebugView::SetHooks({[this](int id, int level) { given.emplace_back(id, level); }});
    }
    void TearDown() override {
        UIDebugView::SetHooks({});
        UiFixture::TearDown();
    }
    UIDebugView* Debug() { return UIMgr::Instance().GetView<UIDebugView>(UIId::Debug); }
    UIDebugTapEntry* MakeEntry() {
        Engine::Node* node = Engine::Ctx().scenes->Current()->CreateNode("debug_btn");
        node->Add<Engine::Button>();
        UIDebugTapEntry* entry = node->Add<UIDebugTapEntry>();
        StepFrames(1);
        return entry;
    }
    std::vector<std::pair<int, int>> given;
};

TEST_F(DebugScreenTest, TemplateHasEveryBoundElement) {
    for (const UIBoundTemplate& bound : DebugTemplates())
        ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(DebugScreenTest, WithoutTheToolsTheEntryIsHiddenAndTheScreenCannotOpen) {
    if (DevToolsBuilt()) GTEST_SKIP() << "a build with the development tools";
    EXPECT_FALSE(UIControllers::Has(UIId::Debug));
    UIDebugTapEntry* entry = MakeEntry();
    EXPECT_FALSE(entry->GetNode()->IsActiveSelf());
    for (int i = 0; i < 8; ++i)
        entry->Tap();
    RunFor(0.5);
    EXPECT_FALSE(UIMgr::Instance().Open(UIId::Debug));
    RunFor(0.5);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Debug));
}

TEST_F(DebugScreenTest, TheEighthTapOfABurstOpensIt) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    EXPECT_TRUE(UIControllers::Has(UIId::Debug));
    UIDebugTapEntry* entry = MakeEntry();
    for (int i = 0; i < 7; ++i) {
        entry->Tap();
        RunFor(0.3);
    }
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Debug));
    // A pause of more than a second starts the count again.
    RunFor(1.2);
    EXPECT_EQ(entry->Count(), 0);
    for (int i = 0; i < 7; ++i) {
        entry->Tap();
        RunFor(0.2);
    }
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Debug));
    entry->Tap();
    RunFor(0.5);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Debug)) << Logs().Dump();
    EXPECT_EQ(entry->Count(), 0);
}

TEST_F(DebugScreenTest, RowsAddResourcesAndItemsAndSwitchesFlipTheirFlags) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug)) << Logs().Dump();
    RunFor(0.5);
    UIDebugView* view = Debug();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(SaveMgr::GetBool(Key::IsTestDevice));

    const int diamonds = PropMgr::Instance().GetProp(ResourceType::Diamond);
    view->AddResource(ResourceType::Diamond, "50");
    view->AddResource(ResourceType::Diamond, "fifty");
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds + 50);

    for (const char* typed : {"2001", "a,3", "", "2001,b"}) {
        EXPECT_FALSE(view->AddItem(typed)) << typed;
        EXPECT_EQ(ShownNotices().back(), std::string(UIDebugView::ItemFormatNotice)) << typed;
    }
    EXPECT_FALSE(view->AddItem("999999,4"));
    EXPECT_EQ(ShownNotices().back(), "不存在实体[999999,4]");
    EXPECT_TRUE(given.empty());

    const int fps = SaveMgr::GetInt(Key::ShowFpsState);
    view->ToggleFlag(Key::ShowFpsState);
    EXPECT_NE(SaveMgr::GetInt(Key::ShowFpsState) != 0, fps != 0);
    EXPECT_EQ(Debug()->GetNode()->Find(DebugPaths::FpsFlag)->IsActiveSelf(), SaveMgr::GetInt(Key::ShowFpsState) != 0);
    view->ToggleFlag(Key::ShowFpsState);
    EXPECT_EQ(SaveMgr::GetInt(Key::ShowFpsState), fps);
}

TEST_F(DebugScreenTest, TheWipeEmptiesTheSaveAndQuits) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    SaveMgr::SetInt(Key::EndlessTreasureStage, 5);
    SaveMgr::Flush();
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug));
    RunFor(0.5);
    ASSERT_NE(Debug(), nullptr);
    Debug()->WipeData();
    EXPECT_FALSE(SaveMgr::HasKey(Key::EndlessTreasureStage));
    EXPECT_TRUE(Ctx().platform->QuitRequested());
}

} // namespace
} // namespace Game::Testing
