// The overlays' templates and their effects load with the screens' component types, and the label template
// has every element its node binds.
#include "tests/screens/board/ShowGetFixture.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "ui/UIBindings.h"

namespace Game::Testing {
namespace {

class ShowGetTemplatesTest : public ShowGetFixture {};

TEST_F(ShowGetTemplatesTest, TheTemplatesAreValidAndTheLabelHasItsElements) {
    auto& templates = *Ctx().templates;
    for (const char* name : {"UI_SHOW_GET_PROP", "UI_SHOW_GET_ENTITY", "UI_SHOW_PROP_CHANGE",
                             "UI_SHOW_PROP_CHANGE_NODE", "EFFECT_SOURCE_TRAIL", "EFFECT_UNI_SOURCE_HIT"}) {
        SCOPED_TRACE(name);
        for (const auto& problem : templates.Validate(name))
            ADD_FAILURE() << problem;
    }
    // The label's elements, by the paths its node binds.
    Engine::Node* root = templates.Prototype("UI_SHOW_PROP_CHANGE_NODE");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->Get<UIShowPropChangeNode>(), nullptr);
    Engine::Node* main = root->Find(ShowPropChangeNodePaths::Main);
    Engine::Node* icon = root->Find(ShowPropChangeNodePaths::Icon);
    Engine::Node* count = root->Find(ShowPropChangeNodePaths::Count);
    ASSERT_TRUE(main && icon && count);
    EXPECT_NE(main->Get<Engine::FadeGroup>(), nullptr);
    EXPECT_NE(icon->Get<Engine::Image>(), nullptr);
    EXPECT_NE(count->Get<Engine::Label>(), nullptr);
}

} // namespace
} // namespace Game::Testing
