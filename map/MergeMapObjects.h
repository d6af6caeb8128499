#pragma once
// The objects on the town map, all made and pooled by MergeMapMgr from the configuration tables:
//
//   MergeMapBuilding     (MERGE_MAP_BUILDING)      a building: the picture of its level (the scaffold while its
//                                                  first level is under way) and its tap area
//   MergeMapHud          (MERGE_MAP_HUD)           the badge above a building: its lock and unlock level, the
//                                                  progress toward the next step, the story character
//   MergeMapUnknownArea  (MERGE_MAP_UNKNOWN_AREA)  the fog over the coast not yet opened, with its text
//   MapTile, DecorateEntry                         a ground block and a decoration (a node and its sprite)
//
// The components find their parts by the node paths of their template (see assets/templates/MERGE_MAP_*.json);
// a missing part is skipped by every operation that would touch it.
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace Engine {
class ComponentRegistry;
class HitBox;
class Node;
class SpriteVisual;
class StateAnimator;
class WorldLabel;
} // namespace Engine

namespace MergeProto {
class MapBuildingConfig;
class MapBuildingConfigGroup;
class MapBuildingStageConfig;
class MapDecorateConfig;
} // namespace MergeProto

namespace Game {

class SpriteProgressHor;

// Registers "Game.MergeMapBuilding", "Game.MergeMapHud" and "Game.MergeMapUnknownArea".
void RegisterMapComponents(Engine::ComponentRegistry& registry);

// The sprite ids of the map's pictures by name (the manifest's AllMapBlocks, AllMapBuildings, AllMapDecorates);
// -1 for an empty name, an unknown one, or without a resource manager.
int MapBlockSprite(std::string_view name);
int MapBuildingSprite(std::string_view name);
int MapDecorateSprite(std::string_view name);

// A ground block.
struct MapTile {
    Engine::Ref<Engine::Node> node;
    Engine::Ref<Engine::SpriteVisual> sprite;
};

// A decoration; config is null until it is placed.
struct DecorateEntry {
    Engine::Ref<Engine::Node> node;
    Engine::Ref<Engine::SpriteVisual> sprite;
    const MergeProto::MapDecorateConfig* config = nullptr;
};

class MergeMapBuilding : public Engine::Component {
public:
    static constexpr std::string_view CurBuildingChild = "cur_building";
    static constexpr std::string_view PreBuildingChild = "pre_building";
    // The scaffold picture of a building: "<key>_scaffold", where <key> is its level picture's name up to the
    // last '_' ("bakery_0" -> "bakery_scaffold"). It shows the ruin under repair, so it stands for the first level
    // only: at level 0 once a stage is built (and the picture exists); every other level shows its own picture.
    static constexpr std::string_view ScaffoldSuffix = "_scaffold";
    static std::string PictureName(const MergeProto::MapBuildingConfig& config, int level, int stage);

    // Keeps the group, places the node at the group's (X, Y), gives the picture the group's sorting order and
    // refreshes.
    void Setup(const MergeProto::MapBuildingConfigGroup* group);
    // With the building's saved level and stage: the picture (PictureName) and the level's tap area, enabled.
    // Without a level entry: no picture and the tap area off. The stage matters, so the building screen refreshes
    // after every step it builds.
    void Refresh();
    void RefreshVisual() { Refresh(); }
    // The group's List entry at the level; null outside it or without a group.
    const MergeProto::MapBuildingConfig* GetLevelConfig(int level) const;

    const MergeProto::MapBuildingConfigGroup* GetGroup() const { return group; }
    void SetGroup(const MergeProto::MapBuildingConfigGroup* value) { group = value; }
    int BuildingId() const;
    Engine::Node* GetTransform() const { return GetNode(); }
    Engine::SpriteVisual* CurBuilding() const { return curSprite.Get(); }
    Engine::HitBox* CurCollider() const { return curCollider.Get(); }
    // The sprite of the "pre_building" child, which nothing draws into.
    Engine::SpriteVisual* PreBuilding() const { return preSprite.Get(); }

    template <class V> void Fields(V&) {}

protected:
    void OnCreated() override;

private:
    void LookUp();

    const MergeProto::MapBuildingConfigGroup* group = nullptr;
    Engine::Ref<Engine::SpriteVisual> curSprite;
    Engine::Ref<Engine::SpriteVisual> preSprite;
    Engine::Ref<Engine::HitBox> curCollider;
    bool lookedUp = false;
};

enum class HudState : int { Lock = 0, Upgrade = 1, Game = 2 };

class MergeMapHud : public Engine::Component {
public:
    static constexpr float PopInFrom = 0.4f;
    static constexpr float PopInSeconds = 0.3f;
    static constexpr float UnlockBreakSeconds = 1.1f;

    // Stores the building, its level and stage and their configurations, then refreshes the unlock text, the
    // icons, the portrait and the progress.
    void Setup(int id, int level, int stage);
    // "BuildingHudUnlockLv" with the group's unlock level.
    void RefreshUnlockText();
    // The last stage of the level shows the upgrade icon, any other the next-stage icon.
    void RefreshIcons();
    // The story character's portrait (the MiniGameConfig of the group's StoryID names it by its Role).
    void RefreshPortrait();
    // The share of the current stage's costs the player holds (one cost: how far it goes; several: the part of
    // them that is covered) and the hint when all are covered.
    void RefreshProgress();
    void SetState(HudState value);
    void RefreshBackground();
    // Shown by scale (1 or 0; the object stays on); showing with animate pops in.
    void SetShown(bool show, bool animate);
    void PlayPopIn();
    // Lock, shown, the lock breaks, then after 1.1 s the state is Upgrade. Runs on the game's routine host.
    void PlayUnlock();
    void SetProgress(float value);
    void SetPortrait(int spriteId);

    int BuildingId = 0;
    HudState State() const { return state; }
    bool IsShown() const { return shown; }
    float Progress() const { return progress; }
    int Level() const { return level; }
    int Stage() const { return stage; }
    bool HintShown() const;

    // The parts (for the tests and the guide's pointer).
    Engine::Node* Trans() const { return GetNode(); }
    Engine::SpriteVisual* BgSpr() const;
    Engine::Node* LockGo() const { return lockGo.node.Get(); }
    Engine::Node* UpgradeGo() const { return upgradeGo.node.Get(); }
    Engine::Node* GameGo() const { return gameGo.node.Get(); }
    Engine::WorldLabel* UnlockLvTmp() const;
    SpriteProgressHor* UpgradePro() const;
    Engine::SpriteVisual* PortraitSpr() const;
    Engine::Node* UpgradeHintGo() const { return upgradeHintGo.node.Get(); }
    Engine::Node* UpgradeIconGo() const { return upgradeIconGo.node.Get(); }
    Engine::Node* UpstageIconGo() const { return upstageIconGo.node.Get(); }
    // The lock's animator (states "Break" and "Idle").
    Engine::StateAnimator* LockAnim() const;

    template <class V> void Fields(V& v) {
        v("NormalBg", normalBg);
        v("UpgradeBg", upgradeBg);
        v("BgSpr", bgSpr);
        v("LockGo", lockGo);
        v("LockAnim", lockAnim);
        v("UpgradeGo", upgradeGo);
        v("GameGo", gameGo);
        v("UnlockLvTmp", unlockLvTmp);
        v("UpgradePro", upgradePro);
        v("PortraitSpr", portraitSpr);
        v("UpgradeHintGo", upgradeHintGo);
        v("UpgradeIconGo", upgradeIconGo);
        v("UpstageIconGo", upstageIconGo);
    }

protected:
    void OnDestroyed() override;

private:
    Engine::SpriteRef normalBg, upgradeBg;
    Engine::NodePath bgSpr, lockGo, lockAnim, upgradeGo, gameGo, unlockLvTmp, upgradePro, portraitSpr, upgradeHintGo,
        upgradeIconGo, upstageIconGo;

    HudState state = HudState::Lock;
    bool shown = true;
    int level = 0;
    int stage = 0;
    const MergeProto::MapBuildingConfigGroup* groupConfig = nullptr;
    const MergeProto::MapBuildingConfig* levelConfig = nullptr;
    const MergeProto::MapBuildingStageConfig* stageConfig = nullptr;
    Engine::Tween popIn;
    float progress = 0;
};

class MergeMapUnknownArea : public Engine::Component {
public:
    static constexpr std::string_view TextKey = "UnknownAreaDesc";

    // The text of "UnknownAreaDesc" into the label.
    void RefreshText();
    // The fog's sorting order is order, its text's order + 1.
    void SetOrder(int order);

    Engine::Node* Trans() const { return GetNode(); }
    Engine::SpriteVisual* Spr() const;
    Engine::WorldLabel* Tmp() const;

    template <class V> void Fields(V& v) {
        v("Spr", spr);
        v("Tmp", tmp);
    }

private:
    Engine::NodePath spr, tmp;
};

} // namespace Game
