/*
 * Fills one task row: goal text, progress bar and either the award or the completed marks.
 * Elements are looked up by path when first asked for and then kept in Refs. Progress flows from
 * SetProgress into SetComplete, which decides whether the award is visible. DailyAwardBinding and
 * ShowDailyAward do not depend on the row, so another screen can show an award with its own paths.
 */
#include "ui/UIDailyTasksSubNodeWidget.h"

#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace Game {

namespace {

constexpr UIBinding kBindings[] = {
    {DailyTasksSubNodePaths::CompleteBg, ""},          {DailyTasksSubNodePaths::Desc, "Label"},
    {DailyTasksSubNodePaths::Award, ""},               {DailyTasksSubNodePaths::PropAward, ""},
    {DailyTasksSubNodePaths::PropImg, "Image"},        {DailyTasksSubNodePaths::PropCount, "Label"},
    {DailyTasksSubNodePaths::EntityAward, ""},         {DailyTasksSubNodePaths::EntityImg, "Image"},
    {DailyTasksSubNodePaths::EntityCount, "Label"},    {DailyTasksSubNodePaths::Complete, ""},
    {DailyTasksSubNodePaths::Bar, "Image"},            {DailyTasksSubNodePaths::BarText, "Label"},
};

const std::array kTemplates = {UIBoundTemplate{"UI_DAILY_TASKS_SUB_NODE_WIDGET", kBindings}};

// A negative sprite id hides the picture by disabling the image. With nativeSize the rectangle
// takes the sprite's size, but only when the asset is found; otherwise it keeps the size it had.
void SetPicture(Engine::Image* image, int sprite, bool nativeSize) {
    if (!image) return;
    image->SetSpriteId(sprite);
    image->SetEnabled(sprite >= 0);
    if (!nativeSize) return;
    const Engine::SpriteAsset* asset = Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(sprite) : nullptr;
    if (auto* rect = image->GetNode()->Get<Engine::UiRect>(); rect && asset) rect->SetSize(asset->size);
}

// Only a successful lookup is kept, so a path that was not found is searched again at the next
// call.
Engine::Node* FindNode(Engine::Ref<Engine::Node>& root, Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (!cache) cache = UIBindings::Find(root.Get(), path);
    return cache.Get();
}

constexpr DailyAwardPaths kAwardPaths = {
    DailyTasksSubNodePaths::PropAward,   DailyTasksSubNodePaths::PropImg,   DailyTasksSubNodePaths::PropCount,
    DailyTasksSubNodePaths::EntityAward, DailyTasksSubNodePaths::EntityImg, DailyTasksSubNodePaths::EntityCount,
};

} // namespace

// Group nodes already found are returned without looking at root, so moving to another root needs
// Reset first.
DailyAwardElements DailyAwardBinding::Find(Engine::Node* root, const DailyAwardPaths& paths) {
    Engine::Ref<Engine::Node> from = root;
    DailyAwardElements e;
    e.propGo = FindNode(from, propGo, paths.propGo);
    e.propImg = UIBindings::Element(from, propImg, paths.propImg);
    e.propCount = UIBindings::Element(from, propCount, paths.propCount);
    e.entityGo = FindNode(from, entityGo, paths.entityGo);
    e.entityImg = UIBindings::Element(from, entityImg, paths.entityImg);
    e.entityCount = UIBindings::Element(from, entityCount, paths.entityCount);
    return e;
}

void DailyAwardBinding::Reset() {
    propGo.Reset();
    entityGo.Reset();
    propImg.Reset();
    entityImg.Reset();
    propCount.Reset();
    entityCount.Reset();
}

// For a resource, id is a PropType and level is not used; for an item, id and level together
// select the configuration. The group that does not apply is hidden but keeps its old contents.
void ShowDailyAward(const DailyAwardElements& e, bool isProp, int id, int level, int count, bool propNativeSize) {
    UIBindings::SetShown(e.propGo, isProp);
    UIBindings::SetShown(e.entityGo, !isProp);
    ResMgr* res = ResMgr::Instance();
    if (isProp) {
        // Without a resource manager the id is -1, which SetPicture turns into a disabled image.
        const int sprite = res ? res->GetSprite(PropMgr::GetPropSprite(static_cast<PropType>(id))) : -1;
        SetPicture(e.propImg, sprite, propNativeSize);
        if (e.propCount) e.propCount->SetText(fmt::format("+{0}", count));
        return;
    }
    const auto* config = ConfigMgr::Instance().GetItemConfig(id, level);
    const int sprite = res ? res->GetEntitySprite(config ? config->sprite() : std::string()) : -1;
    // Item pictures are drawn much larger than a row: they keep the element's box.
    SetPicture(e.entityImg, sprite, false);
    // The empty text is written on purpose: a reused element would otherwise keep the count of its
    // previous award. A count of 1 shows nothing, 3 shows "x3".
    if (e.entityCount) e.entityCount->SetText(count >= 2 ? fmt::format("x{0}", count) : std::string());
}

std::span<const UIBoundTemplate> UIDailyTasksSubNodeWidget::BoundTemplates() {
    return kTemplates;
}

void UIDailyTasksSubNodeWidget::Bind() {
    root = GetNode();
}

Engine::UiRect* UIDailyTasksSubNodeWidget::Rect() {
    return GetNode() ? GetNode()->GetOrAdd<Engine::UiRect>() : nullptr;
}

Engine::Label* UIDailyTasksSubNodeWidget::DescTxt() {
    // Each accessor that needs the root binds on demand, so the row also works when its owner has
    // not called Bind.
    if (!root) Bind();
    return UIBindings::Element(root, descTxt, DailyTasksSubNodePaths::Desc);
}

Engine::Image* UIDailyTasksSubNodeWidget::Bar() {
    if (!root) Bind();
    return UIBindings::Element(root, bar, DailyTasksSubNodePaths::Bar);
}

Engine::Label* UIDailyTasksSubNodeWidget::BarTxt() {
    if (!root) Bind();
    return UIBindings::Element(root, barTxt, DailyTasksSubNodePaths::BarText);
}

Engine::Node* UIDailyTasksSubNodeWidget::CompleteBg() {
    if (!root) Bind();
    return FindNode(root, completeBg, DailyTasksSubNodePaths::CompleteBg);
}

Engine::Node* UIDailyTasksSubNodeWidget::CompleteGo() {
    if (!root) Bind();
    return FindNode(root, completeGo, DailyTasksSubNodePaths::Complete);
}

Engine::Node* UIDailyTasksSubNodeWidget::AwardGo() {
    if (!root) Bind();
    return FindNode(root, awardGo, DailyTasksSubNodePaths::Award);
}

DailyAwardElements UIDailyTasksSubNodeWidget::AwardElements() {
    if (!root) Bind();
    return award.Find(root.Get(), kAwardPaths);
}

void UIDailyTasksSubNodeWidget::SetAward(bool isProp, int id, int level, int count) {
    // Resource icons in a row are shown at their sprite's own size.
    ShowDailyAward(AwardElements(), isProp, id, level, count, true);
}

void UIDailyTasksSubNodeWidget::SetProgress(int cur, int max) {
    // A goal of 0 (a damaged record) reads as reached rather than dividing by zero.
    const float fill = max > 0 ? std::clamp(static_cast<float>(cur) / static_cast<float>(max), 0.0f, 1.0f) : 1.0f;
    if (Engine::Image* image = Bar()) image->SetFill(fill);
    if (Engine::Label* label = BarTxt()) label->SetText(fmt::format("{0}/{1}", cur, max));
    // Completion is judged on the raw numbers, while the fill is clamped. 3 of 5 fills 0.6 and
    // keeps the award; 7 of 5 fills 1, reads "7/5" and shows the marks. With 0 of 0 the row is
    // complete too.
    SetComplete(cur >= max);
}

// Separate from SetProgress so that an owner can show a full count and still hold the marks back.
void UIDailyTasksSubNodeWidget::SetComplete(bool done) {
    UIBindings::SetShown(CompleteBg(), done);
    UIBindings::SetShown(CompleteGo(), done);
    UIBindings::SetShown(AwardGo(), !done);
}

} // namespace Game
