/*
 * Shows one reward as a picture with a count and an info button, scaled to a square of a given
 * side. InitIconWidget measures the template once and stores the label's size and font as
 * proportions, which SetIconSize turns back into real sizes. ShowAt fits the picture into the side
 * stored last, so the size has to be set before the reward is shown.
 */
#include "ui/UICommonPropConfigWidget.h"

#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/UIBindings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

// Returns the cached component, or finds the node and adds the component if it is absent. Null
// therefore means that the path was not found, and the next call tries again.
template <class T> T* FindIn(Engine::Node* root, Engine::Ref<T>& cache, std::string_view path) {
    if (T* cached = cache.Get()) return cached;
    Engine::Node* node = UIBindings::Find(root, path);
    if (!node) return nullptr;
    cache = node->GetOrAdd<T>();
    return cache.Get();
}

// The sprite of a reward: the resource's icon, or the item's picture (the placeholder for an unknown item).
int RewardSprite(const MergeProto::MergePropConfig& reward) {
    ResMgr* res = ResMgr::Instance();
    // -1 means no sprite; ShowAt checks for it before it asks for the asset's size.
    if (!res) return -1;
    // The same id field is read in two ways: as a PropType for a resource, or as an item id that
    // needs its level too.
    if (reward.isprop()) return res->GetSprite(PropMgr::GetPropSprite(static_cast<PropType>(reward.entityid())));
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(reward.entityid(),
                                                                                       reward.entitylv());
    return res->GetEntitySprite(config ? config->sprite() : std::string());
}

} // namespace

Engine::UiRect* UICommonPropConfigWidget::Root() {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}

Engine::Image* UICommonPropConfigWidget::Icon() {
    return FindIn(GetNode(), icon, CommonPropConfigPaths::Icon);
}

Engine::Button* UICommonPropConfigWidget::InfoBtn() {
    return FindIn(GetNode(), infoBtn, CommonPropConfigPaths::Info);
}

Engine::Label* UICommonPropConfigWidget::Count() {
    return FindIn(GetNode(), count, CommonPropConfigPaths::Count);
}

void UICommonPropConfigWidget::OnDestroyed() {
    icon.Reset();
    infoBtn.Reset();
    count.Reset();
}

// Amounts below 2, zero and negative ones included, give no text: 1 gives "" and 3 gives "x3".
std::string UICommonPropConfigWidget::CountText(int amount) {
    return amount < 2 ? std::string() : fmt::format("x{0}", amount);
}

void UICommonPropConfigWidget::InitIconWidget(float side) {
    Engine::UiRect* root = Root();
    Engine::Label* label = Count();
    // Measured before SetIconSize changes the template's sizes. If the root or the label is
    // missing, the flag stays false and a later call measures again.
    if (!initialised && root && label) {
        const Engine::Vec2 design = root->Size();
        const Engine::UiRect* labelRect = label->GetNode()->Get<Engine::UiRect>();
        const Engine::Vec2 labelSize = labelRect ? labelRect->Size() : Engine::Vec2{0, 0};
        if (design.x > 0 && design.y > 0) {
            labelWidthShare = labelSize.x / design.x;
            labelHeightShare = labelSize.y / design.y;
        }
        // With best fit on, the upper limit decides how large the text can get, so that is the
        // value to scale.
        const int largest = label->Settings().bestFit ? label->Settings().bestFitMax : label->FontSize();
        fontPerWidth = labelSize.x > 0 ? static_cast<float>(largest) / labelSize.x : 0;
        initialised = true;
    }
    SetIconSize(side);
}

void UICommonPropConfigWidget::SetIconSize(float side) {
    size = std::max(0.0f, side);
    if (Engine::UiRect* root = Root()) root->SetSize({size, size});
    Engine::Label* label = Count();
    Engine::UiRect* labelRect = label ? label->GetNode()->Get<Engine::UiRect>() : nullptr;
    if (!labelRect || !initialised) return;
    // For a 100 by 100 template with a 60 by 30 label and font 24, the shares are 0.6 and 0.3 and
    // the font factor is 0.4. A side of 50 then gives a 30 by 15 label and font 12.
    const Engine::Vec2 labelSize{labelWidthShare * size, labelHeightShare * size};
    labelRect->SetSize(labelSize);
    // A very small side would round the font to 0, so it is held at 1 or more.
    const int largest = std::max(1, static_cast<int>(std::lround(labelSize.x * fontPerWidth)));
    Engine::TextSettings& settings = label->EditSettings();
    if (settings.bestFit) {
        settings.bestFitMax = largest;
        // Lowers the minimum where needed, so that it never exceeds the new maximum.
        settings.bestFitMin = std::min(settings.bestFitMin, largest);
    }
    settings.fontSize = largest;
}

void UICommonPropConfigWidget::ShowAt(const MergeProto::MergePropConfig* shown, bool hideInfo) {
    if (!shown) return;
    // Keeps a copy, so the caller's object need not outlive this call. A null reward leaves the
    // previous one on display.
    reward = *shown;
    hasReward = true;
    if (Engine::Image* image = Icon()) {
        const int sprite = RewardSprite(reward);
        image->SetSpriteId(sprite);
        const Engine::SpriteAsset* asset =
            sprite >= 0 && Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(sprite) : nullptr;
        Engine::UiRect* rect = image->GetNode()->Get<Engine::UiRect>();
        if (rect && asset && asset->size.x > 0 && asset->size.y > 0) {
            // The smaller ratio keeps the proportions and fits both sides: a 200 by 100 sprite in
            // a side of 80 gives min(0.4, 0.8) = 0.4, so 80 by 40.
            const float fit = std::min(size / asset->size.x, size / asset->size.y);
            rect->SetSize(asset->size * fit);
        }
    }
    if (Engine::Label* label = Count()) label->SetText(CountText(reward.count()));
    // Resources never show the info button; items show it unless the caller hides it.
    UIBindings::SetShown(InfoBtn(), !hideInfo && !reward.isprop());
}

} // namespace Game
