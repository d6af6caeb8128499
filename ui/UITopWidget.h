#pragma once
// The resource bar along the top of the board and map screens (and, not tappable, of the shop screens): level
// with an experience bar, energy, coins and diamonds. It counts its numbers to new amounts, gives flying rewards
// their targets, shows the energy timer, and on tappable bars opens the level-up or buy screen.
//
// The owning screen makes it from UI_TOP_WIDGET under a rect of its own, calls Init once, then RefreshAll and
// StartListening on every open, StopListening on close, Tick every frame, AnimateTo on OnAddProp.
//
// Flying rewards aim at the picture of their block: the level badge for experience, the icons of energy
// (also for infinite energy), coins and diamonds. Punch shrinks the whole block; the change anchors sit under
// the blocks.
#include "core/Types.h"
#include "core/Variant.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class Canvas;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class ParticleObject;

enum class TopWidgetParts : std::uint32_t { None = 0, Exp = 1, Energy = 2, Money = 4, Diamond = 8, All = 15 };

class UITopWidget : public Engine::Component {
public:
    // The counters take a tenth of a second per unit of change, at most this long.
    static constexpr float CountSecondsPerUnit = 0.1f;
    static constexpr float CountMaxSeconds = 0.6f;
    static constexpr float ExpMinSeconds = 0.6f;
    static constexpr float LevelPopScale = 1.3f;
    static constexpr float LevelPopSeconds = 0.3f;
    static constexpr float PunchScale = 0.9f;
    static constexpr float PunchSeconds = 0.1f;
    static constexpr double TimerInterval = 0.1;
    static constexpr float EffectScale = 120.0f;
    // The buy screen's sources and the shop's group kinds that the taps name (the shop defines their
    // enumerations; event arguments convert numbers to them).
    static constexpr int BuySourceMerge = 1;
    static constexpr int BuySourceDiamond = 2;
    static constexpr int BuySourceEnergy = 3;
    static constexpr int ShopGroupDiamond = 1;
    static constexpr int ShopGroupEnergy = 2;

    void Init(Engine::Canvas* canvas, int layer, bool clickable, TopWidgetParts parts);
    // A tappable bar with every part, made from UI_TOP_WIDGET under parent (on the render layer given, anchored
    // at the parent's top) and initialised; null without a parent or without the template (logged, naming owner:
    // the screen then runs without a bar).
    static UITopWidget* Spawn(Engine::Node* parent, Engine::Canvas* canvas, int layer, std::string_view owner);
    static constexpr std::string_view Template = "UI_TOP_WIDGET";
    // Every label and the bar from the current data, without animation.
    void RefreshAll();
    void StartListening();
    void StopListening();
    // The energy timer pass (acts at most every 0.1 s of game time).
    void Tick();

    // Counts a resource's label (or the experience bar) to a new amount.
    void AnimateTo(PropType type, int amount);
    // The block of a counted resource shrinks briefly (a reward landed).
    void Punch(PropType type);
    // Where flying rewards of a resource aim; null for other types.
    Engine::UiRect* GetFlyTarget(PropType type);
    // Where the change of a resource is shown; null for other types.
    Engine::UiRect* GetChangeAnchor(PropType type);
    void SetExpEffectVisible(bool visible);
    void RefreshAddFlags();

    bool Clickable() const { return clickable; }
    bool IsListening() const { return listening; }
    bool IsExpAnimating() const { return expAnimating; }
    int ShownLevel() const { return shownLevel; }
    // The number a counter shows now (Energy, Money, Diamond; Exp: the amount last shown); 0 for other types.
    int ShownValue(PropType type) const;
    // A count of that resource is running.
    bool IsCounting(PropType type) const;
    bool HasExpEffect() const { return expEffect != nullptr; }

    // --- the elements, found below the widget's root on first use (null, logged, when missing) ---
    Engine::UiRect* ExpRect();
    Engine::Image* ExpBar();
    Engine::UiRect* LevelRect();
    Engine::Label* LevelLabel();
    Engine::Node* ExpEffectRect();
    Engine::UiRect* EnergyRect();
    Engine::Node* EnergyTimeGo();
    Engine::Label* EnergyTimeLabel();
    Engine::Label* EnergyLabel();
    Engine::UiRect* EnergyIcon();
    Engine::Node* EnergyAddFlag();
    Engine::Node* EnergyInfinityGo();
    Engine::UiRect* EnergyChangeAnchor();
    Engine::UiRect* MoneyRect();
    Engine::Label* MoneyLabel();
    Engine::UiRect* MoneyIcon();
    Engine::UiRect* MoneyChangeAnchor();
    Engine::UiRect* DiamondRect();
    Engine::Label* DiamondLabel();
    Engine::UiRect* DiamondIcon();
    Engine::Node* DiamondAddFlag();
    Engine::UiRect* DiamondChangeAnchor();

protected:
    void OnDestroyed() override;

private:
    // One counted resource: its label, its running count and the number it shows.
    struct Counter {
        Engine::Tween tween;
        int shown = 0;
    };

    Engine::Node* Root();
    Engine::Node* FindNode(Engine::Ref<Engine::Node>& cache, std::string_view path);
    template <class T> T* FindElement(Engine::Ref<T>& cache, std::string_view path);
    Counter* CounterOf(PropType type);
    Engine::Label* LabelOf(PropType type);
    Engine::UiRect* BlockOf(PropType type);
    Engine::Tween* PunchOf(PropType type);

    void AnimateCounter(Engine::Label* label, Counter& counter, int target);
    void AnimateExp(int amount);
    void SetLevelText(int level);
    void MakeExpEffect(int layer);
    void OnExpClick();
    void OnEnergyClick();
    void OnDiamondClick();
    void OpenBuy(int source, int group);
    void OnShopUnlock(const EventArgs& args);
    void KillAnimations();

    bool clickable = false;
    bool listening = false;
    bool expAnimating = false;
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::Canvas> hostCanvas;

    int shownLevel = 0;
    int shownExp = 0;
    Counter energy, money, diamond;
    Engine::Tween energyPunch, moneyPunch, diamondPunch;
    Engine::Tween expSequence;
    ParticleObject* expEffect = nullptr;
    double lastTimerPass = -1;

    Engine::Ref<Engine::UiRect> expRect, levelRect, energyRect, energyIcon, energyChange, moneyRect, moneyIcon,
        moneyChange, diamondRect, diamondIcon, diamondChange;
    Engine::Ref<Engine::Image> expBar;
    Engine::Ref<Engine::Label> levelLabel, energyTimeLabel, energyLabel, moneyLabel, diamondLabel;
    Engine::Ref<Engine::Node> expEffectRect, energyTimeGo, energyAddFlag, energyInfinityGo, diamondAddFlag;
};

} // namespace Game
