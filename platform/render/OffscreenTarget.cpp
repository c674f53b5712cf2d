/*
 * Renders off screen: each target owns an RGBA32 SDL surface and a software renderer that draws
 * into it, and records the pair in a process-wide list under a mutex, so surfaceOf can map a
 * renderer back to its surface from any thread. The destructor takes the pair off the list before
 * it destroys the renderer and frees the surface. rgbaPixels flushes pending drawing and copies
 * the pixels out row by row.
 */
#include "platform/render/OffscreenTarget.h"

#include "platform/runtime/Log.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform::render {

namespace {

// Offscreen targets may be made on any thread (a screenshot is), so the list is guarded.
std::mutex targetsMutex; // not watched: a lock, free between tests
// not watched: the drawing surfaces of renderers alive, each gone with its renderer
std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> targets;

} // namespace

SDL_Surface* OffscreenTarget::surfaceOf(SDL_Renderer* renderer) {
    // A null renderer, or one not made by a living target, gives null.
    if (!renderer) return nullptr;
    std::lock_guard<std::mutex> lock(targetsMutex);
    for (const auto& [drawer, surface] : targets) {
        if (drawer == renderer) return surface;
    }
    return nullptr;
}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    // Non-positive sizes leave both pointers null. A failed step is logged and leaves renderer_
    // null, so nothing is registered and rgbaPixels returns an empty vector.
    if (width <= 0 || height <= 0) return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        platform::log(std::string("render: no offscreen surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        platform::log(std::string("render: no software renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    std::lock_guard<std::mutex> lock(targetsMutex);
    targets.emplace_back(renderer_, surface_);
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) {
        std::lock_guard<std::mutex> lock(targetsMutex);
        // Removed first, so lookups from here on no longer find the renderer that is about to be
        // destroyed.
        std::erase_if(targets, [this](const auto& entry) { return entry.first == renderer_; });
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // A surface whose renderer could not be made is still freed here.
    if (surface_) SDL_FreeSurface(surface_);
}

std::vector<uint8_t> OffscreenTarget::rgbaPixels() {
    std::vector<uint8_t> pixels;
    if (!renderer_) return pixels;
    SDL_RenderFlush(renderer_);
    pixels.resize(size_t(width_) * size_t(height_) * 4);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const auto* source = static_cast<const uint8_t*>(surface_->pixels);
    // Rows are copied one at a time because the pitch may exceed width * 4: width 3 gives 12-byte
    // rows, and any padding past them is skipped.
    const size_t rowBytes = size_t(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        std::memcpy(pixels.data() + size_t(y) * rowBytes, source + size_t(y) * size_t(surface_->pitch), rowBytes);
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return pixels;
}

} // namespace platform::render
