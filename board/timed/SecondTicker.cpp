#include "board/timed/SecondTicker.h"
#include "core/GameClock.h"

#include "board/rewards/GrowUpMgr.h"
#include "board/rewards/Privileges.h"
#include "board/timed/EndlessTreasureMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "systems/rewards/DailyTaskMgr.h"

#include <algorithm>

namespace Game {

void SecondTicker::Start() {
    TickedSingleton::Start();
    // A new app starts its game time at 0 again: count from there rather than from the old app's time.
    if (GameClock::EngineTime() < lastTime) lastTime = 0;
    // The fixed members, in their order, first (singletons that live for the process); members added by
    // others stay after them.
    SecondTickable* const fixed[] = {
        &DailyTaskMgr::Instance(),         &GrowUpMgr::Instance(),          &EndlessTreasureMgr::Instance(),
        &DailyEnergyPrivilege::Instance(), &InventoryPrivilege::Instance(), &SkipBubblePrivilege::Instance(),
    };
    std::vector<Member> extra;
    for (const Member& m : features)
        if (std::find(std::begin(fixed), std::end(fixed), m.member) == std::end(fixed)) extra.push_back(m);
    features.clear();
    for (SecondTickable* member : fixed)
        features.push_back({member, Engine::LifetimeToken::Forever()});
    features.insert(features.end(), extra.begin(), extra.end());
}

bool SecondTicker::Listed(const SecondTickable* member) const {
    return std::any_of(features.begin(), features.end(),
                       [member](const Member& m) { return m.member == member && m.life.Alive(); });
}

void SecondTicker::Add(SecondTickable* member, Engine::LifetimeToken owner) {
    if (!member || !owner.Alive() || Listed(member)) return;
    Remove(member); // an entry whose owner has ended
    features.push_back({member, std::move(owner)});
}

void SecondTicker::Remove(SecondTickable* member) {
    std::erase_if(features, [member](const Member& m) { return m.member == member; });
}

std::vector<SecondTickable*> SecondTicker::Members() const {
    std::vector<SecondTickable*> live;
    for (const Member& m : features)
        if (m.life.Alive()) live.push_back(m.member);
    return live;
}

void SecondTicker::OnTick() {
    const double now = GameClock::EngineTime();
    // The game time went back (a new app): start the second from here.
    if (now < lastTime) lastTime = now;
    if (now - lastTime < Interval) return;
    lastTime = now;
    std::erase_if(features, [](const Member& m) { return !m.life.Alive(); });
    // A member may add or remove members while it steps: walk a copy, and skip one removed or ended meanwhile.
    // The copy reuses the buffer of the last second's.
    std::vector<Member> members = std::move(stepping);
    members.assign(features.begin(), features.end());
    for (const Member& m : members) {
        if (!m.member || !Listed(m.member)) continue;
        SecondTickable* member = m.member;
        Engine::SafeCall("SecondTicker.OnSecond", [member] { member->OnSecond(); });
    }
    members.clear();
    stepping = std::move(members);
}

} // namespace Game
