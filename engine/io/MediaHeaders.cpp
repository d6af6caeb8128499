/*
 * Reads picture sizes and WAV lengths out of a file's header bytes, with no decoding. Each public
 * method wraps its path or buffer in a ByteSource and passes it to one parser shared by both
 * forms, so files and buffers give the same answers. The parsers walk the format by offset and
 * fetch a few bytes at a time, so large pixel or sample data is skipped, not loaded. A failed read
 * or an implausible field ends the walk with nullopt.
 */
#include "engine/io/MediaHeaders.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

// Random access to the bytes of a file or of a buffer, reading only what is asked for.
class ByteSource {
public:
    explicit ByteSource(std::span<const std::uint8_t> b) : bytes(b) {}
    // A file that cannot be opened leaves `file` null and `bytes` empty: the size is then 0 and
    // the parsers' first read fails, so it needs no error path of its own.
    explicit ByteSource(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {
        if (file && std::fseek(file, 0, SEEK_END) == 0) {
            long end = std::ftell(file);
            fileSize = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        }
    }
    ~ByteSource() {
        if (file) std::fclose(file);
    }
    // Owns the FILE handle; a copy would close it a second time.
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    std::uint64_t Size() const { return file ? fileSize : bytes.size(); }
    // Copies n bytes at offset into out; false when they are not all there.
    bool Read(std::uint64_t offset, std::size_t n, std::uint8_t* out) {
        // The offset is tested first so that the subtraction cannot wrap; offset + n could, with
        // an offset taken from a damaged header.
        if (offset > Size() || n > Size() - offset) return false;
        if (!file) {
            std::memcpy(out, bytes.data() + offset, n);
            return true;
        }
        return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::FILE* file = nullptr;
    std::uint64_t fileSize = 0;
};

std::uint32_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] << 8 | p[1]);
}
// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
std::uint32_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8);
}
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

std::optional<Vec2> Positive(std::uint32_t w, std::uint32_t h) {
    // Up to 2^24 a float holds every whole number exactly, so an accepted size loses nothing in
    // the Vec2.
    if (w == 0 || h == 0 || w > 1u << 24 || h > 1u << 24) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vec2> ImageSizeOf(ByteSource& src) {
    std::uint8_t head[24];
    // Two bytes are enough to tell the formats apart; the longer PNG header is read only once its
    // first byte matches.
    if (!src.Read(0, 2, head)) return std::nullopt;
    static constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (head[0] == 0x89) {
        // 24 bytes cover the signature (8), the chunk's length (4) and type (4), then width and
        // height (4 each).
        if (!src.Read(0, 24, head) || std::memcmp(head, PngSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
            return std::nullopt;
        return Positive(Be32(head + 16), Be32(head + 20));
    }
    if (head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;
    // JPEG: walk the marker segments up to the first start-of-frame.
    std::uint64_t pos = 2;
    for (int guard = 0; guard < 100000; ++guard) {
        std::uint8_t b[2];
        if (!src.Read(pos, 1, b)) return std::nullopt;
        if (b[0] != 0xFF) return std::nullopt;
        // Starts as 0xFF so that the loop reads at least once: FF FF FF C0 gives marker C0.
        std::uint8_t marker = 0xFF;
        while (marker == 0xFF) { // fill bytes
            if (!src.Read(++pos, 1, &marker)) return std::nullopt;
        }
        ++pos;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // end of image or scan data before any frame
        if (!src.Read(pos, 2, b)) return std::nullopt;
        std::uint32_t length = Be16(b);
        // The length counts its own two bytes, so a smaller one is damage.
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie within the range but are not frame headers.
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            std::uint8_t sof[7];
            if (length < 7 || !src.Read(pos, 7, sof)) return std::nullopt;
            // Height is stored before width, after the length (2 bytes) and the sample precision
            // (1).
            return Positive(Be16(sof + 5), Be16(sof + 3));
        }
        // `pos` is at the length field, so a length of 16 at offset 4 leads to the next marker at
        // 20.
        pos += length;
    }
    return std::nullopt;
}

std::optional<float> WavSecondsOf(ByteSource& src) {
    std::uint8_t head[12];
    if (!src.Read(0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t byteRate = 0;
    std::uint64_t pos = 12;
    while (pos + 8 <= src.Size()) {
        std::uint8_t chunk[8];
        if (!src.Read(pos, 8, chunk)) return std::nullopt;
        std::uint64_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t fmtBytes[16];
            if (size < 16 || !src.Read(pos + 8, 16, fmtBytes)) return std::nullopt;
            std::uint32_t channels = Le16(fmtBytes + 2);
            byteRate = Le32(fmtBytes + 8);
            if (channels == 0 || byteRate == 0) return std::nullopt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt; // data before its format
            std::uint64_t available = src.Size() - (pos + 8);
            if (size > available) size = available; // cut short, or written while streaming
            // 176400 bytes at 88200 bytes a second give 2 seconds.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        }
        // Chunks are padded to an even size: one of 5 bytes at offset 36 puts the next at 50. The
        // 64-bit sum cannot wrap on a huge 32-bit size; it ends the loop instead.
        pos += 8 + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<Vec2> MediaHeaders::ImageSize(const std::string& path) {
    ByteSource src(path);
    return ImageSizeOf(src);
}

std::optional<Vec2> MediaHeaders::ImageSize(std::span<const std::uint8_t> bytes) {
    ByteSource src(bytes);
    return ImageSizeOf(src);
}

std::optional<float> MediaHeaders::WavSeconds(const std::string& path) {
    ByteSource src(path);
    return WavSecondsOf(src);
}

std::optional<float> MediaHeaders::WavSeconds(std::span<const std::uint8_t> bytes) {
    ByteSource src(bytes);
    return WavSecondsOf(src);
}

} // namespace Engine
