#pragma once
// On the desktop nothing tells the game that the network came or went: the system's network interfaces are read
// again every few seconds, and a change there becomes the platform's reachability, which the reachability
// watcher passes on to the offline notice. Only a change of the system's own reading is applied, so a value set
// for the run (--offline starts no polling at all) stays until the system itself changes.
//
//   NetworkPoller::Instance().StartFrom(DesktopNative::SystemReachability());
#include "core/Singleton.h"
#include "engine/platform/Platform.h"

#include <string>

namespace Game {

class NetworkPoller : public TickedSingleton<NetworkPoller> {
    friend class Singleton<NetworkPoller>;

public:
    static constexpr double PollSeconds = 3.0;

    // Polls from now on; `first` is the system's reading that the platform was set from.
    void StartFrom(Engine::NetworkReachability first);
    // Where the interfaces are listed (tests give a folder of their own).
    void SetNetRoot(std::string root) { netRoot = std::move(root); }
    const std::string& NetRoot() const { return netRoot; }

protected:
    void OnTick() override;

private:
    NetworkPoller() = default;

    std::string netRoot = "/sys/class/net";
    Engine::NetworkReachability last = Engine::NetworkReachability::Local;
    double nextPoll = 0;
};

} // namespace Game
