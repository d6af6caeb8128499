// Every shipped template and scene file: parses, names only registered types and known fields,
// resolves its references, spawns without an error, and clones to the same data.
#include "tests/app/AppFixture.h"

#include "engine/io/Assets.h"
#include "engine/scene/Templates.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

class ShippedTemplatesTest : public AppFixture {};

TEST_F(ShippedTemplatesTest, EveryTemplateAndSceneIsValid) {
    auto& templates = *Ctx().templates;
    auto templateNames = templates.TemplateNames();
    auto sceneNames = templates.SceneNames();
    EXPECT_FALSE(sceneNames.empty()) << "no scene files found under " << config.assetsDir;
    for (const auto& name : templateNames) {
        SCOPED_TRACE("template " + name);
        // The manifest lists every template the game names, also those whose file is still to be written:
        // spawning one of those gives a logged placeholder, and there is nothing to check yet.
        if (!std::filesystem::exists(Ctx().assets->Root() + templates.TemplateFile(name))) continue;
        for (const auto& problem : templates.Validate(name))
            ADD_FAILURE() << problem;
    }
    for (const auto& name : sceneNames) {
        SCOPED_TRACE("scene " + name);
        for (const auto& problem : templates.ValidateScene(name))
            ADD_FAILURE() << problem;
    }
}

} // namespace
} // namespace Game::Testing
