/*
 * Reads the link addresses into one process-wide slot and passes them to the platform for opening.
 * Get fills the slot on first use; FromText leaves a refused value empty, and OpenLink takes an
 * empty address as nothing to open. Set and Reset change the same slot, so a reference from Get
 * must not be kept across them.
 */
#include "systems/services/LinkSettings.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/io/BuiltinText.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Game {

namespace {

// An empty slot means not read yet; a slot holding empty settings means read, with no link to
// open.
std::optional<LinkSettings>& Slot() {
    static std::optional<LinkSettings> slot;
    return slot;
}

bool SafeWithScheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size() || !address.starts_with(scheme)) return false;
    for (char c : address) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::string Read(const nlohmann::json& doc, const char* name, bool mail, std::string_view origin) {
    if (!doc.contains(name)) {
        Log::Error("link settings {0}: no \"{1}\"; that link opens nothing", origin, name);
        return {};
    }
    const nlohmann::json& value = doc[name];
    // A value that is not a string becomes the empty text, which fails the form check and is
    // logged there.
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (mail ? LinkSettings::IsSafeMail(text) : LinkSettings::IsSafePage(text)) return text;
    Log::Error("link settings {0}: \"{1}\" is not {2} address; that link opens nothing", origin, name,
               mail ? "a mailto:" : "an https:");
    return {};
}

} // namespace

bool LinkSettings::IsSafePage(std::string_view address) {
    return SafeWithScheme(address, "https://");
}

bool LinkSettings::IsSafeMail(std::string_view address) {
    return SafeWithScheme(address, "mailto:");
}

const std::string& LinkSettings::Address(Link link) const {
    switch (link) {
    case Link::PrivacyPolicy: return privacyPolicy;
    case Link::Terms: return terms;
    case Link::SupportMail: return supportMail;
    }
    static const std::string none;
    return none;
}

LinkSettings LinkSettings::FromText(std::string_view text, std::string_view origin) {
    LinkSettings s;
    // The false turns exceptions off; a syntax error gives a discarded value instead.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("link settings {0} are not a JSON object; no link opens", origin);
        return s;
    }
    s.privacyPolicy = Read(doc, "privacyPolicy", false, origin);
    s.terms = Read(doc, "terms", false, origin);
    s.supportMail = Read(doc, "supportMail", true, origin);
    return s;
}

const LinkSettings& LinkSettings::Get() {
    std::optional<LinkSettings>& slot = Slot();
    if (slot) return *slot;
    if (!Engine::HasContext() || !Engine::Ctx().assets) {
        // The slot stays empty here, so a Get that comes too early does not prevent the later
        // reading.
        static const LinkSettings none;
        return none;
    }
    if (Engine::Ctx().assets->FindText(ResourceName) < 0) {
        Log::Error("link settings \"{0}\" are not in the manifest; no link opens", ResourceName);
        // Storing empty settings keeps later calls from searching and logging again.
        slot = LinkSettings();
        return *slot;
    }
    auto bytes = Engine::BuiltinText::Load(ResourceName);
    if (!bytes) {
        Log::Error("link settings \"{0}\" cannot be read; no link opens", ResourceName);
        slot = LinkSettings();
        return *slot;
    }
    slot = FromText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), ResourceName);
    return *slot;
}

void LinkSettings::Set(LinkSettings settings) {
    Slot() = std::move(settings);
}

void LinkSettings::Reset() {
    Slot().reset();
}

bool OpenLink(Link link) {
    const std::string& address = LinkSettings::Get().Address(link);
    if (address.empty()) {
        Log::Warn("OpenLink: link {0} has no address in the settings", static_cast<int>(link));
        return false;
    }
    if (!Engine::HasContext() || !Engine::Ctx().platform) return false;
    return Engine::Ctx().platform->OpenUrl(address);
}

} // namespace Game
