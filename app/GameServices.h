#pragma once
// Puts the game's services behind the core's hooks: the save store's start-up steps and the player data's
// reports reach the props, analytics and attribution through what is installed here.

namespace Game {

// Installs the hooks. Members whose service does not exist yet stay unset (the core skips them).
void InstallGameServices();

} // namespace Game
