#pragma once
// What the software renderer keeps between frames so that a steady frame costs little more than what changed:
//
// - Hidden commands. A command whose drawn pixels all lie under later opaque ones (opaque fills, and sprites whose
//   pictures have no transparent pixel, drawn at full alpha) is not drawn: the town map's ground hides the board
//   under it. The clear is dropped the same way when opaque commands cover the whole screen.
// - The frame's unchanged commands. A command equal to the previous frame's at its place (field by field, hidden
//   commands compared by being hidden) draws what it drew then. The unchanged commands that no changed command
//   before them reaches (their drawn bounds do not meet) can be drawn first: two commands whose bounds do not meet
//   give the same pixels in either order. Once such a set has held for two frames, it is drawn first and the target
//   is copied after it into a snapshot; later frames in which the same set still holds restore the snapshot with
//   one opaque copy and draw only the rest, in their order. So the board's tiles and items stay in the snapshot
//   while a generator pulses among them, and so do the strips drawn over the board after it. The snapshot is the
//   exact state those commands left, so the picture is the same as drawing them all.
//
// The renderer tells the cache, per frame, each command's drawn bounds and the rectangle it covers opaquely (in
// output pixels), asks which commands to skip and where to start, and captures the snapshot when told to. Nothing
// here allocates once the frames have reached their size.
#include "engine/render/DrawList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// A rectangle of output pixels, [x0, x1) x [y0, y1), y down; empty when x1 <= x0 or y1 <= y0.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const;
    bool Contains(const PixelRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    bool operator==(const PixelRect&) const = default;
};

// Equal in everything that decides what a command draws (not who drew it, nor its sort key).
bool SameDrawing(const DrawCmd& a, const DrawCmd& b);

// Whether each rectangle of bounds lies wholly under the union of the covers that come after it (same index
// space: covers[j] belongs to command j, an empty one covers nothing). An empty bound is hidden too.
// scratch is reused between calls.
void FindHidden(const std::vector<PixelRect>& bounds, const std::vector<PixelRect>& covers,
                std::vector<std::uint8_t>& hidden, std::vector<PixelRect>& scratch);
// Whether the covers from index first on hide the whole rectangle.
bool Covered(const PixelRect& r, const std::vector<PixelRect>& covers, std::size_t first, std::vector<PixelRect>& scratch);

class FrameCache {
public:
    FrameCache() = default;
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // Per-frame input, sized by Begin's caller before it fills them: each command's drawn bounds and opaque cover.
    std::vector<PixelRect> bounds;
    std::vector<PixelRect> covers;

    struct Plan {
        bool restored = false;   // the snapshot was copied in: no clear
        bool clear = true;       // clear first (not restored, and the screen is not covered)
        std::size_t capture = 0; // capture after drawing this many commands of Order() (0: none)
    };
    // Starts a frame of list on renderer (output w x h; textures in format): finds the hidden commands, compares
    // with the previous frame and restores the snapshot when it still holds. Call after filling bounds and covers.
    Plan Begin(SDL_Renderer* renderer, const DrawList& list, int w, int h, std::uint32_t format);
    // The commands to draw this frame (hidden ones included, to skip), in the order to draw them.
    const std::vector<std::uint32_t>& Order() const { return order; }
    bool Hidden(std::size_t i) const { return i < hidden.size() && hidden[i] != 0; }
    // A command drawn before the capture drew something that will look different next frame (a copy at its drawn
    // size not made yet): this frame takes no snapshot.
    void Unsettled();
    // Copies the target into the snapshot (after plan.capture commands of Order()).
    void Capture(SDL_Renderer* renderer);
    // Ends the frame: the list becomes the previous one.
    void End(const DrawList& list);

    // Forgets the snapshot and the previous frame (the next frame draws everything): call when textures are freed
    // or when a frame was drawn otherwise than through Begin/End.
    void Invalidate();
    // Frees the snapshot texture (before its renderer goes).
    void Release();

    struct Stats {
        long long frames = 0;
        long long restored = 0;  // frames that started from the snapshot
        long long captures = 0;  // snapshots taken
        long long hidden = 0;    // commands not drawn because they were covered
        long long drawn = 0;     // commands drawn
        std::size_t prefix = 0;  // the last frame's unchanged start, in commands
        std::size_t start = 0;   // the last frame's first drawn command
        std::size_t kept = 0;    // the last frame's commands restored from the snapshot
    };
    const Stats& GetStats() const { return stats; }
    void CountDrawn() { ++stats.drawn; }

private:
    bool SameStart(const DrawList& list, int w, int h) const;
    // Whether r meets a rectangle of the commands put off so far (always, once there were too many to list).
    bool MeetsPutOff(const PixelRect& r) const;
    void PutOff(const PixelRect& r);
    // The snapshot's commands still hold in this frame: each is unchanged, and no command drawn after the restore
    // comes before one of them and meets it.
    bool SnapshotHolds(std::size_t n);
    // The commands a snapshot of this frame would hold (marks in keep); how many of them draw something.
    std::size_t ChooseKept(std::size_t n);

    std::vector<std::uint8_t> hidden;
    std::vector<PixelRect> scratch;
    // Per command of this frame: equal to the previous frame's (same), and so in the previous frame as well.
    std::vector<std::uint8_t> same;
    std::vector<std::uint8_t> prevSame;
    std::vector<std::uint8_t> keep;     // this frame's choice of what a snapshot would hold
    std::vector<std::uint8_t> snapKept; // what the snapshot holds
    std::size_t snapCount = 0;          // commands of the list the snapshot was taken from
    std::vector<std::uint32_t> order;
    std::vector<PixelRect> putOff;
    PixelRect putOffBox;
    bool putOffFull = false;
    // The previous frame: its commands (kept at their largest count, so their strings keep their capacity).
    std::vector<DrawCmd> prev;
    std::vector<std::uint8_t> prevHidden;
    std::size_t prevCount = 0;
    bool hasPrev = false;
    bool prevClear = true;
    Color prevClearColor;
    Vec2 prevScreen;
    int prevW = 0, prevH = 0;
    bool prevClearHidden = false;
    bool clearHidden = false;
    int curW = 0, curH = 0;
    std::uint32_t curFormat = 0;

    SDL_Texture* snap = nullptr;
    int snapW = 0, snapH = 0;
    std::uint32_t snapFormat = 0;
    bool snapValid = false;  // the snapshot holds the commands marked in snapKept
    bool snapFailed = false; // the last snapshot texture could not be made (said once)
    bool pendingCapture = false;
    bool widen = false; // this frame's capture adds to the restored snapshot
    bool unsettled = false;
    Stats stats;
};

} // namespace Engine
