#include "board/timed/SecondTicker.h"

#include "board/rewards/GrowUpMgr.h"
#include "board/rewards/Privileges.h"
#include "board/timed/EndlessTreasureMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "systems/rewards/DailyTaskMgr.h"

#include <algorithm>

namespace Game {

double SecondTicker::GameTime() {
    if (!Engine::HasContext()) return 0.0;
    const auto* clock = Engine::Ctx().clock.get();
    return clock ? clock->GameTime() : 0.0;
}

void SecondTicker::Start() {
    TickedSingleton::Start();
    // A new app starts its game time at 0 again: count from there rather than from the old app's time.
    if (GameTime() < lastTime) lastTime = 0;
    // The fixed members, in their order, first; members added by others stay after them.
    const std::vector<SecondTickable*> fixed = {
        &DailyTaskMgr::Instance(),         &GrowUpMgr::Instance(),          &EndlessTreasureMgr::Instance(),
        &DailyEnergyPrivilege::Instance(), &InventoryPrivilege::Instance(), &SkipBubblePrivilege::Instance(),
    };
    std::vector<SecondTickable*> extra;
    for (SecondTickable* member : features)
        if (std::find(fixed.begin(), fixed.end(), member) == fixed.end()) extra.push_back(member);
    features = fixed;
    features.insert(features.end(), extra.begin(), extra.end());
}

void SecondTicker::Add(SecondTickable* member) {
    if (!member || std::find(features.begin(), features.end(), member) != features.end()) return;
    features.push_back(member);
}

void SecondTicker::Remove(SecondTickable* member) {
    features.erase(std::remove(features.begin(), features.end(), member), features.end());
}

void SecondTicker::OnTick() {
    const double now = GameTime();
    // The game time went back (a new app): start the second from here.
    if (now < lastTime) lastTime = now;
    if (now - lastTime < Interval) return;
    lastTime = now;
    // A member may add or remove members while it steps: walk a copy, and skip one removed meanwhile.
    const std::vector<SecondTickable*> members = features;
    for (SecondTickable* member : members) {
        if (!member || std::find(features.begin(), features.end(), member) == features.end()) continue;
        Engine::SafeCall("SecondTicker.OnSecond", [member] { member->OnSecond(); });
    }
}

} // namespace Game
