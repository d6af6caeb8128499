// The shipped interface templates: every template in assets/ is valid with the interface's component types,
// every child path a view binds is there with its component, and every registered screen whose view exists
// opens and closes headless.
#include "tests/ui/UiFixture.h"

#include "tests/ui/BoundTemplateCheck.h"

#include "core/SaveMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/UIBindings.h"
#include "ui/UIClearDataView.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Game::Testing {
namespace {

// Templates whose component types belong to the libraries above the interface (the screens', the map's); those
// folders' tests check them with their types.
bool OfAScreenLibrary(std::string_view name) {
    static constexpr std::string_view kAbove[] = {
        "UI_GAME_SHOW_TXT",   "UI_GAME_ENTITY_SHOW_TMPU", "UI_SHOW_GET_PROP",       "UI_SHOW_GET_ENTITY",
        "UI_SHOW_PROP_CHANGE", "UI_SHOW_PROP_CHANGE_NODE", "MERGE_MAP_BUILDING",    "MERGE_MAP_HUD",
        "MERGE_MAP_UNKNOWN_AREA", "UI_PAY_REFRESH", "UI_PAY_CD", "UI_REMOVE_ADS", "UI_SHOP",
        "UI_BUY", "UI_GIFT_AWARD_WIDGET", "UI_NEWBIE_GIFT", "UI_DAILY_GIFT", "UI_DIAMOND_GIFT",
        "UI_LIMITED_BOOSTER_GIFT", "UI_POP_ENERGY", "UI_BUY_ENERGY", "UI_ENERGY_GIFT", "UI_ENERGY_GIFT_NODE",
        "UI_ENERGY_GIFT_NODE_AWARD", "UI_GIFT_BOX", "UI_GIFT_BOX_AWARD_NODE_WIDGET",
    };
    for (std::string_view above : kAbove)
        if (name == above) return true;
    // The shop's widgets (screens/shop), the collection screens (screens/map).
    return name.starts_with("UI_SHOP_") || name.starts_with("UI_SERIES") || name.starts_with("UI_BOOK");
}

class UiTemplatesTest : public UiFixture {
protected:
    UiTemplatesTest() : UiFixture(false) {}
};

TEST_F(UiTemplatesTest, EveryTemplateFileIsValid) {
    auto& templates = *Ctx().templates;
    int checked = 0;
    for (const auto& file : Engine::Files::ListFiles(Ctx().assets->Root() + "templates/", false)) {
        if (!file.ends_with(".json")) continue;
        const std::string name = file.substr(0, file.size() - 5);
        if (OfAScreenLibrary(name)) continue;
        SCOPED_TRACE("template " + name);
        for (const auto& problem : templates.Validate(name))
            ADD_FAILURE() << problem;
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

TEST_F(UiTemplatesTest, EveryBoundPathIsThereWithItsComponent) {
    auto& templates = *Ctx().templates;
    for (const UIBoundTemplate& bound : UIBindings::All()) {
        if (OfAScreenLibrary(bound.templateName)) continue;
        SCOPED_TRACE(std::string(bound.templateName));
        ASSERT_TRUE(std::filesystem::exists(Ctx().assets->Root() + templates.TemplateFile(bound.templateName)));
        ExpectBoundPaths(templates, bound);
    }
}

TEST_F(UiTemplatesTest, EveryScreenWhoseViewExistsOpensAndClosesHeadless) {
    int opened = 0;
    for (const UIConfig& config : UIRegistry::All()) {
        const auto* asset =
            Ctx().assets->Template(Ctx().assets->List("AllPrefabs").At(static_cast<int>(config.resName)));
        ASSERT_NE(asset, nullptr) << EnumName(config.id);
        if (!std::filesystem::exists(Ctx().assets->Root() + Ctx().templates->TemplateFile(asset->name))) continue;
        if (OfAScreenLibrary(asset->name)) continue;
        // The testers' screen is there in a build with the development tools only.
        if (!UIRegistry::Get(config.id)) continue;
        SCOPED_TRACE(EnumName(config.id));
        ASSERT_TRUE(UIMgr::Instance().Open(config.id));
        // The longest open animations: the loading curtain (1.683 s), the building finish celebration (1.6 s).
        RunFor(2.0);
        EXPECT_FALSE(UIMgr::Instance().GetCtrl(config.id)->isBusy);
        // A screen may have closed itself (the payment screen with nothing to pay).
        if (UIMgr::Instance().IsUIOpen(config.id)) {
            ASSERT_TRUE(UIMgr::Instance().Close(config.id));
        }
        RunFor(1.0);
        EXPECT_FALSE(UIMgr::Instance().IsUIOpen(config.id));
        ++opened;
    }
    EXPECT_GE(opened, 1);
    EXPECT_EQ(Root().BlockCount(), 0);
    EXPECT_EQ(Root().MaskCount(), 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UiTemplatesTest, ClearDataShowsItsKeysAndItsButtonErasesTheStoreAndCloses) {
    UIText::SetSource([](std::string_view key) { return "<" + std::string(key) + ">"; });
    int clicks = 0;
    UISound::SetClickPlayer([&clicks] { ++clicks; });
    SaveMgr::Init();
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 5);
    ASSERT_TRUE(SaveMgr::HasKey(PlayerDataKey::CurLevel));

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::ClearData));
    auto* view = UIMgr::Instance().GetView<UIClearDataView>(UIId::ClearData);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleTxt()->Text(), "<ClearDataTittle>");
    EXPECT_EQ(view->DescTxt()->Text(), "<ClearDataDesc>");
    EXPECT_EQ(view->ConfirmTxt()->Text(), "<ClearDataBtn>");
    EXPECT_EQ(Root().MaskCount(), 1);
    // The pop-in ends (a close is refused while it runs; the pointer is blocked meanwhile).
    RunFor(0.5);

    view->ConfirmBtn()->onTap.Emit();
    RunFor(0.5);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(SaveMgr::HasKey(PlayerDataKey::CurLevel));
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::ClearData));
    EXPECT_EQ(Root().MaskCount(), 0);
    UIText::SetSource(nullptr);
    UISound::SetClickPlayer(nullptr);
}

} // namespace
} // namespace Game::Testing
