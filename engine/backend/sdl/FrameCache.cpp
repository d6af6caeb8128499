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
    unsettled = SIZE_MAX;
    pendingCapture = 0;
    const std::size_t n = list.cmds.size();
    // Room ahead of the longest list so far (see End).
    if (bounds.capacity() < n) {
        bounds.reserve(n * 2);
        covers.reserve(n * 2);
        hidden.reserve(n * 2);
    }
    bounds.resize(n);
    covers.resize(n);
    FindHidden(bounds, covers, hidden, scratch);
    clearHidden = Covered(PixelRect{0, 0, w, h}, covers, 0, scratch);
    for (std::uint8_t hid : hidden)
        stats.hidden += hid;

    std::size_t prefix = 0;
    if (SameStart(list, w, h)) {
        while (prefix < n && prefix < prevCount && hidden[prefix] == prevHidden[prefix] &&
               (hidden[prefix] != 0 || SameDrawing(prev[prefix], list.cmds[prefix])))
            ++prefix;
    }
    stats.prefix = prefix;

    Plan plan;
    const bool snapFits = snap && snapW == w && snapH == h && snapFormat == format;
    if (snapLen > 0 && snapFits && snapLen <= prefix) {
        SDL_RenderCopy(renderer, snap, nullptr, nullptr);
        plan.first = snapLen;
        plan.restored = true;
        plan.clear = false;
        ++stats.restored;
    } else {
        snapLen = 0;
        plan.clear = !clearHidden;
    }
    // A start that held over the last two frames is worth keeping.
    const std::size_t target = std::min(prefix, prevPrefix);
    if (target > plan.first) {
        plan.capture = target;
        pendingCapture = target;
    }
    stats.start = plan.first;
    prevPrefix = prefix;
    return plan;
}

void FrameCache::Unsettled(std::size_t index) {
    unsettled = std::min(unsettled, index);
}

void FrameCache::Capture(SDL_Renderer* renderer) {
    if (pendingCapture == 0 || unsettled < pendingCapture) return;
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
    snapLen = 0;
    if (SDL_LockTexture(snap, nullptr, &pixels, &pitch) != 0) return;
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, snapFormat, pixels, pitch) == 0;
    SDL_UnlockTexture(snap);
    if (!ok) return;
    snapLen = pendingCapture;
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
    // The unchanged start is there already. (A command hidden in both frames may differ from its copy, which is
    // never compared: a command only becomes visible in a frame whose unchanged start ends before it.)
    for (std::size_t i = stats.prefix; i < n; ++i) {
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
    pendingCapture = 0;
}

void FrameCache::Invalidate() {
    hasPrev = false;
    prevCount = 0;
    prevPrefix = 0;
    snapLen = 0;
    pendingCapture = 0;
}

void FrameCache::Release() {
    if (snap) SDL_DestroyTexture(snap);
    snap = nullptr;
    snapW = snapH = 0;
    snapLen = 0;
}

} // namespace Engine
