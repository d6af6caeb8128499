#pragma once
// One item of a board: an item group id and a level that select its configuration, a small saved state
// (disabled flag, lock countdown, guid, creation time), up to eleven components that give it its abilities,
// and a view made of pooled scene objects (picture, cover, bubble, progress badges, idle particles, tweens).
// The grid creates, restores, places and advances items; the manager turns input into calls on them. The item
// decides what a tap does, whether a dragged item may be dropped onto it and what such a drop does, asking its
// components in a fixed order; it draws its own state every tick.
//
// Items are pooled: the grid takes one from ObjectPool and Inits it from a save record; destroying an item
// gives it back, and Dispose resets it.
#include "board/BoardSaveData.h"
#include "board/BoardTypes.h"
#include "core/ObjectPool.h"
#include "engine/anim/Tween.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "gen/ResName.h"
#include "proto/merge_config.pb.h"

#include <array>
#include <memory>
#include <string>

namespace Engine {
class Material;
class Node;
class SpriteVisual;
class StateAnimator;
} // namespace Engine

namespace Game {

class MergeDefaultComponent;
class MergeCreatorComponent;
class MergeBoxComponent;
class MergeDeformComponent;
class MergeResourceComponent;
class MergeBoosterComponent;
class MergeBubbleComponent;
class MergeDivideComponent;
class MergeEtowerComponent;
class MergeTimerComponent;
class MergeUpgradeComponent;
class ParticleObject;
class MergeEntityEnergy;
class MergeEntityFormulaPro;
class MergeEntityAd;
class MergeEntityResourceHighest;

class MergeEntity : public PooledObject<MergeEntity> {
public:
    // The merge sounds, by new level index - 1 (clamped to 0..9).
    static constexpr std::array<AudioName, 10> MergeSounds = {
        AudioName::SFX_MERGE_SUCCEED_1, AudioName::SFX_MERGE_SUCCEED_2, AudioName::SFX_MERGE_SUCCEED_3,
        AudioName::SFX_MERGE_SUCCEED_4, AudioName::SFX_MERGE_SUCCEED_5, AudioName::SFX_MERGE_SUCCEED_6,
        AudioName::SFX_MERGE_SUCCEED_7, AudioName::SFX_MERGE_SUCCEED_8, AudioName::SFX_MERGE_SUCCEED_9,
        AudioName::SFX_MERGE_SUCCEED_10};

    // --- life cycle and saving ---

    // Stores the grid, reads the record, stamps the creation play time, builds the view on first use and
    // refreshes it. The grid puts the item on its cell first and snaps it there afterwards.
    void Init(MergeGrid* grid, const MergeEntityData& data);
    // Copies the saved state and, when the configuration exists, creates the components from it and the
    // matching component records (the bubble only when the record has one).
    void ReadData(const MergeEntityData& data);
    // A pooled save record of the saved state with one component record per present component.
    MergeEntityData* ToData() const;
    // Pool return: resets everything, gives back components, badges, particles and the view.
    void Dispose();

    // --- placement and view ---

    // Leaves the old cell (clearing it when it pointed here) and takes the new one.
    void SetCell(MergeCell* cell);
    // Root at the cell position (x, y, 0).
    void SnapToCell();
    Engine::Vec2 GetLocalPosition() const;
    void SetLocalPosition(float x, float y);
    // Moves the root while dragging.
    void MoveTo(float x, float y);
    // Picture, cover (active while disabled), bubble (picture at 0.7 inside it), then ApplySorting.
    void RefreshView();
    // Sorting layers and orders of the picture, bubble and badges; render layer while dragged or flying; flash
    // and grey.
    void ApplySorting();
    // "_Additive" of the item's material, clamped to [0, 1].
    void SetFlash(float value);
    // "_Decolor" 1 or 0.
    void SetGrey(bool on);
    // Half alpha (Hide) or plain (Normal) for the picture and bubble.
    void SetDisplayState(DisplayState state);
    // Shows (creating once) or releases the drag mark particle.
    void ShowMarkEffect(bool on, PrefabName effect);
    void SetOrderMark(OrderState state);

    // --- actions ---

    // Advances timers (lock, box, generator, timer, bubble) with the tower speed and refreshes the badges.
    void Tick(float dt);
    // The second tap on a selected item: bubble, disabled and locked answers, order hand-in, then the box,
    // generator, booster, transforming and resource components in this order. True when something acted.
    bool OnTapped();
    // Whether `dragged` may be dropped on this item; isCombine when it would stack or merge.
    bool CanAccept(MergeEntity* dragged, bool& isCombine);
    // Performs the drop of `dragged` onto this item (boost, merge, feed, split, upgrade). True when taken.
    bool AcceptDrop(MergeEntity* dragged);
    // Whether up to `max` seconds of countdown can be removed (lock, else box, else generator).
    bool CanSpeedUp(int max, int& used);
    // Removes up to `max` seconds; marks dirty and plays the speed-up effect.
    bool SpeedUp(int max, int& used);
    // Tapped while resting with a cool-down that diamonds can finish: the board's cool-down window is offered for
    // it (MergeGameMgr::Hooks::openCooldownWindow), except while a guide step runs.
    void OfferCooldownSkip();
    // A generator whose group has the tag "AddTimes".
    bool CanAddSpawns() const;
    bool AddSpawns(int n);
    // Whether the booster item can act on this item.
    bool CanTakeBooster(MergeEntity* booster);
    // Buys the bubble open when `pay`; always clears the bubble's held flag.
    void BreakBubble(bool pay);
    // Lets the bubble run out now (it bursts into its pick).
    void PopBubble();
    // The box answers as on a tap.
    void TapBox();
    // Frees a disabled item.
    void Unlock();

    // --- queries ---

    CountdownKind GetCountdown(float& remaining, float& full) const;
    std::pair<float, float> GetTimerProgress() const;
    // The generator's or transforming component's needed and fed ingredients; both null without one.
    void GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const;
    float GetFormulaProgress() const;
    int GetEnergyCost() const;
    bool GetProduceStatus(MergeTipReason& reason) const;
    int GetUsesLeft() const;
    int GetBoosterTime() const;
    float GetRemainingSeconds() const;
    // Diamonds to finish the running countdown.
    int GetSpeedUpPrice() const;
    int GetBubblePrice() const;
    int GetUnlockPrice() const;
    bool CanSell() const;
    bool AppliesToOthers() const;
    bool CanBeSplit() const;
    bool CanTakeUpgradeCard() const;
    bool HasNoGenerator() const;
    bool IsPlainItem(bool excludeDisabled, bool excludeGenerators, bool requireUnfinished) const;
    bool CanStore() const;
    // Diamond price of `seconds` of countdown (the price table of the speed-up).
    static int SpeedUpPriceFor(float seconds);

    // --- animations ---

    // Pop-in after `delay` (or hide).
    void Show(bool visible, float delay);
    void BeginDrag();
    void EndDrag();
    // Moves back to the cell in 0.4 s.
    void ReturnToCell();
    // The flight of a new item from its source cell to its own.
    void FlyFromSource();
    // The merge hint loop towards `partner` (towards the inventory button when null).
    void PlayHint(MergeEntity* partner);
    void StopHintAnim();
    void PlaySelectPulse();
    // The wave bounce of the global booster.
    void PlayBounce(float delay);
    void PlayShake();
    // Two seconds of glow after leaving the inventory.
    void PlayPlacedGlow();
    // Completes or kills every running tween.
    void StopAnimations();
    // Leaves the cell, tells the grid and manager, then back to the pool (after the shrink when animated).
    void Destroy(bool animated);
    // Ends a running animated destroy at once: the item goes back to the pool now.
    void FinishDestroy();

    // --- state ---

    int Id() const { return entityId; }
    int Level() const { return level; }
    bool IsDisabled() const { return disabled; }
    bool IsLocked() const { return lockTime > 0; }
    float LockTime() const { return lockTime; }
    int LockMax() const { return lockMax; }
    const std::string& Guid() const { return guid; }
    double SpawnTime() const { return spawnTime; }
    MergeCell* Cell() const { return cell; }
    MergeGrid* Grid() const { return grid; }
    int RuntimeId() const { return runtimeId; }
    void SetRuntimeId(int id) { runtimeId = id; }
    float CreatedAt() const { return createdAt; }
    bool IsMaxLevel() const { return isMaxLevel; }
    bool IsDragging() const { return dragging; }
    bool IsMoving() const { return moving; }
    bool IsBusy() const { return busyCount > 0; }
    OrderState OrderMark() const { return orderMark; }
    DisplayState GetDisplayState() const { return displayState; }
    bool PlacedFromInventory() const { return placedFromInventory; }
    void SetPlacedFromInventory(bool value) { placedFromInventory = value; }
    bool NearTower() const { return nearTower; }
    bool IsBouncing() const { return bouncing; }
    bool InBubble() const { return bubbleComp != nullptr; }
    // The item's configuration; null when the id and level are not configured.
    const MergeProto::MergeEntityConfig* Config() const;

    MergeDefaultComponent* DefaultComp() const { return defaultComp; }
    MergeCreatorComponent* CreatorComp() const { return creatorComp; }
    MergeBoxComponent* BoxComp() const { return boxComp; }
    MergeDeformComponent* DeformComp() const { return deformComp; }
    MergeResourceComponent* ResourceComp() const { return resourceComp; }
    MergeBoosterComponent* BoosterComp() const { return boosterComp; }
    MergeBubbleComponent* BubbleComp() const { return bubbleComp; }
    MergeDivideComponent* DivideComp() const { return divideComp; }
    MergeEtowerComponent* TowerComp() const { return towerComp; }
    MergeTimerComponent* TimerComp() const { return timerComp; }
    MergeUpgradeComponent* UpgradeComp() const { return upgradeComp; }

    Engine::Node* Root() const { return root; }
    Engine::Node* ShowNode() const { return showNode; }

private:
    void RefreshBadges();
    void ReleaseComponents();
    // Sets `moving` and re-sorts when it changed.
    void SetMoving(bool value);
    // The badge in `slot`, taken from the template pool under the root at `position` on first need.
    Engine::Node* EnsureBadge(Engine::Node*& slot, PrefabName name, Engine::Vec3 position);
    // The idle particle in `slot`, spawned under the root on first need.
    Engine::Node* EnsureParticle(ParticleObject*& slot, PrefabName effect);
    // Shows or hides an idle particle, creating it only when it is to be shown.
    void ShowParticle(ParticleObject*& slot, PrefabName effect, bool on);
    // Gives the badges, particles, bubble view and root back; forgets the view.
    void ReleaseView();
    // Ends the callbacks of the item's current use and starts a new lifetime for the next one.
    void RenewLife();

    // saved state
    int entityId = 0;
    int level = 0;
    bool disabled = false;
    float lockTime = 0;
    int lockMax = 0;
    std::string guid;
    double spawnTime = 0;
    // run-time state
    MergeCell* cell = nullptr;
    MergeGrid* grid = nullptr;
    int runtimeId = 0;
    float createdAt = 0;
    bool isMaxLevel = false;
    bool dragging = false;
    bool moving = false;
    int busyCount = 0;
    OrderState orderMark = OrderState::UnFinish;
    DisplayState displayState = DisplayState::Normal;
    bool placedFromInventory = false;
    bool nearTower = false;
    bool bouncing = false;
    // components
    MergeDefaultComponent* defaultComp = nullptr;
    MergeCreatorComponent* creatorComp = nullptr;
    MergeBoxComponent* boxComp = nullptr;
    MergeDeformComponent* deformComp = nullptr;
    MergeResourceComponent* resourceComp = nullptr;
    MergeBoosterComponent* boosterComp = nullptr;
    MergeBubbleComponent* bubbleComp = nullptr;
    MergeDivideComponent* divideComp = nullptr;
    MergeEtowerComponent* towerComp = nullptr;
    MergeTimerComponent* timerComp = nullptr;
    MergeUpgradeComponent* upgradeComp = nullptr;
    // view
    Engine::Node* root = nullptr;
    Engine::Node* showNode = nullptr;
    Engine::SpriteVisual* sprite = nullptr;
    Engine::SpriteVisual* cover = nullptr;
    std::shared_ptr<Engine::Material> material; // the item's own copy; stays with the pooled item
    Engine::Node* bubbleView = nullptr;
    Engine::StateAnimator* bubbleAnimator = nullptr;
    Engine::SpriteVisual* bubbleSprite = nullptr;
    // badges (created on first need, then toggled)
    Engine::Node* countdownBadge = nullptr;
    Engine::Node* timerBadge = nullptr;
    Engine::Node* formulaBadge = nullptr;
    Engine::Node* energyBadge = nullptr;
    Engine::Node* orderTick = nullptr;
    Engine::Node* highestBadge = nullptr;
    Engine::Node* advertBadge = nullptr;
    // idle particles (created on first need)
    ParticleObject* boxReadyParticle = nullptr;
    ParticleObject* creatorReadyParticle = nullptr;
    ParticleObject* towerParticle = nullptr;
    ParticleObject* chargedParticle = nullptr;
    ParticleObject* highestParticle = nullptr;
    ParticleObject* stockParticle = nullptr;
    ParticleObject* placedGlowParticle = nullptr;
    ParticleObject* markParticle = nullptr;
    // tweens
    Engine::Tween popIn;
    Engine::Tween returnMove;
    Engine::Tween flySequence;
    Engine::Tween hintLoop;
    Engine::Tween selectPulse;
    Engine::Tween breathing;
    Engine::Tween shake;
    Engine::Tween bounce;
    Engine::Tween destroyScale;
    Engine::Tween glowTimer;
    float breathScale = 1;
    // Direction of the running merge hint.
    Engine::Vec2 hintDir{};
    // Ends the placed-glow routine and the tween callbacks with the item's current use.
    Engine::Lifetime life;
};

} // namespace Game
