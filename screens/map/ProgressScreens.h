#pragma once
// Registers the screens of the player's progress: a building's story (the building dialogue), a level gained
// (the level-up screen) and a new generator (the new creator screen), with their widgets.
#include "core/Log.h"
#include "engine/base/Math.h"
#include "gen/ResName.h"
#include "ui/UIBindings.h"
#include "ui/UIText.h"

#include <fmt/format.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ComponentRegistry;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

void RegisterProgressScreens(Engine::ComponentRegistry& registry);

// Every template these screens bind, with the paths each binds.
std::vector<UIBoundTemplate> ProgressScreenTemplates();

class ParticleObject;
class UIViewBase;

// An effect of the particle manager shown in a screen: under parent at its origin, scaled from world units to the
// interface's, on the layer and sorting layer of the screen's canvas, orderAbove the canvas's order; hidden. Null
// without a parent or when the effect cannot play.
ParticleObject* AttachScreenEffect(UIViewBase& view, PrefabName effect, Engine::Node* parent, float scale,
                                   int orderAbove);
// Nothing for null.
void ShowScreenEffect(ParticleObject* effect, bool shown);
// Back to the particle manager; the pointer is cleared.
void ReleaseScreenEffect(ParticleObject*& effect);

// Places a rect so that its node's origin lands on a point of its parent's local space (whatever its anchors).
void PlaceAtLocalPoint(Engine::UiRect* rect, Engine::Vec2 local);
// The anchored position that puts the rect's node origin on that point of its parent.
Engine::Vec2 AnchorPosFor(const Engine::UiRect* rect, Engine::Vec2 local);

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
