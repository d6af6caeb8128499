#pragma once
// The interface's two outside services, each behind one settable hook so that the screens never depend on
// who provides them: the text of a localisation key, and the click sound of a button.
//
// Until the localisation service installs its lookup, a key shows as itself; until the sound manager
// installs its player, a click plays nothing.
#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Label;
}

namespace Game {

class UIText {
public:
    // The text of a key in the player's language.
    using Source = std::function<std::string(std::string_view key)>;
    // Writes a key's text onto a label (text, and the language's font; descFont picks the description font).
    using Applier = std::function<void(Engine::Label& label, std::string_view key, bool descFont)>;

    // Empty restores the default (the key itself).
    static void SetSource(Source source);
    // Empty restores the default (the text of Localise, the label's font untouched).
    static void SetApplier(Applier applier);
    static const Source& GetSource();
    static const Applier& GetApplier();

    // The empty key gives the empty text.
    static std::string Localise(std::string_view key);
    // Nothing for a null label.
    static void SetText(Engine::Label* label, std::string_view key, bool descFont = false);
};

class UISound {
public:
    using Player = std::function<void()>;
    // Empty: clicks play nothing.
    static void SetClickPlayer(Player player);
    static const Player& GetClickPlayer();
    static void PlayClick();
};

} // namespace Game
