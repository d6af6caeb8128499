/*
 * Animates and fits scene nodes through engine hooks: creation sets a component up, and frame,
 * enable or disable hooks drive it from there. Clocks hold no angle of their own; each copies the
 * one that the shared driver's tween sequence writes. The light effect runs as a routine between
 * enabling and disabling. The progress sprites each own a fill material, and progress is one
 * scalar written to it. The widget bindings need Bind first and then look their child up on
 * demand.
 */
#include "core/VisualBehaviours.h"

#include "core/Log.h"
#include "core/SharedRecords.h"
#include "engine/anim/RoutineHost.h"
#include "engine/app/Context.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace Game {

// ---- AnimatedClock ----

void AnimatedClockDriver::EnsureRunning() {
    // A clock created later joins the running sequence instead of restarting it, which keeps all
    // hands in step.
    if (sequence.IsActive()) return;
    angle = 0;
    sequence = Engine::Tweens::Sequence(Life());
    float from = 0;
    for (int quarter = 1; quarter <= 4; ++quarter) {
        const float to = -90.f * static_cast<float>(quarter);
        sequence.Then(Engine::Tweens::Value(Life(), from, to, StepDuration, [this](float a) {
                          angle = a;
                      }).Ease(Engine::Ease::OutBack));
        sequence.Wait(PauseDuration);
        from = to;
    }
    // The last step ends at -360, the same orientation as the 0 where the next round begins, so
    // the hand does not jump.
    sequence.Repeat(-1);
}

// The tween callbacks write angle through a captured this, so the sequence must not outlive the
// driver.
void AnimatedClockDriver::OnDestroyed() {
    sequence.Kill();
}

Engine::UiRect* AnimatedClock::Spin() const {
    Engine::Node* hand = spin.node.Get();
    return hand ? hand->Get<Engine::UiRect>() : nullptr;
}

void AnimatedClock::OnCreated() {
    AnimatedClockDriver::Instance()->EnsureRunning();
    SetAnimates(true);
}

void AnimatedClock::OnAnimate() {
    Engine::UiRect* hand = Spin();
    if (!hand) return;
    // Without a driver the hand keeps the rotation it last had.
    const AnimatedClockDriver* driver = AnimatedClockDriver::Existing();
    if (!driver) return;
    hand->GetNode()->SetLocalRotationZ(driver->Angle());
}

// ---- AutoRotate ----

void AutoRotate::OnCreated() {
    SetUpdates(true);
}

void AutoRotate::OnUpdate() {
    Engine::Node* node = GetNode();
    // At 90 degrees per second and a frame of 0.02 s the step is 1.8 degrees. A zero step leaves
    // the node unwritten.
    const float step = rotateSpeed * Engine::Ctx().clock->Delta();
    if (step != 0) node->SetLocalRotationZ(node->LocalEuler().z + step);
}

// ---- EndlessTreasureLightEffect ----

void EndlessTreasureLightEffect::OnEnabled() {
    // Stops an earlier loop first; two loops at once would switch the lights twice per interval.
    blinking.Stop();
    blinking = Engine::Ctx().routines->Global().Start(Life(), Blink());
}

void EndlessTreasureLightEffect::OnDisabled() {
    blinking.Stop();
}

void EndlessTreasureLightEffect::Switch() {
    Engine::Node* first = light1.node.Get();
    Engine::Node* second = light2.node.Get();
    // Light 1 alone decides: if both are on, light 1 goes out and light 2 stays on. If light 1 is
    // missing, firstOn is false and light 2 is turned off at each switch.
    const bool firstOn = first && first->IsActiveSelf();
    if (first) first->SetActive(!firstOn);
    if (second) second->SetActive(firstOn);
}

Engine::Routine EndlessTreasureLightEffect::Blink() {
    // Ends with this component's lifetime or when it is disabled, so `this` is alive at every resume.
    for (;;) {
        Switch();
        co_await Engine::WaitGame(SwitchInterval);
    }
}

// ---- EnsureTextSingle ----

void EnsureTextSingle::OnCreated() {
    rect = GetNode()->Get<Engine::UiRect>();
    label = GetNode()->Get<Engine::Label>();
    // Taken once, before Fit changes the rect, so repeated fits start from the design size and do
    // not build on each other.
    if (Engine::UiRect* r = rect.Get()) designSize = r->Size();
}

void EnsureTextSingle::Fit() {
    Engine::UiRect* r = rect.Get();
    Engine::Label* l = label.Get();
    if (!r || !l) return;
    r->SetSize({MeasuringWidth, designSize.y});
    // The preferred size is that of the font size: best fit is left out of the measurement.
    const bool bestFit = l->Settings().bestFit;
    // Both measurements must stay between this line and the one that turns best fit back on.
    if (bestFit) l->EditSettings().bestFit = false;
    const float width = l->MeasuredWidth();
    const float height = l->MeasuredHeight();
    if (bestFit) l->EditSettings().bestFit = true;
    // Also keeps the division below from dividing by zero.
    if (width <= 0) {
        r->SetSize(designSize);
        return;
    }
    // With a design width of 200 and a text measured at 400 x 30, the rect becomes 200 x 15.
    r->SetSize({designSize.x, height * designSize.x / width});
}

// ---- SpriteProgress ----

Engine::SpriteVisual* SpriteProgress::Background() const {
    return GetNode() ? GetNode()->Get<Engine::SpriteVisual>() : nullptr;
}

Engine::SpriteVisual* SpriteProgress::FillSprite() {
    if (!fillLookedUp && GetNode()) {
        // Set before the search, so a missing child is looked for only once; one added later is
        // not found.
        fillLookedUp = true;
        Engine::Node* child = GetNode()->Find(FillChild);
        fill = child ? child->Get<Engine::SpriteVisual>() : nullptr;
        if (Engine::SpriteVisual* f = fill.Get()) {
            // One material per component, so writing its fill amount leaves other progress sprites
            // alone.
            fillMaterial = std::make_shared<Engine::Material>(FillShader);
            fillMaterial->SetTint(ShaderIds::ShowColor(), Engine::Color::Clear());
            f->SetSharedMaterial(fillMaterial);
        }
    }
    return fill.Get();
}

void SpriteProgress::SetProgress(bool /*longTimer*/, float value) {
    // Must come before the material check, because the first look-up is what creates the material.
    // A value of 0.25 then gives a fill amount of 0.75.
    Engine::SpriteVisual* f = FillSprite();
    if (!f || !Background() || !fillMaterial) return;
    fillMaterial->SetScalar(ShaderIds::FillAmount(), 1 - value);
}

void SpriteProgress::SetSorting(int sortLayer, int sortOrder) {
    if (Engine::SpriteVisual* bg = Background()) {
        bg->SetSortLayer(sortLayer);
        bg->SetSortOrder(sortOrder);
    }
    if (Engine::SpriteVisual* f = FillSprite()) {
        f->SetSortLayer(sortLayer);
        f->SetSortOrder(sortOrder + 1);
    }
}

void SpriteProgress::SetLayer(int layer) {
    if (Engine::SpriteVisual* bg = Background()) bg->GetNode()->SetLayer(layer);
    if (Engine::SpriteVisual* f = FillSprite()) f->GetNode()->SetLayer(layer);
}

// ---- SpriteProgressHor ----

void SpriteProgressHor::OnCreated() {
    // Unlike SpriteProgress, the look-up happens at creation; a SetProgress call before that has
    // no effect.
    Engine::Node* child = GetNode()->Find(FillChild);
    fill = child ? child->Get<Engine::SpriteVisual>() : nullptr;
    if (Engine::SpriteVisual* f = fill.Get()) {
        fillMaterial = std::make_shared<Engine::Material>(FillShader);
        f->SetSharedMaterial(fillMaterial);
    }
}

Engine::SpriteVisual* SpriteProgressHor::Background() const {
    return GetNode() ? GetNode()->Get<Engine::SpriteVisual>() : nullptr;
}

void SpriteProgressHor::SetProgress(float value) {
    if (!fill.Get() || !fillMaterial) return;
    // Passed on unchanged, whereas SpriteProgress inverts it: 0.25 fills a quarter here.
    fillMaterial->SetScalar(ShaderIds::FillAmount(), value);
}

void SpriteProgressHor::SetSorting(int sortLayer, int sortOrder) {
    for (Engine::SpriteVisual* sprite : {Background(), fill.Get()}) {
        if (!sprite) continue;
        sprite->SetSortLayer(sortLayer);
        sprite->SetSortOrder(sortOrder);
    }
}

void SpriteProgressHor::SetLayer(int layer) {
    for (Engine::SpriteVisual* sprite : {Background(), fill.Get()})
        if (sprite) sprite->GetNode()->SetLayer(layer);
}

// ---- item information widgets ----

namespace {

// The component of a child below root; added when the child lacks it; null without root or child.
template <class T> T* BindChild(Engine::UiRect* root, std::string_view path) {
    if (!root) return nullptr;
    Engine::Node* child = root->GetNode()->Find(path);
    if (!child) {
        Log::Error("{0}: no child \"{1}\"", root->GetNode()->Path(), path);
        return nullptr;
    }
    return child->GetOrAdd<T>();
}

} // namespace

void UiEntityInfoAddWidgetWidgetBase::Bind(Engine::UiRect* rootRect) {
    root = rootRect;
    // Forgets the label found under the previous root, so AddTxt searches the new one.
    addTxt.Reset();
}

Engine::Label* UiEntityInfoAddWidgetWidgetBase::AddTxt() {
    // A failed search leaves addTxt empty, so the next call searches again and, if the root
    // exists, logs the error again.
    if (!addTxt) addTxt = BindChild<Engine::Label>(root.Get(), "add_txt");
    return addTxt.Get();
}

void UiEntityInfoArrowWidgetWidgetBase::Bind(Engine::UiRect* rootRect) {
    root = rootRect;
    arrowImg.Reset();
}

Engine::Image* UiEntityInfoArrowWidgetWidgetBase::ArrowImg() {
    if (!arrowImg) arrowImg = BindChild<Engine::Image>(root.Get(), "arrow_img");
    return arrowImg.Get();
}

// Lists only the node components; AnimatedClockDriver is reached through Instance, and the widget
// bindings are plain classes.
void RegisterVisualBehaviours(Engine::ComponentRegistry& registry) {
    registry.Register<AnimatedClock>("AnimatedClock");
    registry.Register<AutoRotate>("AutoRotate");
    registry.Register<EndlessTreasureLightEffect>("EndlessTreasureLightEffect");
    registry.Register<EnsureTextSingle>("EnsureTextSingle");
    registry.Register<SpriteProgress>("SpriteProgress");
    registry.Register<SpriteProgressHor>("SpriteProgressHor");
}

} // namespace Game
