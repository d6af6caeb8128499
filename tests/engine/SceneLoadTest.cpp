// Scene loading through the template builder: by index and name, additive, replace, async, errors.
#include "TemplateFixtures.h"

#include "engine/platform/Clock.h"

namespace Engine::TemplateTesting {
namespace {

// Main, Splash and Game have files here, while Ghost is only a name in the build list. The tests
// add or rewrite files on top of these as they need.
class SceneLoadTest : public TemplateFixture {
protected:
    void SetUp() override {
        // The base call has to come first: it creates the folder that Write fills, registers
        // Recorder and sets the layer names that "UI" is looked up in.
        TemplateFixture::SetUp();
        // Boot's link points forward to a node listed after it, so it can only be resolved once
        // the nodes of the whole file exist.
        Write("scenes/Splash.scene.json", R"([
            {"name": "Boot", "components": [{"type": "Recorder", "other": "Canvas/Bar"}]},
            {"name": "Canvas", "layer": "UI", "children": [{"name": "Bar", "components": [{"type": "Recorder"}]}]}])");
        Write("scenes/Main.scene.json", R"([{"name": "MainRoot", "components": [{"type": "Recorder"}]}])");
        // Icon occurs only in the W_CELL template, so finding Cell/Icon later proves that the
        // instance entry was expanded.
        Write("scenes/Game.scene.json", R"([{"name": "Board"}, {"instance": "W_CELL", "name": "Cell"}])");
        WriteTemplate("W_CELL", R"({"name": "Cell", "children": [{"name": "Icon"}]})");
        // The position in this list is the build index: Splash 0, Main 1, Game 2, Ghost 3.
        ctx.scenes->SetBuildList({"Splash", "Main", "Game", "Ghost"});
    }
};

TEST_F(SceneLoadTest, LoadsByIndexAndByNameAdditively) {
    Scene* splash = ctx.scenes->Load(0);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Name(), "Splash");
    EXPECT_EQ(splash->BuildIndex(), 0);
    EXPECT_EQ(ctx.scenes->Current(), splash);
    Node* root = splash->Root();
    ASSERT_EQ(root->ChildCount(), 2);
    Node* boot = root->Child(0);
    EXPECT_EQ(boot->Name(), "Boot");
    // Only Canvas names a layer in the file, so Bar has it from its parent. "UI" is the third
    // layer name set by the fixture, hence 2.
    EXPECT_EQ(root->Find("Canvas/Bar")->Layer(), 2);
    // Paths in a scene file start at the scene's top level.
    EXPECT_EQ(boot->Get<Recorder>()->other.node.Get(), root->Find("Canvas/Bar"));
    // The hooks run in passes over the whole scene, not node by node: first the fields of both
    // recorders, then creation, then enabling. The " -> Bar" shows that links are already resolved
    // when OnFieldsLoaded runs.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"OnFieldsLoaded Boot -> Bar", "OnFieldsLoaded Bar", "OnCreated Boot",
                                                   "OnCreated Bar", "OnEnabled Boot", "OnEnabled Bar"}));

    Scene* main = ctx.scenes->Load("Main", LoadMode::Add);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->BuildIndex(), 1);
    EXPECT_EQ(ctx.scenes->SceneCount(), 2);
    EXPECT_TRUE(splash->IsLoaded());
    EXPECT_EQ(ctx.scenes->Current(), splash); // an additive load does not take over
    EXPECT_EQ(ctx.scenes->ByName("Main"), main);
    // MainRoot lives in Main while Splash is still current, so the search is not limited to the
    // current scene.
    EXPECT_NE(ctx.scenes->FindNode("MainRoot"), nullptr);

    Scene* game = ctx.scenes->Load(2);
    EXPECT_NE(game->Root()->Find("Cell/Icon"), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SceneLoadTest, ReplaceKeepsNodesKeptAcrossLoads) {
    Scene* splash = ctx.scenes->Load("Splash");
    Node* boot = splash->Root()->Find("Boot");
    // Marked before the replacing load, or Boot would go the way of Canvas, its unmarked sibling.
    ctx.scenes->KeepAcrossLoads(boot);
    ctx.scenes->Load("Main");
    Scene* game = ctx.scenes->Load("Game", LoadMode::Replace);
    EXPECT_FALSE(splash->IsLoaded());
    EXPECT_EQ(ctx.scenes->SceneCount(), 1);
    EXPECT_EQ(ctx.scenes->Current(), game);
    // Runs one frame, so that a removal put off until then would show in the checks below. It is
    // also the only frame of this test, which makes the expected update count exactly 1.
    Step();
    EXPECT_FALSE(boot->IsDestroyed());
    EXPECT_EQ(ctx.scenes->FindNode("Boot"), boot);
    EXPECT_EQ(ctx.scenes->FindNode("Canvas"), nullptr);
    EXPECT_EQ(ctx.scenes->FindNode("MainRoot"), nullptr);
    EXPECT_EQ(boot->Get<Recorder>()->updates, 1); // still running
}

TEST_F(SceneLoadTest, AsyncLoadsFinishInALaterFrame) {
    auto load = ctx.scenes->LoadAsync("Main");
    EXPECT_FALSE(load->IsDone());
    // Until the load finishes, the scene cannot be found by name either.
    EXPECT_EQ(ctx.scenes->ByName("Main"), nullptr);
    Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(load->Progress(), 1);
    ASSERT_NE(load->Result(), nullptr);
    EXPECT_EQ(load->Result()->Name(), "Main");
    EXPECT_EQ(ctx.scenes->ByName("Main")->Root()->ChildCount(), 1);

    // Asked for in a frame before the load phase ran: still not done in that frame.
    ctx.clock->AdvanceExact(1.0 / 60);
    auto early = ctx.scenes->LoadAsync(2, LoadMode::Replace);
    // The load phase is run by hand, not through Step, so the request and the phase fall in the
    // same frame.
    ctx.scenes->AdvanceLoads();
    EXPECT_FALSE(early->IsDone());
    Step();
    EXPECT_TRUE(early->IsDone());
    EXPECT_EQ(ctx.scenes->Current()->Name(), "Game");

    // --slow-loads spreads it over that many frames with a rising progress.
    ctx.scenes->SetSlowLoads(3);
    auto slow = ctx.scenes->LoadAsync("Splash");
    std::vector<float> progress;
    for (int i = 0; i < 3; ++i) {
        // Checked before each step: at i = 2 two frames have passed and the load is still pending;
        // the third step completes it.
        EXPECT_FALSE(slow->IsDone()) << i;
        Step();
        progress.push_back(slow->Progress());
    }
    EXPECT_TRUE(slow->IsDone());
    ASSERT_EQ(progress.size(), 3u);
    // Only the order of the values is fixed, 0 < first < second < 1, not their exact size.
    EXPECT_GT(progress[0], 0);
    EXPECT_GT(progress[1], progress[0]);
    EXPECT_LT(progress[1], 1);
    EXPECT_EQ(progress[2], 1);
}

TEST_F(SceneLoadTest, UnknownAndBrokenScenesAreLogged) {
    EXPECT_EQ(ctx.scenes->Load("Nope"), nullptr);
    EXPECT_TRUE(logs.Contains("scene \"Nope\" is not in the build list", LogLevel::Error));
    // The list has four entries, so the valid indices are 0 to 3.
    EXPECT_EQ(ctx.scenes->Load(9), nullptr);
    EXPECT_TRUE(logs.Contains("build index 9 is out of range", LogLevel::Error));
    auto load = ctx.scenes->LoadAsync("Nope");
    // A request that cannot succeed still returns a handle, already done and failed without a
    // Step, so code polling IsDone does not wait forever.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());

    // In the build list without a file: an empty scene, and the file named in the log.
    logs.Clear();
    Scene* ghost = ctx.scenes->Load("Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->Root()->ChildCount(), 0);
    EXPECT_TRUE(
        logs.Contains("Templates: scenes/Ghost.scene.json: scene \"Ghost\" not found (no such file)", LogLevel::Error));

    // A scene file with a bad node loads the rest.
    logs.Clear();
    Write("scenes/Main.scene.json", R"([{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Nope"}]}, 7])");
    ctx.templates->ClearCache();
    Scene* main = ctx.scenes->Load("Main");
    // Ok and Bad remain: Bad loses only its unknown component, while the bare number 7 gives no
    // node at all.
    EXPECT_EQ(main->Root()->ChildCount(), 2);
    // The whole list is compared, so order counts: one message per problem in file order, then the
    // summary. The "?" takes the place of a name, which the number 7 cannot have.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Templates: scenes/Main.scene.json: Bad: unknown component type \"Nope\"",
                                        "Templates: scenes/Main.scene.json: ?: a node is a JSON object, got 7",
                                        "Scenes.Load: scene \"Main\" loaded with errors"}));
    logs.Clear();
    Write("scenes/Main.scene.json", R"({"name": "NotAList"})");
    // Main was loaded just above, so the cache is emptied to have the rewritten file read.
    ctx.templates->ClearCache();
    ctx.scenes->Load("Main");
    EXPECT_TRUE(
        logs.Contains("scenes/Main.scene.json: a scene file is a JSON list of nodes, got object", LogLevel::Error));
}

} // namespace
} // namespace Engine::TemplateTesting
