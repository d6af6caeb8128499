/*
 * Joins root and file, adding a slash only when the root does not end in one.
 */
#include "engine/backend/sdl/AssetSource.h"

namespace Engine {

std::string AssetPath(const std::string& root, const std::string& file) {
    if (file.empty() || file.front() == '/' || root.empty()) return file;
    return root.back() == '/' ? root + file : root + "/" + file;
}

} // namespace Engine
