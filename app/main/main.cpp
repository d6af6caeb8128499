// The game's executable: parses the command line and runs the app.
#include "app/Launcher.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Game::Launch(args);
}
