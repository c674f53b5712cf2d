/*
 * Copies RGBA pixels into an SDL surface with alpha blending: blendStretched scales by nearest
 * neighbour and applies a tint, while blendUnstretched copies at the same size. Each handles four
 * pixels per step with SSE2 when available and ends every row with a scalar loop that yields the
 * same bytes. sdlBlendMatch draws probe pictures once per process, both with SDL's software
 * renderer and with these functions, and records whether the bytes match exactly for stretched and
 * unstretched drawing, logging when either does not.
 */
#include "platform/render/PixelBlend.h"

#include "platform/runtime/Log.h"

#include <cstring>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::render {

namespace {

// Source positions for target steps 0..count-1: the pixel whose span holds the step's
// centre, in 16.16 fixed point as the blitter reckons it.
void nearest(int sourceStart, int sourceLength, int count, std::vector<int>& positions) {
    positions.resize(size_t(count));
    // step is the source length per target step in 16.16 form, and the start of half a step hits
    // each step's centre. For 4 source pixels over 8 steps, the step is 0.5 and positions 0.25,
    // 0.75, 1.25 and so on give 0,0,1,1,2,2,3,3 plus sourceStart.
    const uint32_t step = (uint32_t(sourceLength) << 16) / uint32_t(count);
    uint64_t position = step / 2;
    for (int i = 0; i < count; ++i, position += step)
        positions[size_t(i)] = sourceStart + int(position >> 16);
}

inline uint32_t times(uint32_t a, uint32_t b) {
    // Rounded down, so times(255, x) is x and times(128, 128) is 64.
    return a * b / 255;
}

} // namespace

#if defined(__SSE2__)
namespace {

// x / 255 rounded down, exact for every 16-bit x.
inline __m128i divide255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

// Lanes R, G, B, A of two pixels: the source's alpha lane multiplies by 255, the others by a.
inline __m128i alphaOf(__m128i lanes) {
    // Copies lane 3 of each half into all four lanes of that half, so every channel of a pixel
    // meets that pixel's own alpha.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// ORed into a broadcast alpha, these lanes become 255 because 255 | a is 255 for any byte, so the
// alpha channel comes out as a * 255 / 255 = a.
const __m128i kAlphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
// For lanes holding 0 to 255, XOR with 255 equals 255 minus the value, which is the target's kept
// share.
const __m128i k255 = _mm_set1_epi16(255);

// Two pixels of the stretched blend, in 16-bit lanes.
inline __m128i stretchedTwo(__m128i source, __m128i target, __m128i tint) {
    // Every product is at most 255 * 255 and fits an unsigned 16-bit lane, so mullo loses nothing
    // and the lanes match the scalar loop's times().
    const __m128i tinted = divide255(_mm_mullo_epi16(source, tint));
    const __m128i alpha = alphaOf(tinted);
    const __m128i premultiplied = divide255(_mm_mullo_epi16(tinted, _mm_or_si128(alpha, kAlphaLanes)));
    const __m128i kept = divide255(_mm_mullo_epi16(target, _mm_xor_si128(alpha, k255)));
    return _mm_add_epi16(premultiplied, kept);
}

} // namespace
#endif

void blendStretched(const RgbaPixels& source, const SDL_Rect& from, SDL_Surface* target, const SDL_Rect& to,
                    SDL_Color tint) {
    // Nothing is clipped: from must lie inside source and to inside target.
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    // Each thread has its own vectors, so concurrent blends do not share them, and the capacity is
    // reused across blends.
    thread_local std::vector<int> columns, rows; // not watched: a thread's own scratch rows, refilled at each blend
    nearest(from.x, from.w, to.w, columns);
    nearest(from.y, from.h, to.h, rows);
    auto* const targetBytes = static_cast<uint8_t*>(target->pixels);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // _mm_set_epi16 lists lanes from high to low, so the low lanes hold r, g, b, a, in the order
    // of the RGBA bytes once unpacked.
    const __m128i tintLanes = _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
#endif
    for (int y = 0; y < to.h; ++y) {
        const uint8_t* const sourceRow = source.bytes + size_t(rows[size_t(y)]) * source.pitch;
        uint8_t* d = targetBytes + size_t(to.y + y) * size_t(target->pitch) + size_t(to.x) * 4;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= to.w; x += 4, d += 16) {
            // The four columns need not be adjacent, so the pixels are gathered into a buffer
            // before one load.
            uint32_t picked[4];
            for (int i = 0; i < 4; ++i)
                std::memcpy(&picked[i], sourceRow + size_t(columns[size_t(x + i)]) * 4, 4);
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picked));
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            const __m128i low = stretchedTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero), tintLanes);
            const __m128i high = stretchedTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero), tintLanes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < to.w; ++x, d += 4) {
            const uint8_t* const s = sourceRow + size_t(columns[size_t(x)]) * 4;
            // A tint or an alpha of 255 changes nothing, so the sums need no cases.
            const uint32_t a = times(s[3], tint.a);
            const uint32_t keep = 255 - a;
            d[0] = uint8_t(times(times(s[0], tint.r), a) + times(keep, d[0]));
            d[1] = uint8_t(times(times(s[1], tint.g), a) + times(keep, d[1]));
            d[2] = uint8_t(times(times(s[2], tint.b), a) + times(keep, d[2]));
            // The target's alpha becomes the tinted source alpha plus the target's kept share.
            d[3] = uint8_t(a + times(keep, d[3]));
        }
    }
}

void blendUnstretched(const RgbaPixels& source, const SDL_Rect& from, SDL_Surface* target, const SDL_Rect& to) {
    // Only same-size copies are done; any other pair does nothing, and again nothing is clipped.
    if (from.w != to.w || from.h != to.h || to.w <= 0 || to.h <= 0) return;
    auto* const targetBytes = static_cast<uint8_t*>(target->pixels);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
#endif
    for (int y = 0; y < to.h; ++y) {
        const uint8_t* s = source.bytes + size_t(from.y + y) * source.pitch + size_t(from.x) * 4;
        uint8_t* d = targetBytes + size_t(to.y + y) * size_t(target->pitch) + size_t(to.x) * 4;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= to.w; x += 4, s += 16, d += 16) {
            const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            // Byte 3 of each pixel, its alpha, is the top byte of its little-endian 32-bit lane.
            const __m128i alpha = _mm_srli_epi32(src, 24);
            const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
            const __m128i solid = _mm_cmpeq_epi32(alpha, opaque);
            const int clearMask = _mm_movemask_epi8(clear), solidMask = _mm_movemask_epi8(solid);
            // Four clear pixels leave the target untouched, and four opaque pixels are stored as
            // they are.
            if (clearMask == 0xffff) continue;
            if (solidMask == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), src);
                continue;
            }
            const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            auto mixTwo = [&](__m128i sourceLanes, __m128i targetLanes) {
                const __m128i a = alphaOf(sourceLanes);
                const __m128i mixedSource =
                    _mm_srli_epi16(_mm_mullo_epi16(sourceLanes, _mm_or_si128(a, kAlphaLanes)), 8);
                const __m128i mixedTarget = _mm_srli_epi16(_mm_mullo_epi16(targetLanes, _mm_xor_si128(a, k255)), 8);
                return _mm_add_epi16(mixedSource, mixedTarget);
            };
            const __m128i mixed = _mm_packus_epi16(mixTwo(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero)),
                                                   mixTwo(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero)));
            // Clear pixels leave the target, opaque ones are copied, the rest mixed.
            const __m128i kept = _mm_or_si128(_mm_and_si128(clear, dst), _mm_and_si128(solid, src));
            const __m128i result = _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(clear, solid), mixed));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), result);
        }
#endif
        for (; x < to.w; ++x, s += 4, d += 4) {
            const uint32_t a = s[3];
            if (a == 0) continue;
            if (a == 255) {
                std::memcpy(d, s, 4);
                continue;
            }
            const uint32_t keep = 255 - a;
            for (int c = 0; c < 3; ++c) {
                // For a = 128, s = 200 and d = 100: (200 * 128) >> 8 = 100 plus (100 * 127) >> 8 =
                // 49 gives 149.
                const uint32_t mixed = ((s[c] * a) >> 8) + ((d[c] * keep) >> 8);
                d[c] = uint8_t(mixed > 255 ? 255 : mixed);
            }
            // (a * 255) >> 8 is a - 1 for a from 1 to 254, so 128 gives 127 before the target's
            // share is added.
            const uint32_t alpha = ((a * 255) >> 8) + ((d[3] * keep) >> 8);
            d[3] = uint8_t(alpha > 255 ? 255 : alpha);
        }
    }
}

namespace {

constexpr int kProbeSize = 32;

// Bytes running through every value, alpha included, with clear and opaque pixels among them.
std::vector<uint8_t> probePicture(unsigned seed) {
    // A 32 by 32 RGBA picture; each byte is the top byte of a linear congruential step from the
    // seed.
    std::vector<uint8_t> bytes(size_t(kProbeSize) * kProbeSize * 4);
    uint32_t state = seed;
    for (size_t i = 0; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = uint8_t(state >> 24);
    }
    // Pixels 0, 16, 32 and so on are made clear, and pixels 8, 24 and so on opaque (byte 35 is
    // pixel 8's alpha), so both unstretched fast paths run.
    for (size_t i = 3; i < bytes.size(); i += 64)
        bytes[i] = 0;
    for (size_t i = 35; i < bytes.size(); i += 64)
        bytes[i] = 255;
    return bytes;
}

// The probe picture drawn by SDL's software renderer as an upright quad over the background,
// or empty when SDL cannot draw it.
std::vector<uint8_t> drawnBySdl(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& background,
                                const SDL_Rect& to, SDL_Color tint, Uint32 textureFormat) {
    std::vector<uint8_t> result;
    // 64 by 64, twice the picture each way, so every probe rectangle fits inside.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kProbeSize * 2, kProbeSize * 2, 32, SDL_PIXELFORMAT_RGBA32);
    // Wraps the picture's memory without copying, so the picture must outlive this surface.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.data()), kProbeSize,
                                                             kProbeSize, 32, kProbeSize * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* converted = source ? SDL_ConvertSurfaceFormat(source, textureFormat, 0) : nullptr;
    SDL_Texture* texture = renderer && converted ? SDL_CreateTextureFromSurface(renderer, converted) : nullptr;
    Uint32 madeFormat = 0;
    if (texture &&
        (SDL_QueryTexture(texture, &madeFormat, nullptr, nullptr, nullptr) != 0 || madeFormat != textureFormat)) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (texture) {
        // The background is copied in row by row, honouring the surface's pitch.
        for (int y = 0; y < target->h; ++y) {
            std::memcpy(static_cast<uint8_t*>(target->pixels) + size_t(y) * size_t(target->pitch),
                        background.data() + size_t(y) * size_t(target->w) * 4, size_t(target->w) * 4);
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const float x0 = float(to.x), y0 = float(to.y), x1 = float(to.x + to.w), y1 = float(to.y + to.h);
        // Each vertex carries the tint as its colour, and the texture corners 0 to 1 span the
        // whole picture.
        const SDL_Vertex vertices[4] = {
            {{x0, y0}, tint, {0, 0}}, {{x1, y0}, tint, {1, 0}}, {{x1, y1}, tint, {1, 1}}, {{x0, y1}, tint, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        if (SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6) == 0 && SDL_RenderFlush(renderer) == 0) {
            for (int y = 0; y < target->h; ++y) {
                const auto* row = static_cast<const uint8_t*>(target->pixels) + size_t(y) * size_t(target->pitch);
                result.insert(result.end(), row, row + size_t(target->w) * 4);
            }
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (converted) SDL_FreeSurface(converted);
    if (source) SDL_FreeSurface(source);
    if (target) SDL_FreeSurface(target);
    return result;
}

// The same drawing done by `blend` on a copy of the background.
template <typename Blend> std::vector<uint8_t> drawnHere(const std::vector<uint8_t>& background, Blend blend) {
    std::vector<uint8_t> bytes = background;
    // A pitch of kProbeSize * 8 is 64 pixels of 4 bytes; the blend writes straight into the copy
    // that is returned.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), kProbeSize * 2, kProbeSize * 2, 32,
                                                             kProbeSize * 8, SDL_PIXELFORMAT_RGBA32);
    if (!target) return {};
    blend(target);
    SDL_FreeSurface(target);
    return bytes;
}

} // namespace

const SdlBlendMatch& sdlBlendMatch() {
    static SdlBlendMatch match; // not watched: how the graphics library blends, measured once
    static std::once_flag once; // not watched: the measure's once, for the process
    // Measured once even when first calls race; later calls return the stored result.
    std::call_once(once, [] {
        const std::vector<uint8_t> picture = probePicture(7);
        std::vector<uint8_t> background = probePicture(11);
        // 64 by 64 pixels: the first quarter comes from probePicture(11), and the rest is filled
        // with a byte pattern.
        background.resize(size_t(kProbeSize) * kProbeSize * 16);
        for (size_t i = size_t(kProbeSize) * kProbeSize * 4; i < background.size(); ++i)
            background[i] = uint8_t(i * 7 + i / 300);
        const RgbaPixels source{picture.data(), kProbeSize, kProbeSize, size_t(kProbeSize) * 4};
        const SDL_Rect whole{0, 0, kProbeSize, kProbeSize};

        bool stretched = true;
        const struct {
            SDL_Rect to;
            SDL_Color tint;
        } stretches[] = {{{3, 5, 45, 21}, {255, 255, 255, 255}},
                         {{1, 2, 17, 50}, {200, 120, 40, 170}},
                         {{9, 7, kProbeSize, kProbeSize}, {255, 220, 0, 255}},
                         {{0, 0, kProbeSize, kProbeSize}, {255, 255, 255, 90}}};
        // Pictures come as RGBA textures, rendered text as ARGB ones.
        for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_ARGB8888)}) {
            for (const auto& stretch : stretches) {
                const std::vector<uint8_t> sdl = drawnBySdl(picture, background, stretch.to, stretch.tint, format);
                const std::vector<uint8_t> here = drawnHere(background, [&](SDL_Surface* target) {
                    blendStretched(source, whole, target, stretch.to, stretch.tint);
                });
                // Every format and case must draw and match byte for byte; an empty SDL result
                // counts as no match.
                stretched = stretched && !sdl.empty() && sdl == here;
            }
        }
        // Checked only with RGBA32 and an opaque white tint, since blendUnstretched takes no tint.
        const SDL_Rect to{13, 6, kProbeSize, kProbeSize};
        const std::vector<uint8_t> sdl =
            drawnBySdl(picture, background, to, {255, 255, 255, 255}, SDL_PIXELFORMAT_RGBA32);
        const std::vector<uint8_t> here =
            drawnHere(background, [&](SDL_Surface* target) { blendUnstretched(source, whole, target, to); });
        match.stretched = stretched;
        match.unstretched = !sdl.empty() && sdl == here;
        // If the stretched check fails, the message ends at "blended by SDL"; if only the
        // unstretched check fails, " when drawn at their own size" is added.
        if (!match.stretched || !match.unstretched)
            platform::log(std::string("render: pictures are blended by SDL") +
                          (match.stretched ? " when drawn at their own size" : ""));
    });
    return match;
}

} // namespace platform::render
