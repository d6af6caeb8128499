// The flying board item: its burst is made once and replaces the picture while on, the picture takes the
// sprite's own size, and the burst goes back to the effect pool with the widget.
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/render/Visual.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UILayers.h"

namespace Game::Testing {
namespace {

// The fixture places the widget's prefab under the middle canvas but leaves Init to each test,
// because the tests count live particles before and after it.
class FlyEntityWidgetTest : public ConfirmFixture {
protected:
    void SetUp() override {
        ConfirmFixture::SetUp();
        Engine::UiRect* middle = UIViewRoot::Instance()->MiddleCanvas();
        ASSERT_NE(middle, nullptr);
        canvas = middle->GetNode()->Get<Engine::Canvas>();
        Engine::Node* node = ResMgr::Instance()->Spawn(PrefabName::UI_GAME_ENTITY_FLY_WIDGET, middle->GetNode());
        ASSERT_NE(node, nullptr);
        widget = node->GetOrAdd<UIGameEntityFlyWidget>();
    }
    // Null until Init has made a burst, so the tests assert on this node before they read its
    // layer, scale or active flag.
    Engine::Node* BurstNode() { return widget->Burst() ? widget->Burst()->Instance() : nullptr; }

    Engine::Canvas* canvas = nullptr;
    UIGameEntityFlyWidget* widget = nullptr;
};

TEST_F(FlyEntityWidgetTest, InitMakesOneHiddenBurstAboveTheCanvasAndASecondInitOnlyRebinds) {
    // The pool may already hold live effects, so the tests compare against a count read here and
    // not against fixed numbers.
    const int live = ParticleMgr::Instance().LiveCount();
    widget->Init(canvas, RenderLayers::MiddleUI());
    ParticleObject* burst = widget->Burst();
    ASSERT_NE(burst, nullptr) << Logs().Dump();
    ASSERT_NE(BurstNode(), nullptr);
    EXPECT_EQ(BurstNode()->Parent(), widget->GetNode());
    EXPECT_FALSE(BurstNode()->IsActiveSelf());
    EXPECT_EQ(BurstNode()->Layer(), RenderLayers::MiddleUI());
    EXPECT_EQ(BurstNode()->LocalScale(), (Engine::Vec3{100, 100, 100}));
    // One order above the canvas, on the same sort layer, draws the burst in front of the canvas's
    // own pictures.
    for (Engine::Visual* visual : burst->Renderers()) {
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->SortLayer(), canvas->SortLayer());
        EXPECT_EQ(visual->SortOrder(), canvas->SortOrder() + 1);
    }
    EXPECT_EQ(widget->Rect(), widget->GetNode()->Get<Engine::UiRect>());
    EXPECT_EQ(ParticleMgr::Instance().LiveCount(), live + 1);

    // The second call passes no canvas and layer 0. The burst, the live count and the burst's
    // layer must all stay as the first call left them, so the 0 is not applied to the existing
    // burst.
    widget->Init(nullptr, 0);
    EXPECT_EQ(widget->Burst(), burst);
    EXPECT_EQ(ParticleMgr::Instance().LiveCount(), live + 1);
    EXPECT_EQ(BurstNode()->Layer(), RenderLayers::MiddleUI());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(FlyEntityWidgetTest, TheBurstShowsExactlyWhenThePictureDoesNot) {
    widget->Init(canvas, RenderLayers::MiddleUI());
    ASSERT_NE(BurstNode(), nullptr);
    Engine::Node* picture = widget->EntityImg()->GetNode();
    // The third value switches the burst on again after it was off, which shows that hiding it
    // does not use it up.
    for (const bool on : {true, false, true}) {
        widget->SetBurst(on);
        StepFrames(1);
        EXPECT_EQ(BurstNode()->IsActiveSelf(), on);
        EXPECT_EQ(picture->IsActiveSelf(), !on);
        EXPECT_EQ(widget->BurstOn(), on);
    }
}

TEST_F(FlyEntityWidgetTest, TheSpriteShowsAtItsOwnSize) {
    const int sprite = ResMgr::Instance()->GetSprite(SpriteName::SPRITE_COMMON_MONEY);
    widget->SetSprite(sprite);
    EXPECT_EQ(widget->EntityImg()->SpriteId(), sprite);
    // The expected size is read from the sprite asset itself, so the test holds whatever size the
    // picture has.
    EXPECT_EQ(widget->EntityImg()->GetNode()->Get<Engine::UiRect>()->Size(), Ctx().assets->Sprite(sprite)->size);
}

TEST_F(FlyEntityWidgetTest, TheBurstGoesBackToItsPoolWithTheWidget) {
    widget->Init(canvas, RenderLayers::MiddleUI());
    // Read after Init, so this count includes the widget's own burst and must drop by exactly one
    // once the widget is gone.
    const int live = ParticleMgr::Instance().LiveCount();
    widget->GetNode()->Destroy();
    // Gives the destruction time to take effect before the pool is counted.
    StepFrames(2);
    EXPECT_EQ(ParticleMgr::Instance().LiveCount(), live - 1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
