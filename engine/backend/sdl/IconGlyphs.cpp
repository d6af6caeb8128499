/*
 * Draws single code points of one font as RGBA pictures and remembers each outcome, failures
 * included. The constructor starts SDL_ttf and opens the font; if either step fails, the font
 * pointer stays null and lookups give null.
 */
#include "engine/backend/sdl/IconGlyphs.h"

#include "engine/backend/sdl/ImageFiles.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace Engine {

IconGlyphs::IconGlyphs(const std::string& fontPath) {
    if (fontPath.empty()) return;
    ttfStarted = TTF_Init() == 0;
    if (!ttfStarted) {
        Log::Warn("art: the font library did not start ({}); icons are left out of the pictures", TTF_GetError());
        return;
    }
    font = TTF_OpenFont(fontPath.c_str(), PointSize);
    if (!font) {
        Log::Warn("art: the icon font {} cannot be opened ({}); icons are left out of the pictures", fontPath,
                  TTF_GetError());
    }
}

IconGlyphs::~IconGlyphs() {
    // The font must close while SDL_ttf still runs. TTF_Quit balances a successful TTF_Init even
    // when the font did not open.
    if (font) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
}

const RasterImage* IconGlyphs::Glyph(char32_t codepoint) {
    if (!font) return nullptr;
    // The empty entry goes in before drawing, so a null return below is remembered: a missing icon
    // is warned about once and not tried again.
    auto [it, fresh] = cache.try_emplace(codepoint);
    if (!fresh) return it->second ? &*it->second : nullptr;
    auto cp = static_cast<Uint32>(codepoint);
    if (!TTF_GlyphIsProvided32(font, cp)) {
        Log::Warn("art: the icon font has no icon U+{:04X}; layers that use it are left out", cp);
        return nullptr;
    }
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::Warn("art: the icon U+{:04X} cannot be drawn: {}", cp, TTF_GetError());
        return nullptr;
    }
    RasterImage img;
    bool ok = RasterFromSurface(s, img);
    SDL_FreeSurface(s);
    if (!ok) return nullptr;
    it->second = std::move(img);
    // The pointer stays good through later insertions, since unordered_map does not move its
    // elements.
    return &*it->second;
}

} // namespace Engine
