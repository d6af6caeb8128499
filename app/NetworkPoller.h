#pragma once
// On the desktop nothing tells the game that the network came or went: a thread of its own reads the system's
// network interfaces every few seconds, and the frame turns a change of that reading into the platform's
// reachability, which the reachability watcher passes on to the offline notice. Only a change of the system's own
// reading is applied, so a value set for the run stays until the system itself changes; --offline starts no
// polling at all. The reading is off the frame: the frame only compares a number.
//
//   NetworkPoller::Instance().StartFrom(DesktopNative::SystemReachability());
#include "core/Singleton.h"
#include "engine/platform/Platform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Game {

class NetworkPoller : public TickedSingleton<NetworkPoller> {
    friend class Singleton<NetworkPoller>;

public:
    static constexpr std::chrono::milliseconds DefaultInterval{3000};

    ~NetworkPoller() override;

    // Polls from now on; `first` is the system's reading that the platform was set from.
    void StartFrom(Engine::NetworkReachability first);
    void Stop() override;

    // Where the interfaces are listed, and how often they are read (tests give a folder of their own).
    void SetNetRoot(std::string root);
    std::string NetRoot() const;
    void SetInterval(std::chrono::milliseconds every);

protected:
    void OnTick() override;

private:
    NetworkPoller() = default;
    void StopThread();
    void Run(std::stop_token stop);

    mutable std::mutex mutex;
    std::condition_variable_any wake;
    std::string netRoot = "/sys/class/net";
    std::chrono::milliseconds interval = DefaultInterval;
    std::atomic<int> latest{static_cast<int>(Engine::NetworkReachability::Local)};
    Engine::NetworkReachability last = Engine::NetworkReachability::Local;
    std::jthread thread;
};

} // namespace Game
