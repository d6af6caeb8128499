#pragma once
#include <string>
#include <vector>

namespace Game {

// Parses the command line, picks the backend, builds the app and runs it. Returns the exit code.
int Launch(const std::vector<std::string>& args);

} // namespace Game
