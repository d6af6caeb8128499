/*
 * Turns the project's JSON into a raw object plus typed settings. Loading from a file or from text
 * ends in ReadTypedKeys, which rebuilds the typed values from raw, so raw has to be assigned
 * before it runs. The returned bool only says whether the text could be read and parsed as an
 * object; a malformed key is logged and leaves it true. The typed values start from defaults again
 * on each load.
 */
#include "engine/io/Project.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace Engine {

namespace {

std::vector<std::string> DefaultFontPaths(const std::string& assetsRoot) {
    return {assetsRoot + "fonts/", "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/wqy/"};
}

} // namespace

bool ProjectSettings::Configure(const AppConfig& cfg) {
    std::string root = Files::ResolveData(cfg);
    return LoadFile(root + "project.json", root);
}

bool ProjectSettings::LoadFile(const std::string& path, const std::string& assetsRoot) {
    auto text = Files::ReadText(path);
    if (!text) {
        Log::Error("ProjectSettings: cannot read {}; using the defaults", path);
        raw = nlohmann::json::object();
        ReadTypedKeys(path, assetsRoot);
        return false;
    }
    return LoadText(*text, path, assetsRoot);
}

bool ProjectSettings::LoadText(std::string_view json, const std::string& origin, const std::string& assetsRoot) {
    // With exceptions turned off, a syntax error yields a discarded value, which the check below
    // catches together with valid JSON of another kind, such as [1, 2].
    raw = nlohmann::json::parse(json, nullptr, false);
    bool ok = true;
    if (raw.is_discarded() || !raw.is_object()) {
        Log::Error("ProjectSettings: {} is not a JSON object; using the defaults", origin);
        raw = nlohmann::json::object();
        ok = false;
    }
    ReadTypedKeys(origin, assetsRoot);
    return ok;
}

void ProjectSettings::ReadTypedKeys(const std::string& origin, const std::string& assetsRoot) {
    designSize = DefaultDesignSize;
    if (auto it = raw.find("designSize"); it != raw.end()) {
        const auto& v = *it;
        // The range is checked as double before narrowing to float. [720, 1280] passes, while
        // [0.5, 100] fails as a whole and leaves the default set above.
        bool ok = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() && v[0].get<double>() >= 1 &&
                  v[1].get<double>() >= 1 && v[0].get<double>() <= 100000 && v[1].get<double>() <= 100000;
        if (ok) {
            designSize = {v[0].get<float>(), v[1].get<float>()};
        } else {
            Log::Error("ProjectSettings: {}: \"designSize\" must be [width, height] in pixels, not {}; using {}x{}",
                       origin, v.dump(), DefaultDesignSize.x, DefaultDesignSize.y);
        }
    }

    // Build indexes matter, so a bad entry keeps its place as an empty name.
    scenes.clear();
    if (auto it = raw.find("scenes"); it != raw.end()) {
        if (!it->is_array()) {
            Log::Error("ProjectSettings: {}: \"scenes\" must be a list of scene names", origin);
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& e = (*it)[i];
                if (e.is_string() && !e.get<std::string>().empty()) {
                    scenes.push_back(e.get<std::string>());
                } else {
                    Log::Error("ProjectSettings: {}: scenes[{}] must be a scene name, not {}", origin, i, e.dump());
                    scenes.emplace_back();
                }
            }
        }
    }
    // Runs even when the key is absent or not a list; the scene service is then handed an empty
    // list.
    if (HasContext() && Ctx().scenes) Ctx().scenes->SetBuildList(scenes);

    fontPaths = DefaultFontPaths(assetsRoot);
    if (auto it = raw.find("fontPaths"); it != raw.end()) {
        if (!it->is_array()) {
            Log::Error("ProjectSettings: {}: \"fontPaths\" must be a list of folders; using the default folders",
                       origin);
        } else {
            // A list replaces the default folders entirely, so an empty one leaves no folders.
            fontPaths.clear();
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& e = (*it)[i];
                if (!e.is_string() || e.get<std::string>().empty()) {
                    Log::Error("ProjectSettings: {}: fontPaths[{}] must be a folder name, not {}", origin, i, e.dump());
                    continue;
                }
                std::string p = e.get<std::string>();
                // The root is joined without a separator, so it must end in a slash: with "data/",
                // "cjk" becomes "data/cjk/", while "/opt/fonts" only gains its final slash.
                if (p.front() != '/') p = assetsRoot + p;
                if (p.back() != '/') p += '/';
                fontPaths.push_back(std::move(p));
            }
        }
    }
}

} // namespace Engine
