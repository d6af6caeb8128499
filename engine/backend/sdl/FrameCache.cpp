#include "engine/backend/sdl/FrameCache.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

namespace {

// Above this many pieces a rectangle is taken as not covered (the answer stays safe: it is then drawn).
constexpr std::size_t MaxPieces = 64;

bool SameVertices(const std::vector<DrawVertex>& a, const std::vector<DrawVertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].pos == b[i].pos) || !(a[i].uv == b[i].uv) || !(a[i].color == b[i].color)) return false;
    }
    return true;
}

} // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

bool SameDrawing(const DrawCmd& a, const DrawCmd& b) {
    if (a.kind != b.kind || a.sprite != b.sprite || a.texture != b.texture || !(a.uv == b.uv) ||
        !(a.color == b.color) || a.blend != b.blend || a.effect != b.effect || a.effectValue != b.effectValue ||
        a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip)) || a.mirrorX != b.mirrorX ||
        a.mirrorY != b.mirrorY || a.face != b.face || a.pixelSize != b.pixelSize || a.bold != b.bold ||
        a.italic != b.italic || a.outlinePx != b.outlinePx)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!(a.quad[i] == b.quad[i])) return false;
    }
    return SameVertices(a.vertices, b.vertices) && a.asset == b.asset && a.text == b.text;
}

bool Covered(const PixelRect& r, const std::vector<PixelRect>& covers, std::size_t first,
             std::vector<PixelRect>& pieces) {
    if (r.Empty()) return true;
    pieces.clear();
    pieces.push_back(r);
    for (std::size_t j = first; j < covers.size() && !pieces.empty(); ++j) {
        const PixelRect& c = covers[j];
        if (c.Empty()) continue;
        // Replace every piece the cover touches by what is left of it (up to four pieces).
        std::size_t count = pieces.size();
        for (std::size_t k = 0; k < count;) {
            PixelRect p = pieces[k];
            PixelRect in = p.Intersect(c);
            if (in.Empty()) {
                ++k;
                continue;
            }
            pieces[k] = pieces[count - 1];
            pieces[count - 1] = pieces.back();
            pieces.pop_back();
            --count;
            if (p.y0 < in.y0) pieces.push_back({p.x0, p.y0, p.x1, in.y0});
            if (in.y1 < p.y1) pieces.push_back({p.x0, in.y1, p.x1, p.y1});
            if (p.x0 < in.x0) pieces.push_back({p.x0, in.y0, in.x0, in.y1});
            if (in.x1 < p.x1) pieces.push_back({in.x1, in.y0, p.x1, in.y1});
        }
        if (pieces.size() > MaxPieces) return false;
    }
    return pieces.empty();
}

void FindHidden(const std::vector<PixelRect>& bounds, const std::vector<PixelRect>& covers,
                std::vector<std::uint8_t>& hidden, std::vector<PixelRect>& scratch) {
    hidden.assign(bounds.size(), 0);
    // The covers' union box from each index on: a bound outside it is not hidden, with no piece work.
    PixelRect after{};
    std::size_t last = covers.size();
    while (last > 0 && covers[last - 1].Empty())
        --last;
    for (std::size_t i = bounds.size(); i-- > 0;) {
        if (bounds[i].Empty()) {
            hidden[i] = 1;
        } else if (!after.Empty() && after.Contains(bounds[i])) {
            hidden[i] = Covered(bounds[i], covers, i + 1, scratch) ? 1 : 0;
        }
        if (i < covers.size() && !covers[i].Empty()) {
            const PixelRect& c = covers[i];
            after = after.Empty() ? c
                                  : PixelRect{std::min(after.x0, c.x0), std::min(after.y0, c.y0),
                                              std::max(after.x1, c.x1), std::max(after.y1, c.y1)};
        }
    }
}

FrameCache::~FrameCache() {
    Release();
}

bool FrameCache::SameStart(const DrawList& list, int w, int h) const {
    return hasPrev && prevW == w && prevH == h && prevScreen == list.screenSize && prevClear == list.clear &&
           prevClearHidden == clearHidden && (!list.clear || prevClearColor == list.clearColor);
}

FrameCache::Plan FrameCache::Begin(SDL_Renderer* renderer, const DrawList& list, int w, int h, std::uint32_t format) {
    ++stats.frames;
    curW = w;
    curH = h;
    curFormat = format;
    unsettled = false;
    pendingCapture = false;
    const std::size_t n = list.cmds.size();
    // Room ahead of the longest list so far (see End).
    if (bounds.capacity() < n) {
        bounds.reserve(n * 2);
        covers.reserve(n * 2);
        hidden.reserve(n * 2);
        same.reserve(n * 2);
        prevSame.reserve(n * 2);
        keep.reserve(n * 2);
        snapKept.reserve(n * 2);
        order.reserve(n * 2);
    }
    bounds.resize(n);
    covers.resize(n);
    FindHidden(bounds, covers, hidden, scratch);
    clearHidden = Covered(PixelRect{0, 0, w, h}, covers, 0, scratch);
    for (std::uint8_t hid : hidden)
        stats.hidden += hid;

    same.assign(n, 0);
    std::size_t prefix = 0;
    const bool sameStart = SameStart(list, w, h);
    if (sameStart) {
        const std::size_t m = std::min(n, prevCount);
        for (std::size_t i = 0; i < m; ++i)
            same[i] = hidden[i] == prevHidden[i] && (hidden[i] != 0 || SameDrawing(prev[i], list.cmds[i])) ? 1 : 0;
        while (prefix < m && same[prefix] != 0)
            ++prefix;
    }
    stats.prefix = prefix;

    const bool snapFits = snap && snapW == w && snapH == h && snapFormat == format;
    bool restore = snapValid && snapFits && sameStart && snapCount == n && SnapshotHolds(n);
    const std::size_t worth = ChooseKept(n);
    // More has stopped changing than the snapshot holds: drawn after the restore and taken into the snapshot. (The
    // snapshot holding means no command outside it comes before one of it and meets it, so these may be drawn
    // after it too.)
    bool grows = false;
    if (restore && worth > 0) {
        for (std::size_t i = 0; i < n && !grows; ++i)
            grows = keep[i] != 0 && snapKept[i] == 0 && hidden[i] == 0 && !bounds[i].Empty();
    }

    Plan plan;
    order.clear();
    widen = false;
    if (restore) {
        SDL_RenderCopy(renderer, snap, nullptr, nullptr);
        plan.restored = true;
        plan.clear = false;
        ++stats.restored;
        if (grows) {
            for (std::size_t i = 0; i < n; ++i)
                if (keep[i] != 0 && snapKept[i] == 0) order.push_back(static_cast<std::uint32_t>(i));
            plan.capture = order.size();
            pendingCapture = true;
            widen = true;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (snapKept[i] == 0 && (!grows || keep[i] == 0)) order.push_back(static_cast<std::uint32_t>(i));
        stats.kept = 0;
        for (std::uint8_t k : snapKept)
            stats.kept += k;
    } else {
        snapValid = false;
        plan.clear = !clearHidden;
        if (worth > 0) {
            // What the snapshot will hold first, then the rest in their order.
            for (std::size_t i = 0; i < n; ++i)
                if (keep[i] != 0) order.push_back(static_cast<std::uint32_t>(i));
            plan.capture = order.size();
            pendingCapture = true;
            for (std::size_t i = 0; i < n; ++i)
                if (keep[i] == 0) order.push_back(static_cast<std::uint32_t>(i));
        } else {
            for (std::size_t i = 0; i < n; ++i)
                order.push_back(static_cast<std::uint32_t>(i));
        }
        stats.kept = 0;
    }
    stats.start = n;
    for (std::uint32_t i : order)
        if (hidden[i] == 0) {
            stats.start = i;
            break;
        }
    prevSame.assign(same.begin(), same.end());
    return plan;
}

bool FrameCache::MeetsPutOff(const PixelRect& r) const {
    if (r.Empty()) return false;
    if (putOffFull) return true;
    if (putOffBox.Empty() || r.Intersect(putOffBox).Empty()) return false;
    for (const PixelRect& p : putOff)
        if (!r.Intersect(p).Empty()) return true;
    return false;
}

void FrameCache::PutOff(const PixelRect& r) {
    if (r.Empty() || putOffFull) return;
    // Past this many the search costs more than it saves: everything after is put off too.
    constexpr std::size_t MaxPutOff = 128;
    if (putOff.size() >= MaxPutOff) {
        putOffFull = true;
        return;
    }
    if (putOff.capacity() < MaxPutOff) putOff.reserve(MaxPutOff);
    putOff.push_back(r);
    putOffBox = putOffBox.Empty() ? r
                                  : PixelRect{std::min(putOffBox.x0, r.x0), std::min(putOffBox.y0, r.y0),
                                              std::max(putOffBox.x1, r.x1), std::max(putOffBox.y1, r.y1)};
}

bool FrameCache::SnapshotHolds(std::size_t n) {
    putOff.clear();
    putOffBox = {};
    putOffFull = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (snapKept[i] != 0) {
            if (same[i] == 0) return false;
            if (hidden[i] == 0 && MeetsPutOff(bounds[i])) return false;
        } else if (hidden[i] == 0) {
            PutOff(bounds[i]);
        }
    }
    return true;
}

std::size_t FrameCache::ChooseKept(std::size_t n) {
    putOff.clear();
    putOffBox = {};
    putOffFull = false;
    keep.assign(n, 0);
    std::size_t drawing = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Unchanged over the last two frames, and reached by nothing drawn after the snapshot that comes before it.
        const bool held = same[i] != 0 && i < prevSame.size() && prevSame[i] != 0;
        if (held && (hidden[i] != 0 || !MeetsPutOff(bounds[i]))) {
            keep[i] = 1;
            if (hidden[i] == 0 && !bounds[i].Empty()) ++drawing;
        } else if (hidden[i] == 0) {
            PutOff(bounds[i]);
        }
    }
    return drawing;
}

void FrameCache::Unsettled() {
    unsettled = true;
}

void FrameCache::Capture(SDL_Renderer* renderer) {
    if (!pendingCapture || unsettled) return;
    pendingCapture = false;
    const int w = curW, h = curH;
    const std::uint32_t format = curFormat;
    if (snap && (snapW != w || snapH != h || snapFormat != format)) Release();
    if (!snap) {
        snap = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!snap) {
            if (!snapFailed) Log::Warn("FrameCache: cannot make a {}x{} snapshot: {}", w, h, SDL_GetError());
            snapFailed = true;
            return;
        }
        snapFailed = false;
        SDL_SetTextureBlendMode(snap, SDL_BLENDMODE_NONE);
        snapW = w;
        snapH = h;
        snapFormat = format;
    }
    void* pixels = nullptr;
    int pitch = 0;
    snapValid = false;
    if (SDL_LockTexture(snap, nullptr, &pixels, &pitch) != 0) return;
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, snapFormat, pixels, pitch) == 0;
    SDL_UnlockTexture(snap);
    if (!ok) return;
    if (widen) {
        for (std::size_t i = 0; i < keep.size(); ++i)
            snapKept[i] = static_cast<std::uint8_t>(snapKept[i] | keep[i]);
    } else {
        snapKept.assign(keep.begin(), keep.end());
    }
    snapCount = keep.size();
    snapValid = true;
    ++stats.captures;
}

void FrameCache::End(const DrawList& list) {
    const std::size_t n = list.cmds.size();
    // Room ahead of the longest list so far, so that a frame a little longer than any before does not allocate.
    if (prev.capacity() < n) {
        prev.reserve(n * 2);
        prevHidden.reserve(n * 2);
    }
    if (prev.size() < n) prev.resize(n);
    // The unchanged commands are there already. (A command hidden in both frames may differ from its copy, which is
    // never compared: it is compared again only once it is no longer hidden, and then it counts as changed.)
    for (std::size_t i = 0; i < n; ++i) {
        if (i < same.size() && same[i] != 0) continue;
        // A copy's vertex list (particle batches) gets room ahead too: the batch at an index grows and shrinks.
        const std::size_t verts = list.cmds[i].vertices.size();
        if (prev[i].vertices.capacity() < verts) prev[i].vertices.reserve(verts * 2);
        prev[i] = list.cmds[i];
    }
    prevHidden.assign(hidden.begin(), hidden.end());
    prevCount = n;
    prevClear = list.clear;
    prevClearColor = list.clearColor;
    prevScreen = list.screenSize;
    prevClearHidden = clearHidden;
    prevW = curW;
    prevH = curH;
    hasPrev = true;
    pendingCapture = false;
}

void FrameCache::Invalidate() {
    hasPrev = false;
    prevCount = 0;
    prevSame.clear();
    snapValid = false;
    pendingCapture = false;
}

void FrameCache::Release() {
    if (snap) SDL_DestroyTexture(snap);
    snap = nullptr;
    snapW = snapH = 0;
    snapValid = false;
}

} // namespace Engine
