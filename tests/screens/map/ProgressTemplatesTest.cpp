// The templates of the progress screens (the building dialogue, the level-up screen, the new creator screen) and
// their effects: valid with the screens' component types, and every path their views bind is there with its
// component.
#include "tests/screens/map/ProgressFixture.h"

#include "engine/io/Assets.h"
#include "screens/map/ProgressScreens.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
        Engine::Node* root = templates.Prototype(t.templateName);
        ASSERT_NE(root, nullptr);
        for (const UIBinding& b : t.bindings) {
            SCOPED_TRACE(std::string(b.path));
            Engine::Node* node = root->Find(b.path);
            ASSERT_NE(node, nullptr);
            if (b.component.empty()) continue;
            bool found = false;
            const nlohmann::json data = templates.Serialize(node);
            for (const auto& c : data["components"])
                found = found || c.value("type", std::string()) == b.component;
            EXPECT_TRUE(found) << "no " << b.component;
        }
    }
    for (const char* effect : {"EFFECT_REWARD_SHOW_IDLE", "EFFECT_REWARD_SHOW_IDLE_1", "EFFECT_ITEM_TRAIL_1"}) {
        SCOPED_TRACE(effect);
        for (const auto& problem : templates.Validate(effect))
            ADD_FAILURE() << problem;
    }
}

} // namespace
} // namespace Game::Testing
