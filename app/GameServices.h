#pragma once
// Puts the game's services behind the core's hooks: the save store's start-up steps and the player data's
// reports reach the props, analytics and attribution through what is installed here.

#include <functional>
#include <string_view>

namespace Game {

struct GameOptions;

// Installs the hooks. Members whose service does not exist yet stay unset (the core skips them).
void InstallGameServices();
// The board's part: the current board for the player data, the particle root and cell positions for the
// particles, level-up items and covers for the game utilities (called by InstallGameServices).
void InstallBoardServices();
// The town map's buildings' part: the upgradable buildings for the game utilities, the open bubble's building for
// the map, building 108 for the order generator, the material spawner's sources, and the save store's step for
// old saves (called by InstallGameServices).
void InstallBuildingServices();
// The guide's part: its start at the game entry, the board's reports of the guided items, the guide's order for the
// board screen's order strip; resets the guide's state for this start (called by InstallGameServices).
void InstallGuideServices();
// The offer screens' part: the board items, prices, remaining time and touch lock of the endless treasure, the
// parachute and the testers' screen (called by InstallGameServices).
void InstallOfferScreenServices();
// The start-up's services in their fixed order: the native SDK, the adverts and remote services, the device
// settings, the props, the player data's second initialisation, the second ticker, the interstitial policy, the
// attribution milestones, the reachability watcher, the daily reset, the play-time counters, the privileges and
// growth awards, the endless treasure's purchases, and the attribution event "1_star_game_act". `step` is told each step's name before it runs.
// Each service starts once however often this runs.
void StartServices(const std::function<void(std::string_view step)>& step = {});
// The shop, once (the board scene's enter does it; the board on its own too).
void StartShop();
// Installs the platform's services (the desktop stand-ins). For now only the advert readiness is set: there is no
// advert service to wait for.
void InstallPlatformServices(const GameOptions& options);
// Makes sure that the native callback listener exists and is kept across scene loads.
void EnsureCallbackListener();

} // namespace Game
