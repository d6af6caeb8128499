#pragma once
// The icon of one reward with its count: a resource (IsProp, EntityId a ResourceType) or a board item. The
// building information screen shows the award of a level with it, the level-up screen its awards. The owner
// makes it from UI_COMMON_PROP_CONFIG_WIDGET, calls InitIconWidget once with the side it wants, then ShowAt.
//
// The count label keeps its share of the widget and its largest font size its ratio to the label's width when
// the widget is resized; the icon fits the widget without distortion.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "proto/merge_config.pb.h"

namespace Engine {
class Button;
class Image;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

class UICommonPropConfigWidget : public Engine::Component {
public:
    // Binds the elements, records the label's share of the widget's design size and its font ratio, then
    // SetIconSize(size).
    void InitIconWidget(float size);
    // The widget becomes size x size; the count label and its largest font size follow.
    void SetIconSize(float size);
    // Keeps the reward and shows it (nothing more for null). The information button is shown only for a board
    // item when hideInfo is false.
    void ShowAt(const MergeProto::MergePropConfig* reward, bool hideInfo);

    bool HasReward() const { return hasReward; }
    const MergeProto::MergePropConfig& Reward() const { return reward; }
    float IconSize() const { return size; }
    // The count's text for a count: "" below 2, else "x{0}".
    static std::string CountText(int count);

    Engine::UiRect* Root();
    Engine::Image* Icon();
    Engine::Button* InfoBtn();
    Engine::Label* Count();

protected:
    void OnDestroyed() override;

private:
    MergeProto::MergePropConfig reward;
    bool hasReward = false;
    bool initialised = false;
    float size = 0;
    float labelWidthShare = 0;
    float labelHeightShare = 0;
    float fontPerWidth = 0;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Button> infoBtn;
    Engine::Ref<Engine::Label> count;
};

} // namespace Game
