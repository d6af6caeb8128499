/*
 * Draws the town map's buildings, badges and fog from configuration, and turns picture names into
 * sprite ids. A building reads the player's saved level and stage again at each Refresh, while a
 * badge works from the level and stage last given to its Setup. In the badge, state and progress
 * together choose the background, so SetState and SetProgress both store their value first and end
 * in RefreshBackground. The badge's pop-in tween and unlock routine go on after the call that
 * starts them, so each has its own guard against the badge being destroyed meanwhile.
 */
#include "map/MergeMapObjects.h"

#include "board/BoardTypes.h"
#include "core/EnumNames.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/VisualBehaviours.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Routine.h"
#include "engine/input/HitBox.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/StateAnimator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/text/WorldLabel.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"

#include <algorithm>
#include <array>
#include <string>

namespace Game {

void RegisterMapComponents(Engine::ComponentRegistry& registry) {
    registry.Register<MergeMapBuilding>("Game.MergeMapBuilding");
    registry.Register<MergeMapHud>("Game.MergeMapHud");
    registry.Register<MergeMapUnknownArea>("Game.MergeMapUnknownArea");
}

int MapBlockSprite(std::string_view name) {
    const ResMgr* res = ResMgr::Instance();
    return res && !name.empty() ? res->GetMapTileSprite(name) : -1;
}

// Doubles as an existence test: PictureName tries the scaffold name here and takes an id below 0
// to mean that there is no such picture.
int MapBuildingSprite(std::string_view name) {
    const ResMgr* res = ResMgr::Instance();
    return res && !name.empty() ? res->GetMapBuildingSprite(name) : -1;
}

int MapDecorateSprite(std::string_view name) {
    const ResMgr* res = ResMgr::Instance();
    return res && !name.empty() ? res->GetMapDecorateSprite(name) : -1;
}

namespace {

// Resolves the path again at each call and keeps no pointer. Null means either that the path leads
// to no node or that the node lacks a T, so callers test the result once for both.
template <class T> T* PartOf(const Engine::NodePath& path) {
    Engine::Node* node = path.node.Get();
    return node ? node->Get<T>() : nullptr;
}

void Show(Engine::Node* node, bool on) {
    if (node) node->SetActive(on);
}

} // namespace

// ---- MergeMapBuilding

void MergeMapBuilding::OnCreated() {
    LookUp();
}

// OnCreated, Setup and Refresh all call this, so the parts are found whichever runs first. The
// flag is set before the search: a child missing the first time is not looked for again.
void MergeMapBuilding::LookUp() {
    if (lookedUp) return;
    lookedUp = true;
    if (Engine::Node* cur = GetNode()->Find(CurBuildingChild)) {
        curSprite = cur->Get<Engine::SpriteVisual>();
        curCollider = cur->Get<Engine::HitBox>();
    }
    if (Engine::Node* pre = GetNode()->Find(PreBuildingChild)) preSprite = pre->Get<Engine::SpriteVisual>();
}

int MergeMapBuilding::BuildingId() const {
    return group ? group->id() : 0;
}

// A null group is stored but changes nothing on screen; the position, picture and tap area stay as
// they were until a later Refresh.
void MergeMapBuilding::Setup(const MergeProto::MapBuildingConfigGroup* value) {
    LookUp();
    group = value;
    if (!group) return;
    GetNode()->SetLocalPosition({group->x(), group->y(), 0});
    if (curSprite) curSprite->SetSortOrder(group->order());
    Refresh();
}

// Levels count from 0, so a list of 3 entries answers levels 0 to 2 and gives null for -1 or 3.
const MergeProto::MapBuildingConfig* MergeMapBuilding::GetLevelConfig(int level) const {
    if (!group || level < 0 || level >= group->list_size()) return nullptr;
    return &group->list(level);
}

std::string MergeMapBuilding::PictureName(const MergeProto::MapBuildingConfig& config, int level, int stage) {
    if (level != 0 || stage <= 0 || config.stages_size() == 0) return config.resname();
    // Cuts at the last underscore, so a key may hold underscores itself: "town_hall_0" gives
    // "town_hall" and then "town_hall_scaffold". A name without one has no key to build on and is
    // used as it is.
    const std::size_t cut = config.resname().rfind('_');
    if (cut == std::string::npos) return config.resname();
    std::string scaffold = config.resname().substr(0, cut) + std::string(ScaffoldSuffix);
    return MapBuildingSprite(scaffold) >= 0 ? scaffold : config.resname();
}

void MergeMapBuilding::Refresh() {
    LookUp();
    // Without a group the id is 0; the player data is still asked for a level, but GetLevelConfig
    // then returns null whatever the answer.
    const int id = BuildingId();
    const int level = PlayerDataMgr::GetBuildingLevel(id);
    const MergeProto::MapBuildingConfig* config = GetLevelConfig(level);
    if (curSprite)
        curSprite->SetSpriteId(config ? MapBuildingSprite(PictureName(*config, level, PlayerDataMgr::GetBuildingStage(id)))
                                      : -1);
    if (!curCollider) return;
    // The new offset and size go in before the box is enabled below, so it is not switched on with
    // the area of another level. Without an entry the old area stays in the disabled box.
    if (config) {
        curCollider->SetOffset({config->collideroffsetx(), config->collideroffsety()});
        curCollider->SetSize({config->collidersizex(), config->collidersizey()});
    }
    curCollider->SetEnabled(config != nullptr);
}

// ---- MergeMapHud

Engine::SpriteVisual* MergeMapHud::BgSpr() const {
    return PartOf<Engine::SpriteVisual>(bgSpr);
}

Engine::WorldLabel* MergeMapHud::UnlockLvTmp() const {
    return PartOf<Engine::WorldLabel>(unlockLvTmp);
}

SpriteProgressHor* MergeMapHud::UpgradePro() const {
    return PartOf<SpriteProgressHor>(upgradePro);
}

Engine::SpriteVisual* MergeMapHud::PortraitSpr() const {
    return PartOf<Engine::SpriteVisual>(portraitSpr);
}

Engine::StateAnimator* MergeMapHud::LockAnim() const {
    return PartOf<Engine::StateAnimator>(lockAnim);
}

bool MergeMapHud::HintShown() const {
    Engine::Node* hint = UpgradeHintGo();
    return hint && hint->IsActiveSelf();
}

// The level and stage are stored first because the lookups and refreshes below read them, and the
// three configurations must be in place before the first refresh. The lock state and visibility
// are not touched; those belong to SetState and SetShown.
void MergeMapHud::Setup(int id, int levelValue, int stageValue) {
    level = levelValue;
    stage = stageValue;
    const ConfigMgr& config = ConfigMgr::Instance();
    groupConfig = config.GetBuildingGroup(id);
    levelConfig = config.GetBuilding(id, level);
    stageConfig = config.GetBuildingStage(id, level, stage);
    BuildingId = id;
    RefreshUnlockText();
    RefreshIcons();
    RefreshPortrait();
    RefreshProgress();
}

void MergeMapHud::RefreshUnlockText() {
    if (!groupConfig) return;
    if (Engine::WorldLabel* label = UnlockLvTmp())
        LanguageMgr::Instance().SetTextFormat(label, "BuildingHudUnlockLv", false, groupConfig->unlocklv());
}

void MergeMapHud::RefreshIcons() {
    // Stages count from 0: with 3 stages, stage 2 or above is the last and shows the upgrade icon,
    // stages 0 and 1 the next-stage icon. A missing level entry or an empty stage list counts as
    // not last.
    const bool last = levelConfig && levelConfig->stages_size() > 0 && stage >= levelConfig->stages_size() - 1;
    Show(UpgradeIconGo(), last);
    Show(UpstageIconGo(), !last);
}

void MergeMapHud::RefreshPortrait() {
    // Stays -1 if the group, its story or a portrait matching the role's name is missing, so a
    // badge set up again for another building does not keep the previous portrait.
    int sprite = -1;
    if (groupConfig) {
        if (const auto* story = ConfigMgr::Instance().GetMiniGame(groupConfig->storyid()))
            if (auto portrait = EnumFromName<OrderPortrait>(story->role()))
                sprite = GameUtil::GetPortraitSprite(static_cast<int>(*portrait));
    }
    SetPortrait(sprite);
}

void MergeMapHud::RefreshProgress() {
    // Without a stage entry the bar, the hint and the stored progress keep their last values.
    if (!stageConfig) return;
    const PropMgr& props = PropMgr::Instance();
    const std::array<std::pair<int, PropType>, 5> costs = {{
        {stageConfig->costmoney(), PropType::Money},
        {stageConfig->costmaterial1(), PropType::BuildingMaterial1},
        {stageConfig->costmaterial2(), PropType::BuildingMaterial2},
        {stageConfig->costmaterial3(), PropType::BuildingMaterial3},
        {stageConfig->costmaterial4(), PropType::BuildingMaterial4},
    }};
    // Costs of 0 or less are not asked for and count neither here nor in the loop. One cost of 100
    // with 25 held gives 0.25. Two costs, 100 with 100 held and 4 with 3 held, give (1 + 0) / 2 =
    // 0.5, and the hint is off.
    const auto counted = std::count_if(costs.begin(), costs.end(), [](const auto& c) { return c.first > 0; });
    const bool fraction = counted == 1;
    bool affordable = true;
    float sum = 0;
    for (const auto& [cost, type] : costs) {
        if (cost <= 0) continue;
        const int held = props.GetProp(type);
        if (held < cost) affordable = false;
        if (fraction)
            sum += std::clamp(static_cast<float>(held) / static_cast<float>(cost), 0.f, 1.f);
        else
            sum += held >= cost ? 1.f : 0.f;
    }
    Show(UpgradeHintGo(), affordable);
    // Dividing only from two costs up also avoids a division by zero when no cost is positive.
    SetProgress(counted < 2 ? sum : sum / static_cast<float>(counted));
}

void MergeMapHud::SetProgress(float value) {
    if (SpriteProgressHor* bar = UpgradePro()) bar->SetProgress(value);
    progress = value;
    RefreshBackground();
}

void MergeMapHud::RefreshBackground() {
    Engine::SpriteVisual* bg = BgSpr();
    if (!bg) return;
    // Both conditions can change on their own, so this runs after either does. Several fully
    // covered costs sum to their count, and the division gives exactly 1, which makes the
    // comparison dependable.
    const bool ready = state == HudState::Upgrade && progress >= 1;
    bg->SetSpriteId(ready ? upgradeBg.id : normalBg.id);
}

void MergeMapHud::SetState(HudState value) {
    state = value;
    Show(LockGo(), state == HudState::Lock);
    Show(UpgradeGo(), state == HudState::Upgrade);
    Show(GameGo(), state == HudState::Game);
    RefreshBackground();
}

// Does nothing if the badge is already in the wanted state, so repeated calls do not restart the
// pop-in. A badge starts as shown, so its first effective call is one that hides it.
void MergeMapHud::SetShown(bool show, bool animate) {
    if (shown == show) return;
    shown = show;
    // A tween still running would go on writing the scale and undo the value set below.
    popIn.Kill();
    if (show && animate)
        PlayPopIn();
    else
        GetNode()->SetLocalScale(show ? 1.f : 0.f);
}

// Grows from 0.4 to 1 in 0.3 s; OutBack overshoots the final size a little before settling. It
// leaves the shown flag alone, so it can replay on a badge that is already visible.
void MergeMapHud::PlayPopIn() {
    popIn.Kill();
    GetNode()->SetLocalScale(PopInFrom);
    popIn = Engine::Tweens::Scale(GetNode(), 1.f, PopInSeconds).Ease(Engine::Ease::OutBack).AtComplete([this] {
        popIn = {};
    });
}

// The tween's completion callback holds a bare this, so the tween must not outlive the component.
void MergeMapHud::OnDestroyed() {
    popIn.Kill();
}

namespace {

// The Ref is taken by value and so lives in the coroutine's frame, which lets the lambda hold it
// by reference across the wait. It is tested again after each point where the badge may have gone.
Engine::Routine UnlockRoutine(Engine::Ref<MergeMapHud> hud) {
    auto play = [&hud](std::string_view state) {
        if (!hud) return;
        if (Engine::StateAnimator* anim = hud->LockAnim())
            anim->Play(state);
    };
    if (!hud) co_return;
    // The lock's node has to be on before its "Break" state plays, so the state is set first.
    // SetShown pops the badge in only if it was hidden.
    hud->SetState(HudState::Lock);
    hud->SetShown(true, true);
    play("Break");
    co_await Engine::WaitGame(MergeMapHud::UnlockBreakSeconds);
    if (!hud) co_return;
    hud->SetState(HudState::Upgrade);
    play("Idle");
}

} // namespace

// The call returns without waiting for the sequence. The routine gets both a Ref to the badge and
// the component's life token, as it runs on a host outside this component.
void MergeMapHud::PlayUnlock() {
    RoutineTask::Get()->Run(UnlockRoutine(Engine::Ref<MergeMapHud>(this)), Life().Token());
}

void MergeMapHud::SetPortrait(int spriteId) {
    if (Engine::SpriteVisual* portrait = PortraitSpr()) portrait->SetSpriteId(spriteId);
}

// ---- MergeMapUnknownArea

Engine::SpriteVisual* MergeMapUnknownArea::Spr() const {
    return PartOf<Engine::SpriteVisual>(spr);
}

Engine::WorldLabel* MergeMapUnknownArea::Tmp() const {
    return PartOf<Engine::WorldLabel>(tmp);
}

void MergeMapUnknownArea::RefreshText() {
    if (Engine::WorldLabel* label = Tmp()) LanguageMgr::Instance().SetText(label, TextKey);
}

// The text goes one step above the fog so that the fog does not cover it; whoever hands out orders
// should count on both values being used.
void MergeMapUnknownArea::SetOrder(int order) {
    if (Engine::SpriteVisual* sprite = Spr()) sprite->SetSortOrder(order);
    if (Engine::WorldLabel* label = Tmp()) label->SetSortOrder(order + 1);
}

} // namespace Game
