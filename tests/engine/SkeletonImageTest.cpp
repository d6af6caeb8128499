// The UI skeleton placeholder: its draw command, its queue and end signals, the designer fields.
#include "CanvasTestSupport.h"

#include "engine/canvas/CanvasComponents.h"
#include "engine/canvas/SkeletonImage.h"
#include "engine/io/Assets.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

class SkeletonImageTest : public CanvasFixture {
protected:
    SkeletonImageTest() {
        ctx.clock->SetMaxDelta(100);
        SpriteAsset still;
        still.name = "hero_still";
        stillId = ctx.assets->AddSprite(still);
        SkeletonAsset hero;
        hero.name = "hero";
        hero.picture = "hero_still";
        hero.animations = {{"idle", 1.0f}, {"jump", 0.5f}};
        hero.size = {200, 100};
        ctx.assets->AddSkeleton(hero);
        canvas = ScreenCanvas();
        image = AddBox(canvas->GetNode(), "portrait", {0, 0}, {80, 60})->GetNode()->Add<SkeletonImage>();
    }
    DrawList DrawAll() { return Draw(*canvas, AnyCamera()); }
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, dt, true);
    }

    int stillId = -1;
    Canvas* canvas = nullptr;
    SkeletonImage* image = nullptr;
};

TEST_F(SkeletonImageTest, DrawsThePictureInItsRectCaptionedWithTheAnimation) {
    EXPECT_TRUE(DrawAll().cmds.empty()); // no data yet
    ASSERT_TRUE(image->SetData("hero"));
    image->FitToData();
    image->Play("jump", false);
    image->SetMirror(true);
    image->SetAlpha(0.5f);
    DrawList list = DrawAll();
    ASSERT_EQ(list.cmds.size(), 1u);
    const DrawCmd& c = list.cmds[0];
    EXPECT_EQ(c.kind, DrawKind::Sprite);
    EXPECT_EQ(c.sprite, stillId);
    EXPECT_EQ(c.asset, "hero_still");
    EXPECT_EQ(c.text, "jump");
    EXPECT_TRUE(c.mirrorX);
    EXPECT_EQ(c.node, image->GetNode());
    EXPECT_NEAR(c.color.a, 0.5f, 1e-6f);
    // Sized to the data (200 x 100) at the screen centre; mirroring flips the picture, not the rect.
    ExpectNear(c.quad[0], {260, 590});
    ExpectNear(c.quad[2], {460, 690});
    EXPECT_EQ(c.effect, DrawEffect::None);

    // The data's picture offset moves the picture off the rect (the skeleton's origin is not the picture's centre).
    SkeletonAsset shifted = *ctx.assets->Skeleton(ctx.assets->FindSkeleton("hero"));
    shifted.name = "hero_shifted";
    shifted.offset = {5, 15};
    ctx.assets->AddSkeleton(shifted);
    ASSERT_TRUE(image->SetData("hero_shifted"));
    list = DrawAll();
    ASSERT_EQ(list.cmds.size(), 1u);
    ExpectNear(list.cmds[0].quad[0], {265, 605});
    ExpectNear(list.cmds[0].quad[2], {465, 705});
    ASSERT_TRUE(image->SetData("hero"));
    image->Play("jump", false);

    // A material's effect reaches the command; an unknown one is logged and drawn plainly.
    ASSERT_TRUE(image->SetMaterial("UIDeColorMat"));
    EXPECT_EQ(DrawAll().cmds[0].effect, DrawEffect::Grey);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
    EXPECT_FALSE(image->SetMaterial("NoSuchMat"));
    EXPECT_EQ(DrawAll().cmds[0].effect, DrawEffect::None);
    EXPECT_TRUE(logs.Contains("material \"NoSuchMat\" not found", LogLevel::Error)) << logs.Dump();

    // Reinit empties the track: no caption. Without its picture sprite: a plain rect named after the skeleton.
    image->Reinit();
    EXPECT_EQ(DrawAll().cmds[0].text, "");
    SkeletonAsset bare;
    bare.name = "bare";
    bare.picture = "gone";
    bare.animations = {{"idle", 1}};
    ctx.assets->AddSkeleton(bare);
    ASSERT_TRUE(image->SetData("bare"));
    EXPECT_TRUE(logs.Contains("names the picture \"gone\", which is no sprite", LogLevel::Warn)) << logs.Dump();
    image->Play("idle", true);
    list = DrawAll();
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.cmds[0].sprite, -1);
    EXPECT_EQ(list.cmds[0].asset, "bare");
    EXPECT_EQ(list.cmds[0].text, "idle");

    // Unknown data: logged, nothing drawn.
    EXPECT_FALSE(image->SetData("villain"));
    EXPECT_TRUE(DrawAll().cmds.empty());
    EXPECT_TRUE(logs.Contains("no skeleton data \"villain\"", LogLevel::Error));
}

TEST_F(SkeletonImageTest, AdvancesInTheFrameAndSignalsEveryEntryEnd) {
    ASSERT_TRUE(image->SetData("hero"));
    std::vector<std::string> ended;
    auto sub = image->onEntryEnd.Connect(image->Life(), [&](const std::string& s) { ended.push_back(s); });
    image->Play("jump", false);
    image->Queue("idle", true, 0.25f);
    const struct {
        int frames; // of 1/8 s
        const char* current;
        std::vector<std::string> ended;
    } marks[] = {
        {3, "jump", {}},
        {1, "jump", {"jump"}},         // jump (0.5 s) ends; idle waits 0.25 s more
        {2, "idle", {"jump"}},         // idle starts
        {8, "idle", {"jump", "idle"}}, // a loop end
        {8, "idle", {"jump", "idle", "idle"}},
    };
    for (const auto& m : marks) {
        Step(0.125, m.frames);
        EXPECT_EQ(image->CurrentAnimation(), m.current);
        EXPECT_EQ(ended, m.ended);
    }
    EXPECT_EQ(DrawAll().cmds[0].text, "idle");

    // A cleared queue lets the loop go on; Play replaces the entry and the queue.
    image->Queue("jump", false, 0);
    image->ClearQueue();
    Step(0.125, 8);
    EXPECT_EQ(image->CurrentAnimation(), "idle");
    EXPECT_EQ(ended.size(), 4u);
    image->Queue("idle", false, 0);
    image->Play("jump", false);
    EXPECT_EQ(image->Track().QueuedCount(), 0);
    Step(0.125, 2);
    image->Restart(); // from its start again: ends 0.5 s from now, not 0.25
    Step(0.125, 2);
    EXPECT_EQ(ended.size(), 4u);
    Step(0.125, 2);
    EXPECT_EQ(ended.back(), "jump");
    EXPECT_TRUE(image->Track().IsComplete());

    // A disabled image does not advance.
    image->Play("jump", false);
    image->SetEnabled(false);
    Step(0.125, 8);
    EXPECT_FLOAT_EQ(image->Track().Time(), 0);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(SkeletonImageTest, DesignerFieldsStartTheAnimationOnceRegistered) {
    MaterialAsset grey;
    grey.name = "Greyed";
    grey.shader = "UIDeColorMat";
    ctx.assets->AddMaterial(grey);
    ComponentRegistry registry;
    ForEachCanvasComponent([&]<class T>(const char* name) { registry.Register<T>(name); });
    ASSERT_TRUE(registry.Has("SkeletonImage"));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump(); // no canvas type declares a reserved or repeated field name

    Node* n = AddBox(canvas->GetNode(), "designed", {0, 0}, {50, 50})->GetNode();
    auto* designed = static_cast<SkeletonImage*>(registry.Create("SkeletonImage", n));
    ASSERT_NE(designed, nullptr);
    std::vector<std::string> problems;
    ASSERT_TRUE(registry.Load(designed,
                              nlohmann::json::parse(R"({"skeleton": "hero", "animation": "jump", "loop": false,
                                  "mirror": true, "material": "Greyed", "color": "#FF000080"})"),
                              problems))
        << problems.front();
    EXPECT_EQ(designed->DataName(), "hero");
    EXPECT_EQ(designed->CurrentAnimation(), "jump");
    EXPECT_FALSE(designed->Track().CurrentLoops());
    EXPECT_TRUE(designed->Mirror());
    DrawList list = DrawAll();
    ASSERT_EQ(list.cmds.size(), 1u); // the other image has no data
    EXPECT_EQ(list.cmds[0].text, "jump");
    EXPECT_EQ(list.cmds[0].effect, DrawEffect::Grey);
    EXPECT_TRUE(list.cmds[0].mirrorX);
    EXPECT_NEAR(list.cmds[0].color.a, 128 / 255.f, 1e-3f);

    // Saved back as loaded.
    nlohmann::json saved = registry.Save(designed);
    EXPECT_EQ(saved["skeleton"], "hero");
    EXPECT_EQ(saved["animation"], "jump");
    EXPECT_EQ(saved["material"], "Greyed");
    EXPECT_EQ(saved["mirror"], true);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

} // namespace
} // namespace Engine::Testing
