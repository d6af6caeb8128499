#pragma once
// Reads the few header fields the engine needs without decoding the media: the pixel size of PNG and JPEG
// pictures and the length of WAV sounds. Used where no decoder runs (headless) and for manifest defaults.
#include "engine/base/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Engine {

class MediaHeaders {
public:
    // Width and height in pixels from a PNG IHDR or a JPEG SOF header; nullopt for other or damaged files.
    static std::optional<Vec2> ImageSize(const std::string& path);
    static std::optional<Vec2> ImageSize(std::span<const std::uint8_t> bytes);
    // Seconds of sound in a PCM (or other fixed-rate) WAV file; nullopt for other or damaged files.
    static std::optional<float> WavSeconds(const std::string& path);
    static std::optional<float> WavSeconds(std::span<const std::uint8_t> bytes);
};

} // namespace Engine
