/*
 * Loads the service settings on first use, checks the advert values and keeps the result for the
 * whole process. Get fills a single slot and answers from it until Set or Reset changes it; a
 * failed read is stored as empty settings, so it is neither repeated nor logged again. FromText
 * only parses and checks, without touching the slot.
 */
#include "systems/services/ServiceSettings.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/io/BuiltinText.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Game {

namespace {

// An empty slot means "not read yet", which differs from settings whose members are empty.
// References from Get point into it and must not be used after Reset.
std::optional<ServiceSettings>& Slot() {
    static std::optional<ServiceSettings> slot;
    return slot;
}

std::string Text(const nlohmann::json& object, const char* group, const char* name) {
    // Each key is checked before it is read, because operator[] on a const JSON object must not be
    // given a missing key. A missing group, a missing name and a value that is not a string all
    // give the empty text.
    if (!object.is_object() || !object.contains(group) || !object[group].is_object()) return {};
    const nlohmann::json& g = object[group];
    if (!g.contains(name) || !g[name].is_string()) return {};
    return g[name].get<std::string>();
}

} // namespace

bool ServiceSettings::IsValidSdkKey(std::string_view key) {
    if (key.size() != SdkKeyLength) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// Only lower-case digits pass: sixteen times "a" is valid, sixteen times "A" is not.
bool ServiceSettings::IsValidUnitId(std::string_view unit) {
    if (unit.size() != UnitIdLength) return false;
    for (char c : unit)
        if (!((c >= 'a' && c <= 'f') || (c >= '0' && c <= '9'))) return false;
    return true;
}

ServiceSettings ServiceSettings::FromText(std::string_view text, std::string_view origin) {
    ServiceSettings s;
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("service settings {0} are not a JSON object; the platform services stay off", origin);
        return s;
    }
    s.sdkClass = Text(doc, "native", "sdkClass");
    s.analyticsClass = Text(doc, "native", "analyticsClass");
    s.advertSdkKey = Text(doc, "adverts", "sdkKey");
    s.interstitialUnit = Text(doc, "adverts", "interstitialUnit");
    s.rewardedUnit = Text(doc, "adverts", "rewardedUnit");
    // Each value is judged by itself, so one bad entry does not cost the others. A missing one
    // arrives as empty text and fails on its length. The class names are taken without a check.
    if (!IsValidSdkKey(s.advertSdkKey)) {
        Log::Error("service settings {0}: the advert SDK key is not 86 letters, digits, - or _", origin);
        s.advertSdkKey.clear();
    }
    if (!IsValidUnitId(s.interstitialUnit)) {
        Log::Error("service settings {0}: the interstitial unit is not 16 hexadecimal digits", origin);
        s.interstitialUnit.clear();
    }
    if (!IsValidUnitId(s.rewardedUnit)) {
        Log::Error("service settings {0}: the rewarded unit is not 16 hexadecimal digits", origin);
        s.rewardedUnit.clear();
    }
    return s;
}

const ServiceSettings& ServiceSettings::Get() {
    std::optional<ServiceSettings>& slot = Slot();
    if (slot) return *slot;
    // Without asset lists there is nothing to read yet: answer empty settings and try again later.
    if (!Engine::HasContext() || !Engine::Ctx().assets) {
        // Deliberately not put in the slot, since a stored value would stop the later call from
        // reading the file.
        static const ServiceSettings none;
        return none;
    }
    if (Engine::Ctx().assets->FindText(ResourceName) < 0) {
        Log::Error("service settings \"{0}\" are not in the manifest; the platform services stay off", ResourceName);
        slot = ServiceSettings();
        return *slot;
    }
    auto bytes = Engine::BuiltinText::Load(ResourceName);
    if (!bytes) {
        Log::Error("service settings \"{0}\" cannot be read; the platform services stay off", ResourceName);
        slot = ServiceSettings();
        return *slot;
    }
    slot = FromText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), ResourceName);
    return *slot;
}

void ServiceSettings::Set(ServiceSettings settings) {
    Slot() = std::move(settings);
}

void ServiceSettings::Reset() {
    Slot().reset();
}

} // namespace Game
