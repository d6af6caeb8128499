#pragma once
// Registers the screens of the player's progress: a building's story (the building dialogue), a level gained
// (the level-up screen) and a new generator (the new creator screen), with their widgets.
#include "core/Log.h"
#include "ui/UIBindings.h"
#include "ui/UIText.h"

#include <fmt/format.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterProgressScreens(Engine::ComponentRegistry& registry);

// Every template these screens bind, with the paths each binds.
std::vector<UIBoundTemplate> ProgressScreenTemplates();

// The text of a key used as a pattern ("{0}", "{1}"); a pattern the arguments do not fit shows as it stands.
template <class... A> std::string FormatKey(std::string_view key, const A&... args) {
    const std::string pattern = UIText::Localise(key);
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error&) {
        Log::Warn("the text of {0} does not fit its arguments: \"{1}\"", key, pattern);
        return pattern;
    }
}

} // namespace Game
