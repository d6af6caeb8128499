// The templates of the progress screens (the building dialogue, the level-up screen, the new creator screen) and
// their effects: valid with the screens' component types, and every path their views bind is there with its
// component.
#include "tests/screens/map/ProgressFixture.h"

#include "engine/io/Assets.h"
#include "screens/map/ProgressScreens.h"
#include "tests/ui/BoundTemplateCheck.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Game::Testing {
namespace {

class ProgressTemplatesTest : public ProgressFixture {};

TEST_F(ProgressTemplatesTest, EveryBoundPathIsThereWithItsComponent) {
    auto& templates = *Ctx().templates;
    const auto bound = ProgressScreenTemplates();
    ASSERT_FALSE(bound.empty());
    for (const UIBoundTemplate& t : bound) {
        SCOPED_TRACE(std::string(t.templateName));
        ASSERT_TRUE(std::filesystem::exists(Ctx().assets->Root() + templates.TemplateFile(t.templateName)));
        for (const auto& problem : templates.Validate(t.templateName))
            ADD_FAILURE() << problem;
        ExpectBoundPaths(templates, t);
    }
    for (const char* effect : {"EFFECT_REWARD_SHOW_IDLE", "EFFECT_REWARD_SHOW_IDLE_1", "EFFECT_ITEM_TRAIL_1"}) {
        SCOPED_TRACE(effect);
        for (const auto& problem : templates.Validate(effect))
            ADD_FAILURE() << problem;
    }
}

} // namespace
} // namespace Game::Testing
