#pragma once
// The advert mediation service as the platform layer offers it: one rewarded and one interstitial unit, loaded,
// checked and shown by unit identifier. The service answers later (never inside the call that asked), on the main
// thread, through the handlers the advert component (AdMediationSdk) registers. On a desktop the sandbox adverts
// (desktop/SandboxAdverts) stand in for it.
#include <functional>
#include <string>
#include <string_view>

namespace Game {

enum class AdFormat { Interstitial, Rewarded };

// Where the user is, as far as consent rules go.
enum class ConsentGeography { Unknown, Gdpr, Other };

// What the service knows of one paid impression.
struct AdImpression {
    double revenueDollars = 0;
    std::string network;
    std::string adUnitId;
    std::string placement;
};

// The events of one format. Unset handlers are skipped.
struct AdEvents {
    std::function<void(const std::string& unitId)> loaded;
    std::function<void(const std::string& unitId, int errorCode)> loadFailed;
    std::function<void(const std::string& unitId, const std::string& network)> displayed;
    std::function<void(const std::string& unitId)> displayFailed;
    std::function<void(const std::string& unitId)> clicked;
    std::function<void(const std::string& unitId)> hidden;
    std::function<void(const std::string& unitId)> rewardReceived;
    std::function<void(const std::string& unitId, const AdImpression& impression)> revenuePaid;
};

class IAdMediationService {
public:
    virtual ~IAdMediationService() = default;

    // The mediation service's name (the "platform" of the ad-impression reports).
    virtual std::string Name() const = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the initialisation; onInitialised runs once when it has finished.
    virtual void Initialise(std::function<void(ConsentGeography)> onInitialised) = 0;
    // Replaces the handlers of a format.
    virtual void SetEvents(AdFormat format, AdEvents events) = 0;
    virtual void Load(AdFormat format, const std::string& unitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unitId) const = 0;
    virtual void Show(AdFormat format, const std::string& unitId) = 0;
    virtual void ShowDebugger() = 0;
    // Whether the user consents to personalised adverts (told once the privacy policy is accepted).
    virtual void SetHasUserConsent(bool consent) = 0;
};

} // namespace Game
