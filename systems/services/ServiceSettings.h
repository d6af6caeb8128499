#pragma once
// The settings of the platform services, read from the text resource "services" (assets/settings/services.json):
//
//   { "native":   { "sdkClass": "...", "analyticsClass": "..." },
//     "adverts":  { "sdkKey": "<86 letters, digits, - and _>", "interstitialUnit": "<16 hex>",
//                   "rewardedUnit": "<16 hex>" } }
//
// Read once, at the first Get with asset lists installed. A missing or unreadable file, or a value of the wrong
// form, is logged and leaves that value empty (the advert component then stays unsupported).
#include <string>
#include <string_view>

namespace Game {

struct ServiceSettings {
    static constexpr std::string_view ResourceName = "services";
    static constexpr std::size_t SdkKeyLength = 86;
    static constexpr std::size_t UnitIdLength = 16;

    std::string sdkClass;
    std::string analyticsClass;
    std::string advertSdkKey;
    std::string interstitialUnit;
    std::string rewardedUnit;

    static const ServiceSettings& Get();
    // Replaces the settings with the text's; values of the wrong form are logged and left empty.
    static ServiceSettings FromText(std::string_view text, std::string_view origin);
    static void Set(ServiceSettings settings);
    // Forgets the settings, so that the next Get reads the file again (tests).
    static void Reset();

    static bool IsValidSdkKey(std::string_view key);
    static bool IsValidUnitId(std::string_view unit);
};

} // namespace Game
