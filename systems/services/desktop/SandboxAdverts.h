#pragma once
// The desktop's advert service: reports itself initialised at once (outside the consent region), loads
// an advert of either unit on the next frame (or fails to when the fail switch is on), and shows a loaded advert
// as a full-screen overlay with a countdown over a few seconds of game time and a Skip button. Running to the
// end pays a small sandbox revenue, grants the reward (rewarded unit) and closes; Skip only closes; a tap on the
// backdrop counts as a click. Nothing reaches the game below while it shows.
#include "engine/anim/Timers.h"
#include "engine/base/Lifetime.h"
#include "engine/scene/Ref.h"
#include "systems/services/IAdMediationService.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace Engine {
class Label;
class Node;
} // namespace Engine

namespace Game {

class SandboxAdverts : public IAdMediationService {
public:
    static constexpr std::string_view OverlayName = "SandboxAdvert";
    static constexpr std::string_view NetworkName = "Sandbox";

    struct Settings {
        float showSeconds = 5;          // game time from the start of an advert to its end
        double revenueDollars = 0.0015; // paid per finished advert
    };

    SandboxAdverts() = default;
    explicit SandboxAdverts(Settings s) : settings(s) {}
    ~SandboxAdverts() override;

    // Every later load fails (to exercise the back-off).
    void SetFailLoads(bool on) { failLoads = on; }
    bool FailLoads() const { return failLoads; }
    const Settings& GetSettings() const { return settings; }
    bool IsShowing() const;
    int LoadRequests() const { return loadRequests; }
    // The countdown's text while an advert shows.
    std::string CountdownText() const;

    std::string Name() const override { return "SandboxMediation"; }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void Initialise(std::function<void(ConsentGeography)> onInitialised) override;
    void SetEvents(AdFormat format, AdEvents events) override;
    void Load(AdFormat format, const std::string& unitId) override;
    bool IsReady(AdFormat format, const std::string& unitId) const override;
    void Show(AdFormat format, const std::string& unitId) override;
    void ShowDebugger() override;
    void SetHasUserConsent(bool consent) override { userConsent = consent; }
    bool HasUserConsent() const { return userConsent; }

private:
    // Runs fn on the next frame while this service lives.
    void Later(std::function<void()> fn);
    const AdEvents& EventsOf(AdFormat format);
    void Tick();
    void Finish();
    void Skip();
    void Close();

    Settings settings;
    bool failLoads = false;
    bool userConsent = false;
    std::string sdkKey;
    int loadRequests = 0;
    std::map<AdFormat, AdEvents> events;
    std::set<std::pair<AdFormat, std::string>> loaded;
    Engine::Ref<Engine::Node> overlay;
    Engine::Ref<Engine::Label> countdown;
    Engine::TimerHandle ticker;
    AdFormat showingFormat = AdFormat::Rewarded;
    std::string showingUnit;
    double shownAt = 0;
    Engine::Lifetime life;
};

} // namespace Game
