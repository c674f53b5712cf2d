/*
 * Caches SDL textures by key for one renderer and frees the ones a frame did not use. During a
 * frame, callers look a texture up with find and, on a miss, build one with insert; endFrame then
 * destroys every entry that find did not mark since the previous endFrame and clears the marks on
 * the rest. An entry may be tied to the life of an owning object through a weak pointer, so a key
 * reused by a new object does not return the old texture. insert can also keep a packed RGBA copy
 * of the pixels, which pixels hands out.
 */
#include "platform/render/TextureCache.h"

#include "platform/runtime/Log.h"

#include <algorithm>

namespace platform::render {

namespace {

// True when `life` refers to no object at all (an empty weak pointer) rather than to
// one that has died.
bool isUnset(const std::weak_ptr<const void>& life) {
    // An expired pointer still shares its control block, so it is not equivalent to this empty
    // one; only a pointer never set is.
    const std::weak_ptr<const void> empty;
    return !life.owner_before(empty) && !empty.owner_before(life);
}

} // namespace

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_)
        SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::find(const Key& key, const std::weak_ptr<const void>& life) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    // Same address, different object: the old image died and a new one took its place.
    const bool sameOwner = !entry.tracksLife ||
                           (!entry.life.expired() && !entry.life.owner_before(life) && !life.owner_before(entry.life));
    // Untracked entries always match. A tracked entry matches only while its owner lives and
    // shares the control block of `life`. Otherwise the stale texture is destroyed and the miss
    // tells the caller to insert again.
    if (!sameOwner) {
        SDL_DestroyTexture(entry.texture);
        entries_.erase(it);
        return nullptr;
    }
    entry.used = true;
    return entry.texture;
}

namespace {

char kOpaqueMark; // not watched: only its address is used, as a mark

// Only RGBA32 surfaces are scanned, where byte 3 of each 4-byte pixel is alpha; any other format,
// or a failed lock, counts as not opaque.
bool surfaceIsOpaque(SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h && opaque; ++y) {
        // Rows are stepped by pitch, which may be larger than the row's pixel bytes.
        const uint8_t* row = bytes + size_t(y) * size_t(surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (row[size_t(x) * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

} // namespace

bool TextureCache::isOpaque(SDL_Texture* texture) {
    // The mark is the address of kOpaqueMark, set by insert; textures without it count as not
    // opaque.
    return texture && SDL_GetTextureUserData(texture) == &kOpaqueMark;
}

SDL_Texture* TextureCache::insert(const Key& key, SDL_Surface* surface, const std::weak_ptr<const void>& life,
                                  bool keepPixels) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // On failure the old entry under this key, if any, is left in place.
    if (!texture) {
        platform::log(std::string("render: texture failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (surfaceIsOpaque(surface)) SDL_SetTextureUserData(texture, &kOpaqueMark);
    // emplace does not overwrite an existing key, so the old entry and its texture go first.
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
    Entry entry;
    entry.texture = texture;
    entry.life = life;
    entry.tracksLife = !isUnset(life);
    if (keepPixels) {
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
            if (!SDL_MUSTLOCK(rgba) || SDL_LockSurface(rgba) == 0) {
                // Rows are packed without pitch padding: 3 pixels wide with a pitch of 16 gives 12
                // bytes per row.
                const size_t rowBytes = size_t(rgba->w) * 4;
                entry.rgba.resize(rowBytes * size_t(rgba->h));
                for (int y = 0; y < rgba->h; ++y) {
                    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
                    std::copy(row, row + rowBytes, entry.rgba.begin() + long(size_t(y) * rowBytes));
                }
                entry.width = rgba->w;
                entry.height = rgba->h;
                if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
            }
            SDL_FreeSurface(rgba);
        }
    }
    entries_.emplace(key, std::move(entry));
    return texture;
}

RgbaPixels TextureCache::pixels(const Key& key) const {
    const auto it = entries_.find(key);
    // Also empty when the pixels were not kept, or their conversion or lock failed.
    if (it == entries_.end() || it->second.rgba.empty()) return {};
    const Entry& entry = it->second;
    // The pointer lasts only as long as the entry: until a replacing insert, a failed find or an
    // endFrame that drops it.
    return {entry.rgba.data(), entry.width, entry.height, size_t(entry.width) * 4};
}

void TextureCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace platform::render
