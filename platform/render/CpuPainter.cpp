/*
 * Draws rectangles, images and triangles in software, as premultiplied 32-bit pixels with alpha in
 * the top byte. Pixels go to the top of a stack of canvases: the caller's buffer at the bottom,
 * layers with their own memory above it, each merged down through a table of weights when it ends.
 * A clear is only noted, and carried out before the next drawing unless an opaque fill covers it.
 * Images drawn at another size are usually resampled once and kept, so later frames just blend
 * rows. setTarget() comes before any drawing, and endFrame() finishes a pending clear and frees
 * originals that are no longer needed.
 */
#include "platform/render/CpuPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/core/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform::render {

namespace {

using u32 = std::uint32_t;

// Every channel of p times f / 255, rounded.
inline u32 mul255(u32 p, u32 f) {
    // Two channels share one 32-bit word, 16 bits each, so one multiplication handles both. With f
    // at most 255 a lane reaches 255 * 255 + 128 + 254 = 65407, so nothing carries into its
    // neighbour. Example: 200 at f = 128 gives 25600, plus 128 is 25728, plus 100 is 25828, and
    // the shift leaves 100.
    u32 rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    u32 ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    // Alpha and green were shifted down to be multiplied; their results already sit in the high
    // byte of each lane, so masking replaces the shift back.
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Divides by 255 with rounding, without a division. It is meant for products of two 8-bit values,
// 0 to 65025, and matches the rounding in mul255() and the vector versions.
inline u32 div255(u32 v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// Premultiplied source over destination.
inline u32 over(u32 s, u32 d) {
    // The plain addition below relies on premultiplied input: no colour of s exceeds a, and the
    // scaled destination is at most 255 - a, so a channel cannot pass 255 and carry. Half red
    // 0x80800000 over white gives red 128 + 127 = 255 and green 0 + 127.
    const u32 a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    return s + mul255(d, 255 - a);
}

// Linear blend of two premultiplied pixels, t in 0..256.
inline u32 lerp2(u32 a, u32 b, u32 t) {
    // The two weights add up to 256, so a lane holds at most 255 * 256 = 65280 and stays within
    // its 16 bits. The result is cut off, not rounded.
    const u32 it = 256 - t;
    const u32 rb = (((a & 0x00FF00FFu) * it + (b & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu;
    const u32 ag = (((a >> 8) & 0x00FF00FFu) * it + ((b >> 8) & 0x00FF00FFu) * t) & 0xFF00FF00u;
    return rb | ag;
}

u32 premultiply(SDL_Color c) {
    return (u32{c.a} << 24) | (div255(c.r * c.a) << 16) | (div255(c.g * c.a) << 8) | div255(c.b * c.a);
}

// Takes a premultiplied colour. An opaque one overwrites, a clear one leaves the row alone, and
// others blend with the inverse alpha worked out once for the whole span.
void fillSpan(u32* d, int n, u32 c) {
    if ((c >> 24) == 255) {
        std::fill(d, d + n, c);
    } else if ((c >> 24) != 0) {
        const u32 ia = 255 - (c >> 24);
        for (int i = 0; i < n; ++i) d[i] = c + mul255(d[i], ia);
    }
}

// How a colour multiplies an image: straight colour c over premultiplied pixels.
struct Modulate {
    u32 r = 255, g = 255, b = 255, a = 255;
    bool identity = true, alphaOnly = true;
    // The colour factors already include the colour's alpha, because the pixels they scale are
    // premultiplied and must stay so. Red 128 at alpha 128 gives r = 64, so a pixel's red of 200
    // becomes 50. For white, r, g and b all equal a, which lets apply() use one mul255() for all
    // four channels.
    explicit Modulate(SDL_Color c) {
        a = c.a;
        r = div255(c.r * c.a);
        g = div255(c.g * c.a);
        b = div255(c.b * c.a);
        alphaOnly = c.r == 255 && c.g == 255 && c.b == 255;
        identity = alphaOnly && c.a == 255;
    }
    u32 apply(u32 p) const {
        if (identity) return p;
        if (alphaOnly) return mul255(p, a);
        return (div255((p >> 24) * a) << 24) | (div255(((p >> 16) & 255) * r) << 16) |
               (div255(((p >> 8) & 255) * g) << 8) | div255((p & 255) * b);
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
// Works on sixteen unsigned 16-bit lanes. Sums reach 65407, above the signed range, so the shifts
// have to be the logical ones that bring in zeros.
__attribute__((target("avx2"))) inline __m256i div255x8(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The same eight pixels at a time, where the processor has AVX2.
__attribute__((target("avx2"))) int blendRowAvx2(u32* d, const u32* s, int n, u32 fb, u32 fg, u32 fr,
                                                 u32 fa8) {
    // The AND of four bytes is 255 only if every one of them is 255, so a single test tells
    // whether any factor changes the pixels.
    const bool scaled = (fb & fg & fr & fa8) != 255;
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi16(255);
    // Lanes run blue, green, red, alpha because that is the byte order of these pixels in
    // little-endian memory.
    const __m256i fa = _mm256_setr_epi16(
        static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr), static_cast<short>(fa8),
        static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr), static_cast<short>(fa8),
        static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr), static_cast<short>(fa8),
        static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr), static_cast<short>(fa8));
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Copies the alpha lane of each pixel (bytes 6-7 and 14-15 of each 128-bit half) over all four
    // of its lanes, so the inverse alpha can multiply every channel at once.
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6,
                                            7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(sv, alphaBytes)) continue;  // all clear
        // Unpacking works inside each 128-bit half, so slo and shi do not hold pixels 0-3 and 4-7.
        // The final pack works by halves too and puts the pixels back in order.
        __m256i slo = _mm256_unpacklo_epi8(sv, zero), shi = _mm256_unpackhi_epi8(sv, zero);
        // The overwrite shortcut sits in the unscaled branch only: once a factor applies, an
        // opaque source may no longer be opaque.
        if (scaled) {
            slo = div255x8(_mm256_mullo_epi16(slo, fa));
            shi = div255x8(_mm256_mullo_epi16(shi, fa));
        } else if (_mm256_testc_si256(sv, alphaBytes)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);  // all opaque
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i alo = _mm256_shuffle_epi8(slo, spread), ahi = _mm256_shuffle_epi8(shi, spread);
        const __m256i dlo =
            div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), _mm256_sub_epi16(c255, alo)));
        const __m256i dhi =
            div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), _mm256_sub_epi16(c255, ahi)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_packus_epi16(_mm256_add_epi16(slo, dlo), _mm256_add_epi16(shi, dhi)));
    }
    // Tells the caller how many pixels are done, a multiple of eight; the remaining zero to seven
    // are left for it.
    return i;
}
// Asked once at start-up and tested on each call of blendRow(), since a processor without AVX2
// would stop at the first such instruction.
const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

// d[i] = s[i] modulated over d[i]: the inner loop of nearly every frame.
void blendRow(u32* d, const u32* s, int n, const Modulate& m) {
    // i carries on through the three stages: eights with AVX2, fours with SSE2, then single
    // pixels. All of them round alike, so a pixel comes out the same whichever stage handles it,
    // and a clipped row matches the same stretch of a full one.
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHaveAvx2) i = blendRowAvx2(d, s, n, m.b, m.g, m.r, m.a);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const bool scaled = !m.identity;
    const __m128i fa = _mm_set_epi16(
        static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g), static_cast<short>(m.b),
        static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g), static_cast<short>(m.b));
    auto div255v = [&](__m128i x) {
        x = _mm_add_epi16(x, c128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));

        __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
        if (scaled) {
            slo = div255v(_mm_mullo_epi16(slo, fa));
            shi = div255v(_mm_mullo_epi16(shi, fa));
            // Packed again so that the tests below see alpha after modulation: an opaque image
            // drawn at half alpha must blend, not overwrite.
            sv = _mm_packus_epi16(slo, shi);
        }
        // Alpha bytes of the four pixels: all clear skips, all opaque overwrites.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(sv, _mm_set1_epi8(-1))) & 0x8888;
        // The move mask has one bit per byte, and 0x8888 keeps bits 3, 7, 11 and 15, the alpha
        // byte of each pixel. A mixed group fails both tests and takes the full blend.
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) & 0x8888;
        if (clear == 0x8888) continue;
        if (opaque == 0x8888) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i alo =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i ahi =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i dlo = div255v(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_sub_epi16(c255, alo)));
        const __m128i dhi = div255v(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_sub_epi16(c255, ahi)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi)));
    }
#endif
    for (; i < n; ++i) d[i] = over(m.apply(s[i]), d[i]);
}

// A rectangle of premultiplied pixels inside a larger image.
struct Src {
    // Borrowed, not owned: a Src is valid only while the vector behind it keeps its buffer. The
    // stride counts pixels, not bytes, and is the width of the whole image even when w and h
    // describe a part of it.
    const u32* px = nullptr;
    int stride = 0;
    int w = 0, h = 0;
    u32 at(int x, int y) const { return px[static_cast<std::size_t>(y) * stride + x]; }
    // u, v in 16.16 texel units with texel centres at whole numbers; clamped to the edge.
    u32 clamped(int fu, int fv) const {
        fu = std::clamp(fu, 0, (w - 1) << 16);
        fv = std::clamp(fv, 0, (h - 1) << 16);
        const int x0 = fu >> 16, y0 = fv >> 16;
        // At the last column or row the second tap falls back on the first, so nothing beyond the
        // rectangle is read, even where a larger image goes on.
        const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        // The top 8 bits of the fraction serve as blend weight. Position 1.75 is 0x1C000, which
        // gives x0 = 1 and tx = 192, three quarters of the way to texel 2.
        const u32 tx = (fu >> 8) & 255, ty = (fv >> 8) & 255;
        return lerp2(lerp2(at(x0, y0), at(x1, y0), tx), lerp2(at(x0, y1), at(x1, y1), tx), ty);
    }
    // Both taps in both directions known to be inside.
    u32 inside(int fu, int fv) const {
        // The caller must ensure 0 <= fu < (w - 1) << 16 and likewise for fv and h. The code reads
        // x0 + 1 and y0 + 1 unchecked, so a position exactly on the last texel is already too far.
        const int x0 = fu >> 16, y0 = fv >> 16;
        const u32 tx = (fu >> 8) & 255, ty = (fv >> 8) & 255;
        const u32* r0 = px + static_cast<std::size_t>(y0) * stride + x0;
        const u32* r1 = r0 + stride;
#if defined(__SSE2__)
        // Both rows at once, then both columns: four channels per lane group.
        const __m128i zero = _mm_setzero_si128();
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
        const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)), zero);
        const __m128i v =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - ty))),
                                         _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(ty)))),
                           8);
        const short l = static_cast<short>(256 - tx), r = static_cast<short>(tx);
        __m128i h = _mm_mullo_epi16(v, _mm_set_epi16(r, r, r, r, l, l, l, l));
        // The left pixel's products are in the low four lanes and the right pixel's in the high
        // four; shifting by 8 bytes lays one on the other for the sum, which stays below 65536
        // because the weights add up to 256.
        h = _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
        return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(h, zero)));
#else
        return lerp2(lerp2(r0[0], r0[1], tx), lerp2(r1[0], r1[1], tx), ty);
#endif
    }
#if defined(__SSE2__)
    // inside(), modulated by f (lanes b, g, r, a; 0-255) and drawn over *d.
    void blendInside(int fu, int fv, __m128i f, bool modulate, u32* d) const {
        // Has the same precondition as inside(). Sampling, modulation and blending stay in 16-bit
        // lanes here, which saves packing and unpacking the pixel between the steps.
        const int x0 = fu >> 16, y0 = fv >> 16;
        const int tx = (fu >> 8) & 255, ty = (fv >> 8) & 255;
        const u32* r0 = px + static_cast<std::size_t>(y0) * stride + x0;
        const __m128i zero = _mm_setzero_si128();
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
        const __m128i bottom =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + stride)), zero);
        const __m128i v =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - ty))),
                                         _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(ty)))),
                           8);
        const short l = static_cast<short>(256 - tx), r = static_cast<short>(tx);
        __m128i h = _mm_mullo_epi16(v, _mm_set_epi16(r, r, r, r, l, l, l, l));
        h = _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
        const __m128i c128 = _mm_set1_epi16(128);
        auto div255v = [&](__m128i x) {
            x = _mm_add_epi16(x, c128);
            return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        };
        if (modulate) h = div255v(_mm_mullo_epi16(h, f));
        // Lane 3 is the alpha after modulation. Zero leaves the destination untouched, and 255
        // skips reading it. The upper four lanes of h are leftovers that the final 32-bit store
        // ignores.
        const int a = _mm_extract_epi16(h, 3);
        if (a == 0) return;
        if (a < 255) {
            const __m128i ia =
                _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(h, _MM_SHUFFLE(3, 3, 3, 3)));
            const __m128i dv = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*d)), zero);
            h = _mm_add_epi16(h, div255v(_mm_mullo_epi16(dv, ia)));
        }
        *d = static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(h, zero)));
    }
#endif
    // The same, transparent outside: the edges of rotated images come out soft.
    u32 bordered(int fu, int fv) const {
        const int x0 = fu >> 16, y0 = fv >> 16;  // arithmetic shift floors
        const u32 tx = (fu >> 8) & 255, ty = (fv >> 8) & 255;
        // A tap outside counts as 0, which is clear in premultiplied form, so edges fade without a
        // dark fringe. At u = -0.5, x0 is -1 and tx is 128: half clear, half texel 0.
        auto tap = [&](int x, int y) -> u32 { return x < 0 || y < 0 || x >= w || y >= h ? 0 : at(x, y); };
        return lerp2(lerp2(tap(x0, y0), tap(x0 + 1, y0), tx), lerp2(tap(x0, y0 + 1), tap(x0 + 1, y0 + 1), tx),
                     ty);
    }
};

// Premultiplied pixels of an ARGB8888 surface.
void premultiplied(SDL_Surface* argb, std::vector<u32>& out) {
    // The output is packed tightly, w pixels to a row, while the surface's rows are pitch bytes
    // apart and may have padding, hence the two separate row addresses. The caller checks the
    // pixel format beforehand.
    out.assign(static_cast<std::size_t>(argb->w) * argb->h, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const u32*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        u32* o = &out[static_cast<std::size_t>(y) * argb->w];
        for (int x = 0; x < argb->w; ++x) {
            const u32 p = row[x], a = p >> 24;
            o[x] = a == 255 ? p
                            : (a << 24) | (div255(((p >> 16) & 255) * a) << 16) |
                                  (div255(((p >> 8) & 255) * a) << 8) | div255((p & 255) * a);
        }
    }
    SDL_UnlockSurface(argb);
}

}  // namespace

// An image with its cache of resized copies. The original in px can be given up at the end of a
// frame and read again on demand, so code needing it goes through src() and does not touch px
// directly.
class CpuImage : public PaintImage {
  public:
    ~CpuImage() override {
        // An image may die between being drawn and the end of the frame; taking it off the list
        // keeps endFrame() from following a dead pointer. The weak pointer covers the other order,
        // where the painter goes first.
        if (auto list = mayDrop.lock()) std::erase(*list, this);
    }
    std::vector<u32> px;  // the original; empty while only resized copies are kept
    // One resized copy, rows tightly packed, so w is also its stride. lastUse holds the value of
    // uses at its latest lookup.
    struct Scaled {
        std::vector<u32> px;
        int w = 0, h = 0;
        std::uint64_t lastUse = 0;
    };
    // key: source rectangle and shown size, in pixels
    using Key = std::array<int, 6>;
    std::map<Key, Scaled> scaled;
    std::uint64_t uses = 0;  // counts lookups, for dropping the copy used longest ago
    Painter::Reload reload;  // reads the original again; without one it always stays
    // Drawn from the original itself, or read again once already: then it stays, so a
    // picture costs at most one extra decoding.
    bool keepOriginal = false;
    std::weak_ptr<std::vector<CpuImage*>> mayDrop;  // the painter's list for the frame's end

    // The original back in memory, read again from its file if it had gone.
    void restore() {
        // Does nothing while the pixels are there, so it is cheap to call before every access.
        if (!px.empty() || w <= 0 || h <= 0) return;
        keepOriginal = true;
        SDL_Surface* again = reload ? reload() : nullptr;
        // Size and format must match what was first uploaded: source rectangles are computed from
        // w and h, and a smaller picture would be read past its end.
        if (again && again->w == w && again->h == h && again->format->format == SDL_PIXELFORMAT_ARGB8888) {
            premultiplied(again, px);
        } else {
            // The file changed or went away since (the reader says which): a clear picture
            // rather than a wrong one.
            if (again) logLine("picture changed since it was first read (drawn clear)");
            px.assign(static_cast<std::size_t>(w) * h, 0);
        }
        // The surface returned by reload() belongs to this method, which frees it whether or not
        // it was usable.
        if (again) SDL_FreeSurface(again);
    }
    Src src(int x, int y, int sw, int sh) {
        // Has to come before the pointer is taken, since it may refill px. The Src it leads to
        // must not be kept past endFrame(), which can release that buffer.
        restore();
        return {px.data() + static_cast<std::size_t>(y) * w + x, w, sw, sh};
    }
};

namespace {

// Halves an image in both directions with a 2 x 2 box (odd edges repeat).
std::vector<u32> halve(const Src& s, int& w, int& h) {
    // The new size rounds down but never below one: 5 x 3 becomes 2 x 1. It is handed back through
    // w and h; weights of 128 out of 256 give the four texels equal shares.
    const int nw = std::max(1, s.w / 2), nh = std::max(1, s.h / 2);
    std::vector<u32> out(static_cast<std::size_t>(nw) * nh);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, s.w - 1), x1 = std::min(2 * x + 1, s.w - 1);
            const int y0 = std::min(2 * y, s.h - 1), y1 = std::min(2 * y + 1, s.h - 1);
            out[static_cast<std::size_t>(y) * nw + x] =
                lerp2(lerp2(s.at(x0, y0), s.at(x1, y0), 128), lerp2(s.at(x0, y1), s.at(x1, y1), 128), 128);
        }
    w = nw;
    h = nh;
    return out;
}

// Bilinear sampling looks at only 2 x 2 texels, so a strong reduction would skip some. Halving
// first brings the source below twice the target in at least one direction. 1000 x 800 shown at
// 200 x 150 goes through 500 x 400 to 250 x 200 and is sampled from there. dw and dh must be
// positive.
CpuImage::Scaled resample(Src s, int dw, int dh) {
    std::vector<u32> tmp;
    int tw = s.w, th = s.h;
    while (tw >= 2 * dw && th >= 2 * dh && tw > 1 && th > 1) {
        tmp = halve(s, tw, th);
        // s must be pointed at the new buffer at once. halve() read the old one while building its
        // result, and the assignment above has since released it.
        s = {tmp.data(), tw, tw, th};
    }
    CpuImage::Scaled out;
    out.w = dw;
    out.h = dh;
    out.px.resize(static_cast<std::size_t>(dw) * dh);
    const double kx = static_cast<double>(s.w) / dw, ky = static_cast<double>(s.h) / dh;
    // Texel positions of the columns are the same on every row: work them out once.
    std::vector<int> us(static_cast<std::size_t>(dw));
    // Pixel centres are mapped to texel centres. Three texels over two pixels give kx = 1.5 and
    // positions 0.25 and 1.75, the same distance from either end.
    for (int x = 0; x < dw; ++x)
        us[static_cast<std::size_t>(x)] =
            std::clamp(static_cast<int>(std::lround(((x + 0.5) * kx - 0.5) * 65536)), 0, (s.w - 1) << 16);
    const int maxU = (s.w - 1) << 16, maxV = (s.h - 1) << 16;
    for (int y = 0; y < dh; ++y) {
        const int fv = std::clamp(static_cast<int>(std::lround(((y + 0.5) * ky - 0.5) * 65536)), 0, maxV);
        u32* row = &out.px[static_cast<std::size_t>(y) * dw];
        for (int x = 0; x < dw; ++x) {
            const int fu = us[static_cast<std::size_t>(x)];
            // Positions are already clamped to 0 or more, so only the upper limit needs testing
            // before the unchecked inside(); the last column and row go through clamped().
            row[x] = fu < maxU && fv < maxV ? s.inside(fu, fv) : s.clamped(fu, fv);
        }
    }
    return out;
}

// True when the axes stay parallel to the screen's without being swapped. Mirroring and a half
// turn pass, with negative a or d, so callers have to deal with flips; a quarter turn does not
// pass.
bool upright(const Affine& m) {
    return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
}

}  // namespace

void CpuPainter::setTarget(std::uint32_t* pixels, int w, int h, int stride) {
    // Drops any layers still open and keeps the bottom canvas, which only refers to the caller's
    // pixels. The stride counts pixels. The clip returns to the whole target.
    stack_.resize(1);
    stack_[0].px = pixels;
    stack_[0].w = w;
    stack_[0].h = h;
    stack_[0].stride = stride;
    clip_ = {0, 0, w, h};
}

PaintImageRef CpuPainter::upload(SDL_Surface* argb) {
    // A null surface or another pixel format gives a null image. The pixels are copied, and the
    // surface is not freed here.
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    auto img = std::make_unique<CpuImage>();
    img->w = argb->w;
    img->h = argb->h;
    premultiplied(argb, img->px);
    return img;
}

PaintImageRef CpuPainter::uploadPicture(SDL_Surface* argb, Reload reload) {
    PaintImageRef img = upload(argb);
    if (img) {
        auto* cpu = static_cast<CpuImage*>(img.get());
        // Having a reload function is what allows endFrame() to drop the original; an image from
        // plain upload() has none and keeps its pixels.
        cpu->reload = std::move(reload);
        cpu->mayDrop = mayDrop_;
    }
    return img;
}

// The clear is flushed first so that a frame with nothing drawn after clear() still turns black.
// keepOriginal is tested again because an image may have been drawn from its original after it was
// listed. Swapping with an empty vector gives the memory back, which clear() on the vector would
// not. An image listed twice does no harm.
void CpuPainter::endFrame() {
    flushClear();
    // A picture drawn this frame only from a copy resized to the screen (a backdrop, say)
    // need not keep its decoded original as well: it is read again if ever wanted.
    for (CpuImage* img : *mayDrop_)
        if (!img->keepOriginal && img->reload) std::vector<u32>().swap(img->px);
    mayDrop_->clear();
}

void CpuPainter::clear() {
    // An earlier clear still waiting may cover another area, so it is carried out before its area
    // is overwritten. Inside a layer the call then has no effect; the layer began fully clear.
    flushClear();
    if (stack_.size() != 1) return;
    clearPending_ = true;
    clearArea_ = clip_;
}

void CpuPainter::flushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    // Always the bottom canvas, the only one clear() takes requests for. Code that writes pixels
    // must call this first, or the late clear would wipe out what it drew.
    Canvas& c = stack_.front();
    const SDL_Rect& r = clearArea_;
    for (int y = r.y; y < r.y + r.h; ++y)
        std::fill_n(c.px + static_cast<std::size_t>(y) * c.stride + r.x, r.w, 0xFF000000u);
}

void CpuPainter::setClip(const SDL_Rect* r) {
    const SDL_Rect all{0, 0, top().w, top().h};
    if (!r) {
        clip_ = all;
        return;
    }
    // The drawing loops index pixels from clip_ without further checks, so it must never reach
    // outside the top canvas. No overlap leaves an empty clip, under which nothing is drawn.
    if (!SDL_IntersectRect(r, &all, &clip_)) clip_ = {0, 0, 0, 0};
}

void CpuPainter::fillRect(int x0, int y0, int x1, int y1, SDL_Color topColor, SDL_Color bottomColor) {
    // Most scenes start with an opaque backdrop over the whole screen: then clearing first is wasted.
    const SDL_Rect& r = clearArea_;
    // The clear is dropped only if every pixel of its area will be overwritten: both colours
    // opaque, and the area inside the rectangle as well as inside the present clip, which may have
    // changed since clear().
    if (clearPending_ && stack_.size() == 1 && topColor.a == 255 && bottomColor.a == 255 && x0 <= r.x &&
        y0 <= r.y && x1 >= r.x + r.w && y1 >= r.y + r.h && clip_.x <= r.x && clip_.y <= r.y &&
        clip_.x + clip_.w >= r.x + r.w && clip_.y + clip_.h >= r.y + r.h)
        clearPending_ = false;
    flushClear();
    const int cx0 = std::max(x0, clip_.x), cx1 = std::min(x1, clip_.x + clip_.w);
    const int cy0 = std::max(y0, clip_.y), cy1 = std::min(y1, clip_.y + clip_.h);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    Canvas& c = top();
    const bool flat = topColor.r == bottomColor.r && topColor.g == bottomColor.g &&
                      topColor.b == bottomColor.b && topColor.a == bottomColor.a;
    const u32 flatColor = premultiply(topColor);
    for (int y = cy0; y < cy1; ++y) {
        u32 col = flatColor;
        if (!flat) {
            // Measured over the whole rectangle, not its clipped part, so a partial repaint gets
            // the same colours. Four rows from 0 to 200 give t = 0.125, 0.375, 0.625 and 0.875,
            // hence 25, 75, 125 and 175. A single row takes the top colour.
            const double t = y1 - y0 > 1 ? (y + 0.5 - y0) / (y1 - y0) : 0;
            auto mix = [t](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); };
            col = premultiply({mix(topColor.r, bottomColor.r), mix(topColor.g, bottomColor.g),
                               mix(topColor.b, bottomColor.b), mix(topColor.a, bottomColor.a)});
        }
        fillSpan(c.px + static_cast<std::size_t>(y) * c.stride + cx0, cx1 - cx0, col);
    }
}

void CpuPainter::gradientRect(const Affine& m, const Bounds& b, SDL_Color topColor, SDL_Color bottomColor) {
    // Mirroring left to right does not matter to a vertical gradient, so sorting the x values is
    // enough. Upside down it would swap the colours, so that case goes to the triangles, whose
    // corners carry their colours with them.
    if (upright(m) && m.d > 0) {
        const Point p0 = m.apply({b.xMin, b.yMin}), p1 = m.apply({b.xMax, b.yMax});
        fillRect(static_cast<int>(std::lround(std::min(p0.x, p1.x))), static_cast<int>(std::lround(p0.y)),
                 static_cast<int>(std::lround(std::max(p0.x, p1.x))), static_cast<int>(std::lround(p1.y)),
                 topColor, bottomColor);
        return;
    }
    const Point p[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMax, b.yMax}),
                        m.apply({b.xMin, b.yMax})};
    const SDL_Color cs[4] = {topColor, topColor, bottomColor, bottomColor};
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < 4; ++i)
        v.push_back({{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, cs[i], {0, 0}});
    // Two triangles sharing the diagonal from corner 0 to corner 2. triangle() leaves out centres
    // on its right and lower borders, so the diagonal is not blended twice.
    triangles(v, {0, 1, 2, 0, 2, 3});
}

void CpuPainter::quad(const PaintImage* pimg, const Affine& m, const Bounds& b, SDL_Color c,
                      const SDL_FRect& uv) {
    if (!pimg) {
        gradientRect(m, b, c, c);
        return;
    }
    flushClear();
    // Drawing fills the image's cache and may reload its original, although the caller sees the
    // image as unchanged.
    auto* img = const_cast<CpuImage*>(static_cast<const CpuImage*>(pimg));
    // Leaving on an empty rectangle also protects the divisions by its width and height further
    // down.
    if (c.a == 0 || b.width() <= 0 || b.height() <= 0) return;
    const Modulate mod(c);
    // The part of the image shown, in whole pixels.
    const int sx = std::clamp(static_cast<int>(std::lround(uv.x * img->w)), 0, img->w - 1);
    const int sy = std::clamp(static_cast<int>(std::lround(uv.y * img->h)), 0, img->h - 1);
    // The right edge is rounded by itself and then sx is subtracted, so neighbouring parts of a
    // sheet meet without gap or overlap. For a 100 wide image, uv from 0.25 to 0.5 gives sx = 25
    // and sw = 25. At least one texel remains.
    const int sw = std::clamp(static_cast<int>(std::lround((uv.x + uv.w) * img->w)) - sx, 1, img->w - sx);
    const int sh = std::clamp(static_cast<int>(std::lround((uv.y + uv.h) * img->h)) - sy, 1, img->h - sy);
    const bool whole = sx == 0 && sy == 0 && sw == img->w && sh == img->h;
    Canvas& cv = top();

    if (upright(m)) {
        const Point p0 = m.apply({b.xMin, b.yMin}), p1 = m.apply({b.xMax, b.yMax});
        const bool flipX = p1.x < p0.x, flipY = p1.y < p0.y;
        const double fx0 = std::min(p0.x, p1.x), fx1 = std::max(p0.x, p1.x);
        const double fy0 = std::min(p0.y, p1.y), fy1 = std::max(p0.y, p1.y);
        const int x0 = static_cast<int>(std::lround(fx0)), x1 = static_cast<int>(std::lround(fx1));
        const int y0 = static_cast<int>(std::lround(fy0)), y1 = static_cast<int>(std::lround(fy1));
        const int dw = x1 - x0, dh = y1 - y0;
        // A side whose rounded edges coincide covers no pixel. Past this point dw and dh are
        // positive, and so are the unrounded sizes divided by later.
        if (dw <= 0 || dh <= 0) return;
        const int cx0 = std::max(x0, clip_.x), cx1 = std::min(x1, clip_.x + clip_.w);
        const int cy0 = std::max(y0, clip_.y), cy1 = std::min(y1, clip_.y + clip_.h);
        if (cx0 >= cx1 || cy0 >= cy1) return;
        // Pick pixels of the size shown: the image itself, or a copy resampled once to that
        // size. An object whose size changes from frame to frame (a scale tween) is sampled
        // directly instead, so it costs no copy a frame. The choice depends only on what is
        // drawn, never on what was cached, so a repaint of part of the screen gives the very
        // pixels a whole repaint gives.
        Src s;
        if ((dw != sw || dh != sh) && !resizing_) {
            // Flips are not part of the key: copies are stored unflipped and turned while
            // blending, so mirrored and plain drawings of one size share a copy.
            const CpuImage::Key key{sx, sy, sw, sh, dw, dh};
            auto it = img->scaled.find(key);
            if (it == img->scaled.end()) {
                // A few sizes of one image at a time (a sprite's frames, a picture used at
                // two sizes); beyond that the one used longest ago goes.
                constexpr std::size_t kKeepSizes = 12;
                if (img->scaled.size() >= kKeepSizes)
                    img->scaled.erase(std::min_element(
                        img->scaled.begin(), img->scaled.end(),
                        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; }));
                it = img->scaled.emplace(key, resample(img->src(sx, sy, sw, sh), dw, dh)).first;
                // Only a copy of the whole image makes the original dispensable; after a part,
                // other parts are likely to be wanted. The test comes after src(), which sets
                // keepOriginal if it had to read the file again.
                if (whole && !img->keepOriginal) mayDrop_->push_back(img);
            }
            it->second.lastUse = ++img->uses;
            s = {it->second.px.data(), it->second.w, it->second.w, it->second.h};
        } else {
            s = img->src(sx, sy, sw, sh);
            // Without this, an image listed earlier in the frame could lose its original at the
            // frame's end and need reading again for the next direct drawing.
            img->keepOriginal = true;
        }
        if (s.w == dw && s.h == dh) {
            // A member, so its memory is reused from call to call. It is needed only for
            // left-right flips, because blendRow() reads its source forwards.
            std::vector<u32>& row = rowBuffer_;
            for (int y = cy0; y < cy1; ++y) {
                // Counted from the unclipped top edge, so clipping does not shift the picture.
                // Flipped with dh = 10, the first row shows source row 9.
                const int syy = flipY ? dh - 1 - (y - y0) : y - y0;
                const u32* srow = s.px + static_cast<std::size_t>(syy) * s.stride;
                u32* d = cv.px + static_cast<std::size_t>(y) * cv.stride;
                if (!flipX) {
                    blendRow(d + cx0, srow + (cx0 - x0), cx1 - cx0, mod);
                } else {
                    row.resize(static_cast<std::size_t>(cx1 - cx0));
                    for (int x = cx0; x < cx1; ++x)
                        row[static_cast<std::size_t>(x - cx0)] = srow[dw - 1 - (x - x0)];
                    blendRow(d + cx0, row.data(), cx1 - cx0, mod);
                }
            }
            return;
        }
        // Sampled: texel centres mapped from pixel centres.
        const double kx = static_cast<double>(s.w) / (fx1 - fx0), ky = static_cast<double>(s.h) / (fy1 - fy0);
        for (int y = cy0; y < cy1; ++y) {
            // Uses the edges before rounding, so a size that changes by fractions of a pixel moves
            // smoothly. Near the border v can then fall slightly outside the image, which
            // clamped() takes care of.
            double v = (y + 0.5 - fy0) * ky - 0.5;
            // Texel centres lie on whole numbers from 0 to s.h - 1, so the mirror image of v is
            // s.h - 1 - v: for 8 rows, 0 becomes 7.
            if (flipY) v = s.h - 1 - v;
            const int fv = static_cast<int>(std::lround(v * 65536));
            u32* d = cv.px + static_cast<std::size_t>(y) * cv.stride;
            for (int x = cx0; x < cx1; ++x) {
                double u = (x + 0.5 - fx0) * kx - 0.5;
                if (flipX) u = s.w - 1 - u;
                d[x] = over(mod.apply(s.clamped(static_cast<int>(std::lround(u * 65536)), fv)), d[x]);
            }
        }
        return;
    }

    // Rotated or sheared: every covered pixel maps back into the image.
    const Src full = img->src(sx, sy, sw, sh);
    img->keepOriginal = true;
    const double ku = sw / b.width(), kv = sh / b.height();
    // Goes from screen to the rectangle's own coordinates by the inverse, then to texels. The -0.5
    // puts texel centres on whole numbers: 20 texels over a width of 10 give ku = 2, and 0.25 from
    // the left edge lands on texel 0.
    const Affine toTexel = Affine{ku, 0, 0, kv, -b.xMin * ku - 0.5, -b.yMin * kv - 0.5} * m.inverse();
    Bounds box{1e18, 1e18, -1e18, -1e18};
    for (Point p :
         {Point{b.xMin, b.yMin}, Point{b.xMax, b.yMin}, Point{b.xMin, b.yMax}, Point{b.xMax, b.yMax}}) {
        const Point q = m.apply(p);
        box.xMin = std::min(box.xMin, q.x);
        box.yMin = std::min(box.yMin, q.y);
        box.xMax = std::max(box.xMax, q.x);
        box.yMax = std::max(box.yMax, q.y);
    }
    const int cx0 = std::max(static_cast<int>(std::floor(box.xMin)), clip_.x);
    const int cx1 = std::min(static_cast<int>(std::ceil(box.xMax)), clip_.x + clip_.w);
    const int cy0 = std::max(static_cast<int>(std::floor(box.yMin)), clip_.y);
    const int cy1 = std::min(static_cast<int>(std::ceil(box.yMax)), clip_.y + clip_.h);
    const double du = toTexel.a, dv = toTexel.b;
    for (int y = cy0; y < cy1; ++y) {
        const double py = y + 0.5;
        // Texel position at x = 0 on this row; each pixel to the right adds du and dv.
        const double u0 = toTexel.c * py + toTexel.tx, v0 = toTexel.d * py + toTexel.ty;
        // The pixels whose texel lies within half a texel around the image.
        double lo = cx0 + 0.5, hi = cx1 - 0.5;
        // Narrows lo..hi to the x values for which base + step * x lies between mn and mx. With
        // base -10, step 0.5 and limits -1 and 20 that is 18 to 60. A step of nearly zero means
        // the whole row is in or out, and dividing by it is avoided; a negative step swaps the two
        // ends.
        auto limit = [&](double base, double step, double mn, double mx) {
            if (std::abs(step) < 1e-12) {
                if (base < mn || base > mx) hi = lo - 1;
                return;
            }
            double a = (mn - base) / step, bb = (mx - base) / step;
            if (a > bb) std::swap(a, bb);
            lo = std::max(lo, a);
            hi = std::min(hi, bb);
        };
        limit(u0, du, -1.0, sw);
        limit(v0, dv, -1.0, sh);
        if (hi < lo) continue;
        // Turns the range of centres into whole pixels: those with x + 0.5 from lo to hi. A range
        // of 18 to 60 gives xs = 18 and xe = 60, so pixel 59 is the last.
        const int xs = std::max(cx0, static_cast<int>(std::ceil(lo - 0.5)));
        const int xe = std::min(cx1, static_cast<int>(std::floor(hi - 0.5)) + 1);
        if (xs >= xe) continue;
        u32* d = cv.px + static_cast<std::size_t>(y) * cv.stride;
        // Whole texels fit 16.16 fixed point easily: step along the row by adding. The steps
        // start at the row's first covered pixel whatever the clip, so a part of the image
        // drawn under a clip comes out exactly as it does in the whole.
        const int rowStart = static_cast<int>(std::floor(box.xMin));
        const int su = static_cast<int>(std::lround(du * 65536)),
                  sv = static_cast<int>(std::lround(dv * 65536));
        const std::int64_t skip = xs - rowStart;
        // Gives the value that adding su skip times from rowStart would reach, without walking
        // there. The product is formed in 64 bits because it may not fit in 32 before the start
        // value is added.
        int fu = static_cast<int>(
            static_cast<std::int64_t>(std::floor((u0 + du * (rowStart + 0.5)) * 65536)) + skip * su);
        int fv = static_cast<int>(
            static_cast<std::int64_t>(std::floor((v0 + dv * (rowStart + 0.5)) * 65536)) + skip * sv);
        const int maxU = (sw - 1) << 16, maxV = (sh - 1) << 16;
#if defined(__SSE2__)
        const __m128i f = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(mod.a), static_cast<short>(mod.r),
                                        static_cast<short>(mod.g), static_cast<short>(mod.b));
#endif
        for (int x = xs; x < xe; ++x, fu += su, fv += sv) {
            // Most of a large image passes this test and takes the fast path. The rim, and any
            // position the rounded steps carry slightly outside, goes through bordered(), which
            // checks each tap.
            if (fu >= 0 && fv >= 0 && fu < maxU && fv < maxV) {
#if defined(__SSE2__)
                full.blendInside(fu, fv, f, !mod.identity, d + x);
#else
                d[x] = over(mod.apply(full.inside(fu, fv)), d[x]);
#endif
                continue;
            }
            const u32 p = full.bordered(fu, fv);
            if (p) d[x] = over(mod.apply(p), d[x]);
        }
    }
}

void CpuPainter::triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    flushClear();
    // Writing i + 2 on the left keeps the test right for lists shorter than three, where size() -
    // 2 would wrap round. Spare indices at the end are ignored. A negative index turns into a huge
    // unsigned value and fails the range test.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const auto n = v.size();
        const auto a = static_cast<std::size_t>(idx[i]), b = static_cast<std::size_t>(idx[i + 1]),
                   c = static_cast<std::size_t>(idx[i + 2]);
        if (a < n && b < n && c < n) triangle(v[a], v[b], v[c]);
    }
}

void CpuPainter::triangle(const SDL_Vertex& A, const SDL_Vertex& B, const SDL_Vertex& C) {
    const double ax = A.position.x, ay = A.position.y, bx = B.position.x, by = B.position.y;
    const double cx = C.position.x, cy = C.position.y;
    // Twice the signed area. Either winding works, since the sign cancels in the gradients below;
    // a triangle with almost no area is skipped before anything is divided by it.
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (std::abs(area) < 1e-9) return;
    const bool flat = std::memcmp(&A.color, &B.color, sizeof A.color) == 0 &&
                      std::memcmp(&A.color, &C.color, sizeof A.color) == 0;
    // Colour as a plane over the triangle, premultiplied.
    double ch[3][4];
    // Colours are premultiplied before interpolation, so a fully clear corner adds no tint of its
    // own to the pixels around it.
    for (int k = 0; k < 3; ++k) {
        const SDL_Color& col = k == 0 ? A.color : k == 1 ? B.color : C.color;
        const double al = col.a / 255.0;
        ch[k][0] = col.r * al;
        ch[k][1] = col.g * al;
        ch[k][2] = col.b * al;
        ch[k][3] = col.a;
    }
    double gx[4], gy[4];
    for (int j = 0; j < 4; ++j) {
        // Solves for the change per pixel in x and y from the differences along AB and AC. For A
        // (0, 0), B (10, 0), C (0, 10) the area is 100 and gx comes to d1 / 10.
        const double d1 = ch[1][j] - ch[0][j], d2 = ch[2][j] - ch[0][j];
        gx[j] = (d1 * (cy - ay) - d2 * (by - ay)) / area;
        gy[j] = (d2 * (bx - ax) - d1 * (cx - ax)) / area;
    }
    const u32 flatColor = premultiply(A.color);
    // Covers rows whose centre lies from the top up to, but not including, the bottom: 2.5 to 5.5
    // gives rows 2, 3 and 4.
    const int y0 = std::max(clip_.y, static_cast<int>(std::ceil(std::min({ay, by, cy}) - 0.5)));
    const int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(std::max({ay, by, cy}) - 0.5)));
    const double xs[3] = {ax, bx, cx}, ys[3] = {ay, by, cy};
    Canvas& cv = top();
    for (int y = y0; y < y1; ++y) {
        const double py = y + 0.5;
        double lo = 1e18, hi = -1e18;
        for (int e = 0; e < 3; ++e) {
            const int f = (e + 1) % 3;
            const double ey0 = std::min(ys[e], ys[f]), ey1 = std::max(ys[e], ys[f]);
            // Level edges are skipped, which also avoids dividing by zero. Counting the upper end
            // of an edge but not the lower one makes a corner shared by two stacked edges count
            // once.
            if (ey0 == ey1 || py < ey0 || py >= ey1) continue;
            const double x = xs[e] + (py - ys[e]) * (xs[f] - xs[e]) / (ys[f] - ys[e]);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if (hi < lo) continue;
        // The same half-open rule across: a centre on the left crossing is drawn, one on the right
        // is not. Neighbouring triangles therefore do not blend a shared edge twice, which would
        // show with translucent colours.
        const int xa = std::max(clip_.x, static_cast<int>(std::ceil(lo - 0.5)));
        const int xb = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(hi - 0.5)));
        if (xa >= xb) continue;
        u32* d = cv.px + static_cast<std::size_t>(y) * cv.stride;
        if (flat) {
            fillSpan(d + xa, xb - xa, flatColor);
            continue;
        }
        for (int x = xa; x < xb; ++x) {
            const double px = x + 0.5;
            u32 out[4];
            for (int j = 0; j < 4; ++j)
                out[j] = static_cast<u32>(
                    std::clamp(std::lround(ch[0][j] + gx[j] * (px - ax) + gy[j] * (py - ay)), 0L, 255L));
            // Channels are rounded separately, so colour is held at or below alpha; over() relies
            // on that to avoid carries between channels.
            const u32 col = (out[3] << 24) | (std::min(out[0], out[3]) << 16) |
                            (std::min(out[1], out[3]) << 8) | std::min(out[2], out[3]);
            d[x] = over(col, d[x]);
        }
    }
}

bool CpuPainter::beginLayer(int w, int h) {
    // On false nothing has been pushed, so the caller must not call endLayer() for it: that would
    // close an outer layer if one is open.
    if (w <= 0 || h <= 0) return false;
    flushClear();
    Canvas c;
    c.clipBelow = clip_;
    c.own.assign(static_cast<std::size_t>(w) * h, 0);
    // Points into the vector's own buffer. Moving the canvas onto the stack hands that buffer
    // over, so the pointer stays valid; a copy would leave it pointing at the old one.
    c.px = c.own.data();
    c.w = c.stride = w;
    c.h = h;
    stack_.push_back(std::move(c));
    clip_ = {0, 0, w, h};
    return true;
}

void CpuPainter::endLayer(const SDL_Rect& area, const std::vector<std::uint8_t>& weights) {
    if (stack_.size() < 2) return;
    // Taken off the stack first so that top() is the canvas beneath; the local keeps the layer's
    // pixels alive until they are merged. No clear can be waiting here, since beginLayer() flushed
    // it and clear() records none while a layer is open.
    Canvas layer = std::move(stack_.back());
    stack_.pop_back();
    Canvas& below = top();
    // What lies outside the clip beneath stays as it is: a repaint of part of the screen
    // composes only that part.
    clip_ = layer.clipBelow;
    // area is in the coordinates of the canvas beneath. If it and the layer differ in size, only
    // the common part is merged, without scaling.
    for (int y = 0; y < std::min(layer.h, area.h); ++y) {
        const int dy = area.y + y;
        if (dy < clip_.y || dy >= clip_.y + clip_.h) continue;
        for (int x = 0; x < std::min(layer.w, area.w); ++x) {
            const int dx = area.x + x;
            if (dx < clip_.x || dx >= clip_.x + clip_.w) continue;
            const u32 p = layer.px[static_cast<std::size_t>(y) * layer.stride + x];
            // One weight per pixel of area, row by row, so weights must hold area.w * area.h
            // entries; the size is not tested here.
            const u32 wt = weights[static_cast<std::size_t>(y) * area.w + x];
            if (!p || !wt) continue;
            u32& d = below.px[static_cast<std::size_t>(dy) * below.stride + dx];
            // The weight scales all four channels, which keeps the pixel premultiplied: opaque
            // white at weight 128 becomes 128 in each channel and lets about half of the
            // background through.
            d = over(wt == 255 ? p : mul255(p, wt), d);
        }
    }
}

}  // namespace platform::render
