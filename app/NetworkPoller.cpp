/*
 * A worker thread reads the system's reachability into an atomic; the frame's tick compares it
 * with the last value it passed on and hands a change to the platform. The mutex guards only the
 * folder and the interval, so a tick does not wait for a reading in progress.
 */
#include "app/NetworkPoller.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "systems/services/desktop/DesktopNative.h"

namespace Game {

NetworkPoller::~NetworkPoller() {
    StopThread();
}

void NetworkPoller::StartFrom(Engine::NetworkReachability first) {
    // The old thread must be gone first: a late reading of its own could overwrite the new
    // starting value and pass for a change.
    StopThread();
    last = first;
    latest.store(static_cast<int>(first));
    thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    Start();
}

void NetworkPoller::Stop() {
    StopThread();
    TickedSingleton::Stop();
}

void NetworkPoller::SetNetRoot(std::string root) {
    std::lock_guard lock(mutex);
    netRoot = std::move(root);
}

std::string NetworkPoller::NetRoot() const {
    std::lock_guard lock(mutex);
    return netRoot;
}

void NetworkPoller::SetInterval(std::chrono::milliseconds every) {
    {
        std::lock_guard lock(mutex);
        interval = every;
    }
    // The ended wait is followed by a reading, so a changed interval also brings one reading at
    // once.
    wake.notify_all();
}

void NetworkPoller::StopThread() {
    if (!thread.joinable()) return;
    thread.request_stop();
    wake.notify_all();
    thread.join();
}

void NetworkPoller::Run(std::stop_token stop) {
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        // A new interval ends the wait at once.
        const std::chrono::milliseconds every = interval;
        wake.wait_for(lock, stop, every, [this, every] { return interval != every; });
        if (stop.stop_requested()) return;
        const std::string root = netRoot;
        // The reading works on a copy of the folder and without the lock, so the setters do not
        // wait for it.
        lock.unlock();
        latest.store(static_cast<int>(DesktopNative::SystemReachability(root)));
        lock.lock();
    }
}

void NetworkPoller::OnTick() {
    const auto read = static_cast<Engine::NetworkReachability>(latest.load());
    if (read == last) return;
    last = read;
    if (!Engine::HasContext() || !Engine::Ctx().platform) return;
    Log::Info("NetworkPoller: the system's network is {0}", read == Engine::NetworkReachability::None ? "gone" : "back");
    Engine::Ctx().platform->SetReachability(read);
}

} // namespace Game
