/*
 * Shows the level, the experience bar and three resource counts, and moves them between values.
 * Init sets the host canvas, the visible blocks and the tap handlers; afterwards RefreshAll writes
 * the saved data at once, while AnimateTo starts a tween from what is on show. A counter keeps its
 * shown number beside its tween, so a new count can begin where an interrupted one stopped.
 * Elements are looked up lazily through cached references. Destruction ends the animations before
 * it gives back the level effect and the event registration.
 */
#include "ui/UITopWidget.h"

#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/scene/Templates.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Game {

namespace {

using Key = PlayerDataKey;

// Tests for a shared bit. Exp with Money is 5, and 5 & 2 is 0, so Energy is absent.
bool HasPart(TopWidgetParts parts, TopWidgetParts part) {
    return (static_cast<std::uint32_t>(parts) & static_cast<std::uint32_t>(part)) != 0;
}

Engine::Node* NodeOf(Engine::Component* component) {
    return component ? component->GetNode() : nullptr;
}

void SetNumber(Engine::Label* label, int value) {
    if (label) label->SetText(std::to_string(value));
}

// The experience bar's fraction of a level; a level that needs nothing counts as full.
float ExpFraction(int amount, const MergeProto::MergeLevelConfig& config) {
    if (config.exp() <= 0) return 1.0f;
    // May exceed 1, as 150 of 100 gives 1.5; both callers clamp it.
    return static_cast<float>(amount) / static_cast<float>(config.exp());
}

// Without a context or a clock the time stands at 0: Tick then makes its first pass and no further
// one.
double GameTime() {
    return Engine::HasContext() && Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0.0;
}

} // namespace

// --- elements ---

Engine::Node* UITopWidget::Root() {
    if (Engine::Node* cached = root.Get()) return cached;
    root = GetNode();
    return root.Get();
}

// A failed search leaves the cache empty, so the next call searches again. A node that is gone is
// looked up anew in the same way.
Engine::Node* UITopWidget::FindNode(Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (Engine::Node* cached = cache.Get()) return cached;
    cache = UIBindings::Find(Root(), path);
    return cache.Get();
}

template <class T> T* UITopWidget::FindElement(Engine::Ref<T>& cache, std::string_view path) {
    // Called for its side effect: it fills the root member that the lookup below uses.
    Root();
    return UIBindings::Element(root, cache, path);
}

Engine::UiRect* UITopWidget::ExpRect() {
    return FindElement(expRect, TopWidgetPaths::Exp);
}
Engine::Image* UITopWidget::ExpBar() {
    return FindElement(expBar, TopWidgetPaths::ExpBar);
}
Engine::UiRect* UITopWidget::LevelRect() {
    return FindElement(levelRect, TopWidgetPaths::Level);
}
Engine::Label* UITopWidget::LevelLabel() {
    return FindElement(levelLabel, TopWidgetPaths::LevelText);
}
Engine::Node* UITopWidget::ExpEffectRect() {
    return FindNode(expEffectRect, TopWidgetPaths::ExpEffect);
}
Engine::UiRect* UITopWidget::EnergyRect() {
    return FindElement(energyRect, TopWidgetPaths::Energy);
}
Engine::Node* UITopWidget::EnergyTimeGo() {
    return FindNode(energyTimeGo, TopWidgetPaths::EnergyTime);
}
Engine::Label* UITopWidget::EnergyTimeLabel() {
    return FindElement(energyTimeLabel, TopWidgetPaths::EnergyTimeText);
}
Engine::Label* UITopWidget::EnergyLabel() {
    return FindElement(energyLabel, TopWidgetPaths::EnergyText);
}
Engine::UiRect* UITopWidget::EnergyIcon() {
    return FindElement(energyIcon, TopWidgetPaths::EnergyIcon);
}
Engine::Node* UITopWidget::EnergyAddFlag() {
    return FindNode(energyAddFlag, TopWidgetPaths::EnergyAdd);
}
Engine::Node* UITopWidget::EnergyInfinityGo() {
    return FindNode(energyInfinityGo, TopWidgetPaths::EnergyInfinity);
}
Engine::UiRect* UITopWidget::EnergyChangeAnchor() {
    return FindElement(energyChange, TopWidgetPaths::EnergyChange);
}
Engine::UiRect* UITopWidget::MoneyRect() {
    return FindElement(moneyRect, TopWidgetPaths::Money);
}
Engine::Label* UITopWidget::MoneyLabel() {
    return FindElement(moneyLabel, TopWidgetPaths::MoneyText);
}
Engine::UiRect* UITopWidget::MoneyIcon() {
    return FindElement(moneyIcon, TopWidgetPaths::MoneyIcon);
}
Engine::UiRect* UITopWidget::MoneyChangeAnchor() {
    return FindElement(moneyChange, TopWidgetPaths::MoneyChange);
}
Engine::UiRect* UITopWidget::DiamondRect() {
    return FindElement(diamondRect, TopWidgetPaths::Diamond);
}
Engine::Label* UITopWidget::DiamondLabel() {
    return FindElement(diamondLabel, TopWidgetPaths::DiamondText);
}
Engine::UiRect* UITopWidget::DiamondIcon() {
    return FindElement(diamondIcon, TopWidgetPaths::DiamondIcon);
}
Engine::Node* UITopWidget::DiamondAddFlag() {
    return FindNode(diamondAddFlag, TopWidgetPaths::DiamondAdd);
}
Engine::UiRect* UITopWidget::DiamondChangeAnchor() {
    return FindElement(diamondChange, TopWidgetPaths::DiamondChange);
}

// Null for experience, which runs on its own sequence, and for types the bar does not count.
// AnimateTo relies on this to ignore them.
UITopWidget::Counter* UITopWidget::CounterOf(PropType type) {
    switch (type) {
    case PropType::Energy:
        return &energy;
    case PropType::Money:
        return &money;
    case PropType::Diamond:
        return &diamond;
    default:
        return nullptr;
    }
}

Engine::Label* UITopWidget::LabelOf(PropType type) {
    switch (type) {
    case PropType::Energy:
        return EnergyLabel();
    case PropType::Money:
        return MoneyLabel();
    case PropType::Diamond:
        return DiamondLabel();
    default:
        return nullptr;
    }
}

Engine::UiRect* UITopWidget::BlockOf(PropType type) {
    switch (type) {
    case PropType::Energy:
        return EnergyRect();
    case PropType::Money:
        return MoneyRect();
    case PropType::Diamond:
        return DiamondRect();
    default:
        return nullptr;
    }
}

// Gives the address of the slot, not a copy, so that Punch can replace the stored tween.
Engine::Tween* UITopWidget::PunchOf(PropType type) {
    switch (type) {
    case PropType::Energy:
        return &energyPunch;
    case PropType::Money:
        return &moneyPunch;
    case PropType::Diamond:
        return &diamondPunch;
    default:
        return nullptr;
    }
}

int UITopWidget::ShownValue(PropType type) const {
    switch (type) {
    case PropType::Exp:
        return shownExp;
    case PropType::Energy:
        return energy.shown;
    case PropType::Money:
        return money.shown;
    case PropType::Diamond:
        return diamond.shown;
    default:
        return 0;
    }
}

bool UITopWidget::IsCounting(PropType type) const {
    switch (type) {
    case PropType::Energy:
        return energy.tween.IsActive();
    case PropType::Money:
        return money.tween.IsActive();
    case PropType::Diamond:
        return diamond.tween.IsActive();
    default:
        return false;
    }
}

// --- set-up ---

UITopWidget* UITopWidget::Spawn(Engine::Node* parent, Engine::Canvas* canvas, int layer, std::string_view owner) {
    if (!parent) return nullptr;
    Engine::Context& ctx = Engine::Ctx();
    // The bar's template may not be shipped; then the screen runs without a bar.
    if (!Engine::Files::Exists(ctx.assets->Root() + ctx.templates->TemplateFile(Template))) {
        Log::Error("{0}.OnCreate: no template {1}, the screen has no resource bar", owner, Template);
        return nullptr;
    }
    Engine::Node* node = ctx.templates->Spawn(Template, parent);
    if (!node) return nullptr;
    node->SetLayerRecursive(layer);
    UITopWidget* widget = node->GetOrAdd<UITopWidget>();
    // Init also builds the level effect and puts it on the layer itself, since the effect joins
    // the tree after the recursive layer call above.
    widget->Init(canvas, layer, true, TopWidgetParts::All);
    if (Engine::UiRect* rect = node->GetOrAdd<Engine::UiRect>()) rect->SetAnchorPos({0, 0});
    return widget;
}

void UITopWidget::Init(Engine::Canvas* canvas, int layer, bool clickable_, TopWidgetParts parts) {
    if (!Root()) return;
    hostCanvas = canvas;
    clickable = clickable_;

    UIBindings::SetShown(NodeOf(ExpRect()), HasPart(parts, TopWidgetParts::Exp));
    UIBindings::SetShown(NodeOf(EnergyRect()), HasPart(parts, TopWidgetParts::Energy));
    UIBindings::SetShown(NodeOf(MoneyRect()), HasPart(parts, TopWidgetParts::Money));
    UIBindings::SetShown(NodeOf(DiamondRect()), HasPart(parts, TopWidgetParts::Diamond));

    // Handlers are attached even on a bar that is not tappable; they check clickable when the tap
    // comes. Assigning OnClick replaces the former handler, so a second Init does not stack them.
    // The money block gets none.
    if (ZEventListener* listener = ZEventListener::Get(NodeOf(ExpRect()))) listener->OnClick = [this] { OnExpClick(); };
    if (ZEventListener* listener = ZEventListener::Get(NodeOf(EnergyRect())))
        listener->OnClick = [this] { OnEnergyClick(); };
    if (ZEventListener* listener = ZEventListener::Get(NodeOf(DiamondRect())))
        listener->OnClick = [this] { OnDiamondClick(); };

    // A second Init keeps the existing effect, with the layer and sorting of the first.
    if (!expEffect) MakeExpEffect(layer);
}

void UITopWidget::MakeExpEffect(int layer) {
    ParticleObject* effect =
        ParticleMgr::Instance().Play(PrefabName::EFFECT_MERGE_SPECIAL_IDLE, 0, 0, 0, false, nullptr);
    Engine::Node* instance = effect ? effect->Instance() : nullptr;
    Engine::Node* holder = ExpEffectRect();
    if (!instance || !holder) {
        // With either half missing the effect goes back to its manager and expEffect stays null,
        // so a later Init tries again.
        if (effect) ParticleMgr::Instance().ReleaseEffect(effect);
        return;
    }
    expEffect = effect;
    instance->SetParent(holder, false);
    instance->SetLocalPosition({0, 0, 0});
    instance->SetLocalScale(EffectScale);
    instance->SetLayerRecursive(layer);

    Engine::Canvas* host = hostCanvas.Get();
    const int sortLayer = host ? host->SortLayer() : 0;
    const int sortOrder = host ? host->SortOrder() : 0;
    // Starts at the effect's base order and is read again after the shift to place the label. With
    // the host at 10 the effect begins at 11; if highest is then 13, the level number gets 14.
    int highest = sortOrder + 1;
    effect->SetSortingLayer(sortLayer);
    effect->ShiftSortingOrders(sortOrder + 1, highest);

    // The level number draws above the effect.
    if (Engine::Label* label = LevelLabel()) {
        label->GetNode()->SetLayerRecursive(layer);
        // The label needs a canvas of its own to sort apart from the host's other content.
        Engine::Canvas* own = label->GetNode()->GetOrAdd<Engine::Canvas>();
        own->SetOwnSorting(true);
        own->SetSortLayer(sortLayer);
        own->SetSortOrder(highest + 1);
    }
    // Hidden until SetExpEffectVisible turns it on.
    instance->SetActive(false);
}

void UITopWidget::OnDestroyed() {
    KillAnimations();
    if (expEffect) ParticleMgr::Instance().ReleaseEffect(expEffect);
    expEffect = nullptr;
    // The event system was given this object's pointer, so the registration must not outlive the
    // bar.
    if (listening) ZEventSystem::Unregist(ZEventType::OnShopUnlock, this);
    listening = false;
}

// Ends three kinds of animation in three ways. Counts are killed where they stand, and their shown
// number stays at the last step. Punches are completed, so that their end callback puts the scale
// back to 1. The experience sequence is killed, and its label scale is repaired by hand.
void UITopWidget::KillAnimations() {
    for (Counter* counter : {&energy, &money, &diamond}) {
        counter->tween.Kill();
        counter->tween = {};
    }
    for (Engine::Tween* punch : {&energyPunch, &moneyPunch, &diamondPunch}) {
        punch->Complete();
        *punch = {};
    }
    if (expSequence.IsActive()) {
        expSequence.Kill();
        // The kill may fall in the middle of the pop, with the label somewhere between 1 and 1.3,
        // and the step that shrinks it back will not run.
        if (Engine::Label* label = LevelLabel()) label->GetNode()->SetLocalScale(1.0f);
    }
    expSequence = {};
    expAnimating = false;
}

// --- values ---

void UITopWidget::SetLevelText(int level) {
    SetNumber(LevelLabel(), level);
}

void UITopWidget::RefreshAll() {
    // Counts still running would write their older targets over the fresh values.
    KillAnimations();
    PropMgr& props = PropMgr::Instance();
    // Also the baseline from which AnimateExp later detects a level change.
    shownLevel = SaveMgr::GetInt(Key::CurLevel);
    SetLevelText(shownLevel);

    shownExp = props.GetProp(PropType::Exp);
    // Without a config for the level the bar keeps its old fill; the counters below are still
    // refreshed.
    if (const MergeProto::MergeLevelConfig* config = ConfigMgr::Instance().GetLevelConfig(shownLevel)) {
        const float fill = std::clamp(ExpFraction(shownExp, *config), 0.0f, 1.0f);
        if (Engine::Image* bar = ExpBar()) bar->SetFill(fill);
        Log::Info("InitData SetFillAmount {0}", fill);
    }

    energy.shown = props.GetProp(PropType::Energy);
    money.shown = props.GetProp(PropType::Money);
    diamond.shown = props.GetProp(PropType::Diamond);
    SetNumber(EnergyLabel(), energy.shown);
    SetNumber(MoneyLabel(), money.shown);
    SetNumber(DiamondLabel(), diamond.shown);
}

void UITopWidget::StartListening() {
    UIBindings::SetShown(NodeOf(LevelLabel()), true);
    UIBindings::SetShown(ExpEffectRect(), true);
    RefreshAddFlags();
    // The flag keeps a repeated call from registering the bar twice.
    if (!listening) ZEventSystem::Regist(ZEventType::OnShopUnlock, this, &UITopWidget::OnShopUnlock);
    listening = true;
}

// Hides the level number and the holder of the effect, which both sort above the host canvas;
// StartListening shows them again.
void UITopWidget::StopListening() {
    UIBindings::SetShown(NodeOf(LevelLabel()), false);
    UIBindings::SetShown(ExpEffectRect(), false);
    listening = false;
    ZEventSystem::Unregist(ZEventType::OnShopUnlock, this);
}

void UITopWidget::OnShopUnlock(const EventArgs&) {
    RefreshAddFlags();
}

void UITopWidget::RefreshAddFlags() {
    // The same condition that OpenBuy checks, so a plus sign appears just where a tap would open
    // the buy screen. Keep the two in step.
    const bool shown = clickable && GameUtil::IsPastBeginnerLevels();
    UIBindings::SetShown(EnergyAddFlag(), shown);
    UIBindings::SetShown(DiamondAddFlag(), shown);
}

// --- animations ---

void UITopWidget::AnimateTo(PropType type, int amount) {
    if (type == PropType::Exp) {
        AnimateExp(amount);
        return;
    }
    if (Counter* counter = CounterOf(type)) AnimateCounter(LabelOf(type), *counter, amount);
}

// Counts from the number on show, not from the last target, so a count interrupted at 37 goes on
// from 37.
void UITopWidget::AnimateCounter(Engine::Label* label, Counter& counter, int target) {
    counter.tween.Kill();
    counter.tween = {};
    const int start = counter.shown;
    // A change from 100 to 103 takes 0.3 s; one from 100 to 500 would take 40 s and is cut to 0.6
    // s. The difference is taken in long long because two distant ints could overflow an int.
    const float duration = std::min(
        static_cast<float>(std::abs(static_cast<long long>(target) - start)) * CountSecondsPerUnit, CountMaxSeconds);
    // Start and target are equal: no tween is needed, but the label is still written, as its text
    // may differ.
    if (duration <= 0) {
        counter.shown = target;
        SetNumber(label, target);
        return;
    }
    Engine::Ref<Engine::Label> text(label);
    // The callbacks write into this component through a plain pointer, so the tween must stay tied
    // to the component's lifetime token. The label is held by a reference and may vanish earlier.
    Counter* slot = &counter;
    counter.tween = Engine::Tweens::Value(Life().Token(), 0.0f, 1.0f, duration, [slot, text, start, target](float t) {
        // Rounds up. Going from 10 to 13, t = 0.1 gives 10.3 and shows 11 at once; going from 13
        // to 10 it gives 12.7, still 13, and the step is skipped below.
        const int value = static_cast<int>(std::ceil(start + (static_cast<double>(target) - start) * t));
        if (value == start) return;
        slot->shown = value;
        SetNumber(text.Get(), value);
    });
    // Writes the exact target whatever the last step showed, then drops the handle so that
    // IsCounting turns false.
    counter.tween.AtComplete([slot, text, target] {
        slot->shown = target;
        SetNumber(text.Get(), target);
        slot->tween = {};
    });
}

void UITopWidget::AnimateExp(int amount) {
    // The running sequence ends at once, its callbacks included; its handle is dropped first.
    Engine::Tween running = expSequence;
    // The old sequence's last callback clears expSequence and expAnimating, so it has to finish
    // before the new sequence is stored, or it would wipe the new one.
    expSequence = {};
    running.Complete();

    Engine::Image* bar = ExpBar();
    // Read after the completion above, so the new run starts from the end value of the former one.
    const float from = bar ? bar->Fill() : 0.0f;
    const int level = SaveMgr::GetInt(Key::CurLevel);
    const MergeProto::MergeLevelConfig* config = ConfigMgr::Instance().GetLevelConfig(level);
    if (!config) return;

    expAnimating = true;
    shownExp = amount;
    const float fraction = std::clamp(ExpFraction(amount, *config), 0.0f, 1.0f);
    const bool levelChanged = shownLevel != level;
    // A level change adds one full turn, so the bar fills up and begins again. From 0.8 to a new
    // fraction of 0.3 the value runs to 1.3, and 1.1 on the way shows as 0.1. Several levels
    // gained at once still make a single turn.
    const float to = levelChanged ? fraction + 1.0f : fraction;
    // Speed is one bar length per second with a floor: 0.8 to 1.3 takes 0.6 s, not 0.5, and 0.2 to
    // 1.3 takes 1.1 s.
    const float duration = std::max(ExpMinSeconds, std::abs(to - from));

    Engine::Ref<Engine::Image> fillTarget(bar);
    expSequence = Engine::Tweens::Sequence(Life().Token());
    expSequence.At(0,
                   Engine::Tweens::Value(Life().Token(), from, to, duration, [fillTarget, to, fraction](float value) {
                       Engine::Image* image = fillTarget.Get();
                       if (!image) return;
                       // The end shows the level's own fraction: a full bar stays
                       // full instead of wrapping to empty.
                       image->SetFill(value >= to ? fraction : value - std::floor(value));
                   }).Ease(Engine::Ease::OutSine));
    if (levelChanged) {
        if (Engine::Label* label = LevelLabel()) {
            Engine::Node* node = label->GetNode();
            expSequence.At(0, Engine::Tweens::Scale(node, LevelPopScale, LevelPopSeconds).Ease(Engine::Ease::OutSine));
            expSequence.At(LevelPopSeconds,
                           Engine::Tweens::Scale(node, 1.0f, LevelPopSeconds).Ease(Engine::Ease::InSine));
        }
        // The pop grows for 0.3 s and shrinks for 0.3 s, and the number changes at 0.6 s as it
        // ends. The bar runs for at least ExpMinSeconds, also 0.6 s, so the two fit together.
        expSequence.CallAt(2 * LevelPopSeconds, [this, level] { SetLevelText(level); });
        // Set at once, not at the end, so a further gain during this run does not count as a
        // second level change.
        shownLevel = level;
    }
    expSequence.Call([this] {
        expAnimating = false;
        expSequence = {};
    });
}

void UITopWidget::Punch(PropType type) {
    Engine::Tween* slot = PunchOf(type);
    Engine::UiRect* block = BlockOf(type);
    if (!slot || !block) return;
    // The slot is emptied and the old punch completed before the new one starts, so its callback
    // has put the scale back to 1 and quick repeats do not shrink the block further.
    Engine::Tween running = *slot;
    *slot = {};
    running.Complete();
    Engine::Ref<Engine::Node> node(block->GetNode());
    *slot = Engine::Tweens::Scale(node.Get(), PunchScale, PunchSeconds).AtComplete([node] {
        // The tween only shrinks, to 0.9 in 0.1 s; the return to full size is this single jump at
        // its end.
        if (Engine::Node* n = node.Get()) n->SetLocalScale(1.0f);
    });
}

Engine::UiRect* UITopWidget::GetFlyTarget(PropType type) {
    switch (type) {
    case PropType::Exp:
        return LevelRect();
    case PropType::Energy:
    // Infinite energy has no block of its own and flies to the energy icon. GetChangeAnchor makes
    // no such match and gives null for it.
    case PropType::InfinityEnergy:
        return EnergyIcon();
    case PropType::Money:
        return MoneyIcon();
    case PropType::Diamond:
        return DiamondIcon();
    default:
        return nullptr;
    }
}

Engine::UiRect* UITopWidget::GetChangeAnchor(PropType type) {
    switch (type) {
    case PropType::Energy:
        return EnergyChangeAnchor();
    case PropType::Money:
        return MoneyChangeAnchor();
    case PropType::Diamond:
        return DiamondChangeAnchor();
    default:
        return nullptr;
    }
}

void UITopWidget::SetExpEffectVisible(bool visible) {
    Engine::Node* instance = expEffect ? expEffect->Instance() : nullptr;
    if (instance) instance->SetActive(visible);
}

// --- the energy timer ---

void UITopWidget::Tick() {
    const double now = GameTime();
    // The initial -1 means no pass yet, so the first call goes through at whatever time. After a
    // pass at 5.00, a call at 5.05 returns here.
    if (lastTimerPass >= 0 && now - lastTimerPass < TimerInterval) return;
    lastTimerPass = now;

    const PropMgr& props = PropMgr::Instance();
    const bool infinite = props.IsInfinityEnergy();
    UIBindings::SetShown(NodeOf(EnergyLabel()), !infinite);
    UIBindings::SetShown(EnergyInfinityGo(), infinite);
    // While energy is infinite the timer shows how long that lasts, otherwise the recovery time.
    const double seconds = infinite ? props.GetInfinityEnergyTime() : props.GetEnergyRecoverTime();
    // At zero the old text stays in the label, which does not show because its node is hidden
    // below.
    if (seconds > 0) {
        if (Engine::Label* label = EnergyTimeLabel()) label->SetText(GameUtil::FormatDuration(seconds));
    }
    UIBindings::SetShown(EnergyTimeGo(), seconds > 0);
}

// --- taps ---

void UITopWidget::OnExpClick() {
    // Unlike the buy taps, this one does not ask for the beginner levels to be over.
    if (!clickable) return;
    GameUtil::PlayClickSound();
    UIMgr::Instance().Open(UIId::LevelUp);
}

void UITopWidget::OnEnergyClick() {
    OpenBuy(BuySourceEnergy, ShopGroupEnergy);
}

void UITopWidget::OnDiamondClick() {
    OpenBuy(BuySourceDiamond, ShopGroupDiamond);
}

void UITopWidget::OpenBuy(int source, int group) {
    if (!clickable || !GameUtil::IsPastBeginnerLevels()) return;
    GameUtil::PlayClickSound();
    UIMgr& ui = UIMgr::Instance();
    // An open game screen overrides the source but not the group: an energy tap sends (1, 2) there
    // and (3, 2) elsewhere.
    ui.Open(UIId::Buy, Args(ui.IsOpen(UIId::Game) ? BuySourceMerge : source, group));
}

} // namespace Game
