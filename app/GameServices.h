#pragma once
// Puts the game's services behind the core's hooks: the save store's start-up steps and the player data's
// reports reach the props, analytics and attribution through what is installed here.

namespace Game {

// Installs the hooks. Members whose service does not exist yet stay unset (the core skips them).
void InstallGameServices();
// The board's part: the current board for the player data, the particle root and cell positions for the
// particles, level-up items and covers for the game utilities (called by InstallGameServices).
void InstallBoardServices();
// Starts the services that run on the game clock once the player data is in: play time, the attribution
// milestones, privileges, growth awards, the shop, the daily reset, the second ticker and the reachability watcher.
// Each starts once.
void StartTimedServices();

} // namespace Game
