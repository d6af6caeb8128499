/*
 * Turns a tapped item into a player resource and then removes it. The tap takes type and amount
 * from the configuration and hands them to a static grant, which can also be called without this
 * component. Most types are added to the player's props directly, while infinite energy leaves as
 * an event for the board screen.
 */
#include "board/components/MergeResourceComponent.h"

#include "board/BoardSound.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Variant.h"
#include "core/ZEventSystem.h"
#include "engine/base/Fail.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"

namespace Game {

namespace {

// Diamonds won from an item, for the diamond-flow analytics.
void LogDiamondGain(int amount) {
    // The sign becomes the change type and the number is sent without it: -5 is logged as 5 under
    // the spending label. Zero is not logged.
    if (amount == 0) return;
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params["change_type"] = amount > 0 ? "获得" : "消耗";
    params["change_num"] = amount > 0 ? amount : -amount;
    params["change_reason"] = "MergeResource";
    AnalyticsMgr::TrackEvent("diamonds_change", params);
}

} // namespace

void MergeResourceComponent::Init(const MergeProto::MergeResourceComponentConfig* config_,
                                  const MergeResourceComponentData*) {
    config = config_;
}

void MergeResourceComponent::Save(MergeEntityData& out) const {
    out.MergeResource = TakeRecord<MergeResourceComponentData>();
}

void MergeResourceComponent::Dispose() {
    config = nullptr;
}

bool MergeResourceComponent::OnTap(MergeEntity* item) {
    if (item == nullptr) return false;
    PlayBoardSound(AudioName::SFX_UNI_SOURCE_SHOW);
    // Must come before Destroy: the grant reads the item's cell, id and level, and the type and
    // amount come from a configuration pointer that Dispose clears.
    Grant(item, Type(), config != nullptr ? config->num() : 0);
    item->Destroy(true);
    MergeGameMgr::Instance().MarkDirty();
    return true;
}

void MergeResourceComponent::Grant(MergeEntity* item, ResourceType type, int amount) {
    if (type == ResourceType::None || item == nullptr || amount <= 0) return;
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    // An item without a cell falls back to a default position, so the grant still goes through and
    // only the place of the effect changes.
    const Engine::Vec2 world = item->Cell() != nullptr ? item->Cell()->Position() : Engine::Vec2{};
    const Engine::Vec2 screen = mgr.WorldToScreen(world);
    if (type == ResourceType::InfinityEnergy) {
        // The board screen flies the reward and grants it.
        ZEventSystem::Dispatch(ZEventType::OnEntityAddProp, Args(screen, item->Id(), item->Level(), type, amount));
        // Leaving here keeps the reward from being added a second time below.
        return;
    }
    if (type == ResourceType::Diamond) LogDiamondGain(amount);
    PropMgr::Instance().AddProp(type, amount, PropChangeReason::ResourceEntity, false, true);
    // The hook is optional and runs after the amount has been added, so it serves display and not
    // the grant.
    const auto& hook = MergeGameMgr::GetHooks().showGetProp;
    if (hook) Engine::SafeCall("MergeResourceComponent.showGetProp", hook, type, amount, screen);
}

// The configured id is cast without a check, so it has to be a value of ResourceType. Without a
// configuration the result is None, which Grant ignores.
ResourceType MergeResourceComponent::Type() const {
    return config != nullptr ? static_cast<ResourceType>(config->id()) : ResourceType::None;
}

} // namespace Game
