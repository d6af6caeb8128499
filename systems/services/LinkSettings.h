#pragma once
// The outside addresses the game opens (the privacy policy and terms pages, the support mail), read from the
// text resource "links" (assets/settings/links.json):
//
//   { "privacyPolicy": "https://...", "terms": "https://...", "supportMail": "mailto:..." }
//
// and the one way the screens open them: OpenLink hands the address of the settings, never a text of the
// screens or of the player, to the platform's URL opener (the system browser or mail program).
//
//   OpenLink(Link::PrivacyPolicy);
//
// Only "https:" addresses (for the pages) and "mailto:" addresses (for the mail) are kept, and only when they
// hold no space or control character; any other value is logged when the file is read and that link opens
// nothing. Read once, at the first Get with asset lists installed.
#include <string>
#include <string_view>

namespace Game {

enum class Link { PrivacyPolicy, Terms, SupportMail };

struct LinkSettings {
    static constexpr std::string_view ResourceName = "links";

    std::string privacyPolicy;
    std::string terms;
    std::string supportMail;

    // The address of a link; empty when the settings have none that may be opened.
    const std::string& Address(Link link) const;

    static const LinkSettings& Get();
    // The text's settings; a value of the wrong form is logged with origin and left empty.
    static LinkSettings FromText(std::string_view text, std::string_view origin);
    static void Set(LinkSettings settings);
    // Forgets the settings, so that the next Get reads the file again (tests).
    static void Reset();

    // A web page may only be an "https:" address, a mail only a "mailto:" one; neither holds a space, a control
    // character or nothing after its scheme.
    static bool IsSafePage(std::string_view address);
    static bool IsSafeMail(std::string_view address);
};

// Opens a link of the settings through the platform; false (logged) when it has no address or the platform
// cannot open it.
bool OpenLink(Link link);

} // namespace Game
