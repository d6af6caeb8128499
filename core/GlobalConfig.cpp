/*
 * Reads the file into document; a missing or unreadable one leaves it unchanged, a refused parse
 * empties it.
 */
#include "core/GlobalConfig.h"

#include "core/JsonDocument.h"
#include "engine/io/Files.h"

namespace Game {

void GlobalConfig::LoadGlobalConfig(const std::string& path) {
    if (!Engine::Files::Exists(path)) return;
    auto text = Engine::Files::ReadText(path);
    if (!text) return;
    document = JsonDocument::Parse(*text);
}

} // namespace Game
