/*
 * Picks SDL's drivers during static initialisation, ahead of the fixtures that open them, and
 * backs the kit's folders and pixel checks. A packed pixel goes through Unpack to Near, whose
 * failure text comes from ToString.
 */
#include "tests/display/DisplayTestKit.h"

#include <atomic>
#include <cstdlib>
#include <fmt/format.h>
#include <unistd.h>

namespace Engine::Testing {

namespace {
// Display tests never need a screen or a sound card: SDL's dummy drivers, unless the caller chose others.
struct DummyDrivers {
    DummyDrivers() {
        // The final 0 leaves a value already in the environment alone.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} dummyDrivers;
} // namespace

TempDir::TempDir() {
    // The process id separates test programs running at once, the counter the folders within one.
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           fmt::format("display-tests-{}-{}", static_cast<long>(getpid()), counter.fetch_add(1));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code a failed removal cannot throw out of the destructor, which would end the
    // program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// Red is the lowest byte: 0x80FF2010 gives (16, 32, 255, 128).
Rgba8 Unpack(std::uint32_t p) {
    return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF),
            static_cast<int>(p >> 24)};
}

std::string ToString(const Rgba8& c) {
    return fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a);
}

::testing::AssertionResult Near(const Rgba8& actual, const Rgba8& expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << ToString(actual) << ", expected " << ToString(expected)
                                         << " within " << tolerance;
}

DrawCmd Quad(float x, float y, float w, float h) {
    DrawCmd c;
    c.quad[0] = {x, y};
    c.quad[1] = {x + w, y};
    c.quad[2] = {x + w, y + h};
    c.quad[3] = {x, y + h};
    return c;
}

} // namespace Engine::Testing
