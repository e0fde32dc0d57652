#include "engine/render/GlRenderer.h"

#include <GLES2/gl2.h>

#ifdef __EMSCRIPTEN__
// Static, so that no other copy of the writer can clash with this one.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wold-style-cast"
#pragma clang diagnostic ignored "-Wshadow"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma clang diagnostic pop
#else
#include <SDL.h>
#include <SDL_image.h>
#endif
#include <unordered_set>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>

#include "engine/render/Texture.h"

namespace gb {

namespace {

// Built twice: with TINT for batches holding a sprite of another colour than opaque white,
// without it for the rest, which saves a varying and a multiply on every fragment.
constexpr const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScale;
uniform vec2 uOffset;
varying vec2 vUv;
#ifdef TINT
varying vec4 vColor;
#endif
void main() {
    vUv = aUv;
#ifdef TINT
    vColor = aColor;
#endif
    gl_Position = vec4(aPos * uScale + uOffset, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
#ifdef TINT
varying vec4 vColor;
#endif
void main() {
#ifdef TINT
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
#else
    gl_FragColor = texture2D(uTexture, vUv);
#endif
}
)";

struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

// Quads per upload; 16-bit indices would reach 16383.
constexpr int kMaxQuads = 4096;

GLuint compile(GLenum type, const char* defines, const char* source, std::string* error) {
    const GLuint s = glCreateShader(type);
    const char* sources[2] = {defines, source};
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// 0 with a reason when the shaders do not build.
GLuint buildProgram(const char* defines, std::string* error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, defines, kVertexShader, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, defines, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "aPos");
    glBindAttribLocation(program, 1, "aUv");
    glBindAttribLocation(program, 2, "aColor");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Transparent texels take the average colour of their visible neighbours, a few texels deep,
// so that bilinear filtering at the edges blends towards the picture's own colour.
void bleedTransparent(std::vector<std::uint8_t>& px, int w, int h) {
    std::vector<std::uint8_t> known(std::size_t(w) * std::size_t(h));
    bool anyHole = false;
    for (std::size_t i = 0; i < known.size(); ++i) {
        known[i] = px[i * 4 + 3] != 0;
        anyHole = anyHole || !known[i];
    }
    if (!anyHole) return;
    std::vector<std::size_t> filled;
    for (int pass = 0; pass < 2; ++pass) {
        filled.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t j = std::size_t(ny) * std::size_t(w) + std::size_t(nx);
                        if (!known[j]) continue;
                        r += px[j * 4];
                        g += px[j * 4 + 1];
                        b += px[j * 4 + 2];
                        ++n;
                    }
                if (n == 0) continue;
                px[i * 4] = std::uint8_t(r / n);
                px[i * 4 + 1] = std::uint8_t(g / n);
                px[i * 4 + 2] = std::uint8_t(b / n);
                filled.push_back(i);
            }
        if (filled.empty()) break;
        for (std::size_t i : filled) known[i] = 1;
    }
}

GLenum factorToGlConstant(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

void deleteTexture(unsigned handle) {
    const GLuint t = handle;
    glDeleteTextures(1, &t);
}

}  // namespace

struct GlRenderer::Gpu {
    struct Program {
        GLuint id = 0;
        GLint uScale = -1;
        GLint uOffset = -1;
        GLint uTexture = -1;
    };
    Program plain, tinted;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint white = 0;
    // The view's edge pixels, copied each frame for the bars round it.
    GLuint edges = 0;
    int edgesWidth = 0, edgesHeight = 0, edgesAge = 0;
    int frameWidth = 0, frameHeight = 0;

    // Runs of quads that share texture and blend, drawn from one upload of `vertices`.
    struct Batch {
        GLuint texture;
        BlendFunc blend;
        bool tinted;
        int firstQuad;
        int quads;
        // Every quad maps texels one to one onto whole pixels: nearest sampling reads what
        // bilinear would, for less work a pixel.
        bool nearest = false;
    };
    // Textures whose filter is nearest at the moment (all start bilinear).
    std::unordered_set<GLuint> nearestNow;
    std::vector<Vertex> vertices;
    // By quad: its sides run along the axes (no rotation or skew).
    std::vector<bool> quadAxisAligned;
    std::vector<Batch> batches;
    // Every colour channel is written: a quad drawn without blending then hides what is below.
    bool allChannels = true;
    // Runs of tiles of one tile row while a large sprite is sorted into them; kept to save
    // allocating them for every sprite.
    struct TileRun {
        int from, to;  // tile columns
        float top;     // texel row where the run began
    };
    std::vector<TileRun> openRuns, rowRuns;
    GLuint boundTexture = 0;
    std::optional<BlendFunc> currentBlend;  // none: unknown, set before the next draw
    GLuint currentProgram = 0;

    // Where drawing goes: the screen, or a render target (drawn upside down so that its
    // texture rows start at the top, like a decoded picture's).
    struct Target {
        GLuint fbo = 0;
        int width = 0, height = 0;
        int x = 0, y = 0;  // where the viewport starts: only the screen's is ever moved
        Size design;
        bool flipY = false;
        std::vector<Rect> clips;  // design rectangles, innermost last, already intersected
        // Sprites are placed on whole pixels as on the screen (a snapshot of a scene).
        bool snapped = false;
    };
    Target target;
    std::vector<Target> outer;
    std::vector<RenderTarget*> targets;

    // Pages that small pictures share, so that a scene's sprites batch across pictures.
    // Filled shelf by shelf in the order pictures are first uploaded; a page goes when none of
    // its pictures is kept at a scene change (its places are not reused before), or with a
    // lost context.
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        GLuint texture = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    std::vector<Page> pages;
    int pageSize = 0;

    // Where a w x h block goes: the lowest shelf it fits on without wasting much of the
    // shelf's height; else a new shelf (shelf == its page's count) on the first page with
    // room; else a new page (page == pages.size()).
    struct Spot {
        std::size_t page, shelf;
    };
    Spot spotFor(const std::vector<Page>& in, int w, int h) const {
        const Shelf* chosen = nullptr;
        Spot spot{in.size(), 0};
        for (std::size_t p = 0; p < in.size(); ++p)
            for (std::size_t i = 0; i < in[p].shelves.size(); ++i) {
                const Shelf& shelf = in[p].shelves[i];
                if (h <= shelf.height && shelf.height <= h + h / 2 + 8 && shelf.x + w <= pageSize &&
                    (!chosen || shelf.height < chosen->height)) {
                    chosen = &shelf;
                    spot = {p, i};
                }
            }
        if (chosen) return spot;
        for (std::size_t p = 0; p < in.size(); ++p)
            if (in[p].nextY + h <= pageSize) return {p, in[p].shelves.size()};
        return {in.size(), 0};
    }
    // Takes the spot, making its shelf (and its page, whose texture the caller makes); the
    // block's corner in its page.
    static std::pair<int, int> take(std::vector<Page>& in, Spot spot, int w, int h) {
        if (spot.page == in.size()) in.emplace_back();
        Page& page = in[spot.page];
        if (spot.shelf == page.shelves.size()) {
            page.shelves.push_back({page.nextY, h, 0});
            page.nextY += h;
        }
        Shelf& shelf = page.shelves[spot.shelf];
        const int x = shelf.x;
        shelf.x += w;
        return {x, shelf.y};
    }
};

namespace {
GlRenderer* currentRenderer = nullptr;
GlRenderer* (*rendererProvider)(void*) = nullptr;
void* rendererProviderContext = nullptr;
}  // namespace

GlRenderer* GlRenderer::current() {
    if (!currentRenderer && rendererProvider) currentRenderer = rendererProvider(rendererProviderContext);
    return currentRenderer;
}

GlRenderer* GlRenderer::existing() { return currentRenderer; }

void GlRenderer::setCurrent(GlRenderer* renderer) { currentRenderer = renderer; }

void GlRenderer::setProvider(GlRenderer* (*provider)(void*), void* context) {
    rendererProvider = provider;
    rendererProviderContext = context;
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (currentRenderer == this) currentRenderer = nullptr;
    // The context may already be gone; never touch GL from here.
    if (gpu_) releaseGpu(false);
}

bool GlRenderer::isReady() const { return gpu_ != nullptr; }

bool GlRenderer::init(std::string* error) {
    if (gpu_) return true;
    auto g = std::make_unique<Gpu>();
    g->plain.id = buildProgram("", error);
    if (!g->plain.id) return false;
    g->tinted.id = buildProgram("#define TINT\n", error);
    if (!g->tinted.id) {
        glDeleteProgram(g->plain.id);
        return false;
    }
    for (Gpu::Program* p : {&g->plain, &g->tinted}) {
        p->uScale = glGetUniformLocation(p->id, "uScale");
        p->uOffset = glGetUniformLocation(p->id, "uOffset");
        p->uTexture = glGetUniformLocation(p->id, "uTexture");
    }

    std::vector<GLushort> indices(std::size_t(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        const auto v = GLushort(q * 4);
        GLushort* i = &indices[std::size_t(q) * 6];
        i[0] = v;
        i[1] = GLushort(v + 1);
        i[2] = GLushort(v + 2);
        i[3] = GLushort(v + 2);
        i[4] = GLushort(v + 1);
        i[5] = GLushort(v + 3);
    }
    glGenBuffers(1, &g->indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    // Its storage comes with every flush.
    glGenBuffers(1, &g->vertexBuffer);

    // Untextured quads sample one white texel, so they batch like any picture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g->white);
    glBindTexture(GL_TEXTURE_2D, g->white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // Pictures larger than this are drawn from tiles.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (maxSide > 0) TextureCache::setMaxTextureSide(int(maxSide));

    g->vertices.reserve(std::size_t(kMaxQuads) * 4);
    gpu_ = std::move(g);
    Texture::setGpuReleaser(&deleteTexture);
    return true;
}

void GlRenderer::releaseGpu(bool contextAlive) {
    if (!gpu_) return;
    Texture::setGpuReleaser(nullptr);
    TextureCache::instance().forEach([&](Texture& t) {
        if (t.gpuHandle_ == 0) return;
        // Tiles are made again from the picture; with no releaser set they free nothing.
        for (auto& tile : t.tiles_)
            if (contextAlive) deleteTexture(tile->gpuHandle_);
        if (contextAlive && !t.inAtlas_ && t.tiles_.empty()) deleteTexture(t.gpuHandle_);
        t.tiles_.clear();
        t.gpuHandle_ = 0;
        t.inAtlas_ = false;
    });
    for (const Gpu::Page& page : gpu_->pages)
        if (contextAlive) deleteTexture(page.texture);
    // Render targets are made again on their next use, from the pixels they kept.
    for (RenderTarget* rt : gpu_->targets) {
        if (contextAlive) {
            const GLuint fbo = rt->fbo_;
            if (fbo) glDeleteFramebuffers(1, &fbo);
            if (rt->texture.gpuHandle_) deleteTexture(rt->texture.gpuHandle_);
        }
        rt->fbo_ = 0;
        rt->texture.gpuHandle_ = 0;
    }
    if (contextAlive) {
        glDeleteTextures(1, &gpu_->white);
        if (gpu_->edges) glDeleteTextures(1, &gpu_->edges);
        glDeleteBuffers(1, &gpu_->vertexBuffer);
        glDeleteBuffers(1, &gpu_->indexBuffer);
        glDeleteProgram(gpu_->plain.id);
        glDeleteProgram(gpu_->tinted.id);
    }
    gpu_.reset();
}

namespace {

// Texels of edge copied round each picture in an atlas page, so that filtering at its border
// reads what clamping at the edge of a texture of its own would.
constexpr int kAtlasPad = 2;
// Pictures up to this many texels on both sides share pages; larger ones get a texture of their own.
// A page is made cleared, which costs a rasterizer in software about 3 ms for each 4 MiB, and
// stays while any picture in it is used: small pages keep both the frame that makes one and
// the memory a scene change leaves behind small.
constexpr int kAtlasMaxSide = 512;
constexpr int kAtlasPageSide = 1024;

void setSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The picture with kAtlasPad texels of its own edge repeated round it.
std::vector<std::uint8_t> padded(const std::vector<std::uint8_t>& px, int w, int h) {
    const int pw = w + 2 * kAtlasPad;
    const int ph = h + 2 * kAtlasPad;
    std::vector<std::uint8_t> out(std::size_t(pw) * std::size_t(ph) * 4);
    const std::size_t row = std::size_t(w) * 4;
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - kAtlasPad, 0, h - 1);
        const std::uint8_t* from = &px[std::size_t(sy) * row];
        std::uint8_t* to = &out[std::size_t(y) * std::size_t(pw) * 4];
        // Whole rows at once: a full-screen picture is 600,000 texels.
        for (int x = 0; x < kAtlasPad; ++x) {
            std::memcpy(to + std::size_t(x) * 4, from, 4);
            std::memcpy(to + (std::size_t(kAtlasPad + w + x)) * 4, from + row - 4, 4);
        }
        std::memcpy(to + std::size_t(kAtlasPad) * 4, from, row);
    }
    return out;
}

}  // namespace

unsigned GlRenderer::newPage() {
    Gpu& g = *gpu_;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A name freed and given out again starts bilinear.
    g.nearestNow.erase(texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    g.boundTexture = texture;
    setSampling();
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, g.pageSize, g.pageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        g.boundTexture = 0;
        return 0;
    }
    return texture;
}

void GlRenderer::packPages() {
    if (!gpu_) return;
    Gpu& g = *gpu_;
    if (g.pages.size() < 2) return;
    std::vector<Texture*> placed;
    TextureCache::instance().forEach([&](Texture& t) {
        if (t.gpuHandle_ != 0 && t.inAtlas_) placed.push_back(&t);
    });
    // Tallest first, as shelves fill best; by path among equals, so that it goes the same way
    // every run.
    std::sort(placed.begin(), placed.end(), [](const Texture* a, const Texture* b) {
        if (a->texelHeight() != b->texelHeight()) return a->texelHeight() > b->texelHeight();
        if (a->texelWidth() != b->texelWidth()) return a->texelWidth() > b->texelWidth();
        return a->path() < b->path();
    });
    struct Move {
        Texture* texture;
        std::size_t page;
        int x, y;
    };
    std::vector<Gpu::Page> fresh;
    std::vector<Move> moves;
    for (Texture* t : placed) {
        const int w = t->texelWidth() + 2 * kAtlasPad, h = t->texelHeight() + 2 * kAtlasPad;
        const Gpu::Spot spot = g.spotFor(fresh, w, h);
        const auto [x, y] = Gpu::take(fresh, spot, w, h);
        moves.push_back({t, spot.page, x, y});
    }
    if (fresh.size() >= g.pages.size()) return;

    // Copied on the GPU from the old pages, read through a framebuffer: nothing is decoded.
    const auto undo = [&](GLuint fbo) {
        for (const Gpu::Page& p : fresh)
            if (p.texture) deleteTexture(p.texture);
        if (fbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, g.target.fbo);
            glDeleteFramebuffers(1, &fbo);
        }
        g.boundTexture = 0;
    };
    for (Gpu::Page& p : fresh)
        if (!(p.texture = newPage())) return undo(0);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        return a.texture->gpuHandle_ < b.texture->gpuHandle_;
    });
    GLuint reading = 0;
    for (const Move& m : moves) {
        const Texture& t = *m.texture;
        if (t.gpuHandle_ != reading) {
            reading = t.gpuHandle_;
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, reading, 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return undo(fbo);
        }
        glBindTexture(GL_TEXTURE_2D, fresh[m.page].texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, m.x, m.y, t.atlasX_ - kAtlasPad, t.atlasY_ - kAtlasPad,
                            t.texelWidth() + 2 * kAtlasPad, t.texelHeight() + 2 * kAtlasPad);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.target.fbo);
    glDeleteFramebuffers(1, &fbo);
    for (const Move& m : moves) {
        m.texture->gpuHandle_ = fresh[m.page].texture;
        m.texture->atlasX_ = m.x + kAtlasPad;
        m.texture->atlasY_ = m.y + kAtlasPad;
    }
    for (const Gpu::Page& p : g.pages) {
        deleteTexture(p.texture);
        g.nearestNow.erase(p.texture);
    }
    g.pages = std::move(fresh);
    g.boundTexture = 0;
}

bool GlRenderer::placeInAtlas(Texture& t, const std::vector<std::uint8_t>& px) {
    Gpu& g = *gpu_;
    if (g.pageSize == 0) {
        GLint max = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
        g.pageSize = std::min(kAtlasPageSide, int(max));
    }
    const int w = t.texelWidth() + 2 * kAtlasPad;
    const int h = t.texelHeight() + 2 * kAtlasPad;
    if (t.texelWidth() < 1 || t.texelHeight() < 1 || t.texelWidth() > kAtlasMaxSide ||
        t.texelHeight() > kAtlasMaxSide || w > g.pageSize || h > g.pageSize)
        return false;

    const Gpu::Spot spot = g.spotFor(g.pages, w, h);
    GLuint texture = 0;
    if (spot.page == g.pages.size()) {
        texture = newPage();
        // A GPU that will not make a page: the picture gets a texture of its own, whose
        // upload is checked and reported.
        if (!texture) return false;
    }
    const auto [x, y] = Gpu::take(g.pages, spot, w, h);
    Gpu::Page* page = &g.pages[spot.page];
    if (texture) page->texture = texture;

    const std::vector<std::uint8_t> withEdges = padded(px, t.texelWidth(), t.texelHeight());
    glBindTexture(GL_TEXTURE_2D, page->texture);
    g.boundTexture = page->texture;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, withEdges.data());
    t.gpuHandle_ = page->texture;
    t.inAtlas_ = true;
    t.atlasX_ = x + kAtlasPad;
    t.atlasY_ = y + kAtlasPad;
    return true;
}

unsigned GlRenderer::textureFor(const Texture* texture) {
    if (!texture) return gpu_->white;
    if (texture->gpuHandle_ != 0) return texture->gpuHandle_;
    // Uploaded on first use; the pixels come back from the file if the GPU copy is rebuilt.
    auto* t = const_cast<Texture*>(texture);
    // Copied only when its clear texels need their neighbours' colour.
    std::vector<std::uint8_t> bled;
    const std::vector<std::uint8_t>* source = &t->ensurePixels();
    if (t->isFromFile() && !t->edgesFilled()) {
        bled = *source;
        bleedTransparent(bled, t->texelWidth(), t->texelHeight());
        source = &bled;
    }
    const std::vector<std::uint8_t>& px = *source;
    // Render targets keep the colour of cleared texels: blend factors may show it. They are
    // drawn into, so they never share a page.
    const bool picture = !t->path().empty();
    if (picture && !t->coverage_) t->coverage_ = coverageOf(px, t->texelWidth(), t->texelHeight());
    // Before the pages: one is larger than the largest picture they take.
    const int side = TextureCache::maxTextureSide();
    if (picture && !px.empty() && side >= 3 && (t->texelWidth() > side || t->texelHeight() > side)) {
        uploadTiles(*t, px, side);
        t->releasePixels();
        return t->gpuHandle_;
    }
    if (picture && !px.empty() && placeInAtlas(*t, px)) {
        t->releasePixels();
        return t->gpuHandle_;
    }
    t->gpuHandle_ = uploadWhole(t->path(), t->texelWidth(), t->texelHeight(), px.data());
    t->releasePixels();
    // A render target is drawn into on the GPU: a copy of what it started with is no use.
    if (!picture) std::vector<std::uint8_t>().swap(t->pixels_);
    return t->gpuHandle_;
}

unsigned GlRenderer::uploadWhole(const std::string& name, int w, int h, const std::uint8_t* px) {
    GLuint handle = 0;
    glGenTextures(1, &handle);
    gpu_->nearestNow.erase(handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    gpu_->boundTexture = handle;
    setSampling();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Errors left from before are not this upload's (bounded: a lost context may repeat one).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        // Refused (too large, out of memory): the placeholder's checks instead of nothing.
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", unsigned(error));
        Assets::reportBroken(name, "is " + std::to_string(w) + " x " + std::to_string(h) +
                                       ", refused by the GPU (GL error " + code + ")");
        const std::vector<std::uint8_t> checks =
            placeholderPattern(TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureCache::kPlaceholderSize,
                     TextureCache::kPlaceholderSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, checks.data());
    }
    return handle;
}

namespace {

// Where the tiles along one side meet: even steps of the most texels a tile may draw, leaving
// room for the texel it holds of each neighbour.
std::vector<int> tileEdges(int side, int maxSide) {
    std::vector<int> edges{0};
    if (side <= maxSide) {
        edges.push_back(side);
        return edges;
    }
    const int step = maxSide - 2;
    for (int at = step; at < side; at += step) edges.push_back(at);
    edges.push_back(side);
    return edges;
}

}  // namespace

void GlRenderer::uploadTiles(Texture& t, const std::vector<std::uint8_t>& px, int maxSide) {
    t.tileCols_ = tileEdges(t.texelWidth(), maxSide);
    t.tileRows_ = tileEdges(t.texelHeight(), maxSide);
    t.tiles_.clear();
    const std::size_t row = std::size_t(t.texelWidth()) * 4;
    std::vector<std::uint8_t> part;
    for (std::size_t j = 0; j + 1 < t.tileRows_.size(); ++j)
        for (std::size_t i = 0; i + 1 < t.tileCols_.size(); ++i) {
            const int x0 = std::max(0, t.tileCols_[i] - 1);
            const int x1 = std::min(t.texelWidth(), t.tileCols_[i + 1] + 1);
            const int y0 = std::max(0, t.tileRows_[j] - 1);
            const int y1 = std::min(t.texelHeight(), t.tileRows_[j + 1] + 1);
            const std::size_t partRow = std::size_t(x1 - x0) * 4;
            part.resize(partRow * std::size_t(y1 - y0));
            for (int y = y0; y < y1; ++y)
                std::memcpy(&part[std::size_t(y - y0) * partRow],
                            &px[std::size_t(y) * row + std::size_t(x0) * 4], partRow);
            auto tile = std::make_unique<Texture>("", x1 - x0, y1 - y0, std::vector<std::uint8_t>(), false);
            tile->opaque_ = t.isOpaque();
            tile->gpuHandle_ = uploadWhole(t.path(), x1 - x0, y1 - y0, part.data());
            t.tiles_.push_back(std::move(tile));
        }
    t.gpuHandle_ = t.tiles_.front()->gpuHandle_;
}

void GlRenderer::uploadAhead(std::size_t bytes) {
    if (!gpu_) return;
    std::deque<Texture*>& ahead = TextureCache::instance().ahead_;
    std::size_t sent = 0;
    while (!ahead.empty() && sent < bytes) {
        Texture* t = ahead.front();
        if (t->gpuHandle_ == 0) {
            // In order, so that pages fill the same way whatever the workers' timing.
            if (t->job_ && !t->decodeFinished()) break;
            if (t->job_ || !t->pixels_.empty()) {
                (void)textureFor(t);
                sent += std::size_t(t->texelWidth()) * std::size_t(t->texelHeight()) * 4;
            }
        }
        ahead.pop_front();
    }
}

void GlRenderer::releaseUnused(const std::vector<const Texture*>& keep) {
    if (!gpu_) return;
    Gpu& g = *gpu_;
    const std::unordered_set<const Texture*> kept(keep.begin(), keep.end());
    std::unordered_set<GLuint> pagesKept;
    TextureCache::instance().forEach([&](Texture& t) {
        if (t.gpuHandle_ == 0) return;
        if (kept.count(&t)) {
            if (t.inAtlas_) pagesKept.insert(t.gpuHandle_);
            return;
        }
        for (auto& tile : t.tiles_) g.nearestNow.erase(tile->gpuHandle_);
        if (!t.inAtlas_ && t.tiles_.empty()) {
            deleteTexture(t.gpuHandle_);
            g.nearestNow.erase(t.gpuHandle_);
        }
        t.tiles_.clear();
        t.gpuHandle_ = 0;
        t.inAtlas_ = false;
    });
    std::erase_if(g.pages, [&](const Gpu::Page& page) {
        if (pagesKept.count(page.texture)) return false;
        deleteTexture(page.texture);
        g.nearestNow.erase(page.texture);
        return true;
    });
    // A freed name may come back from glGenTextures: bind afresh.
    g.boundTexture = 0;
}

GlRenderer::Held GlRenderer::held() const {
    Held h;
    TextureCache::instance().forEach([&](Texture& t) {
        const bool own = t.gpuHandle_ != 0 && !t.inAtlas_;
        if (t.gpuHandle_ == 0 && t.pixels_.empty()) return;
        ++h.pictures;
        h.bytes += t.pixels_.size();
        if (own) h.bytes += std::size_t(t.texelWidth()) * std::size_t(t.texelHeight()) * 4;
    });
    if (!gpu_) return h;
    h.bytes += gpu_->pages.size() * std::size_t(gpu_->pageSize) * std::size_t(gpu_->pageSize) * 4;
    for (const RenderTarget* rt : gpu_->targets) {
        const Texture& t = rt->texture;
        h.bytes += t.pixels_.size();
        if (t.gpuHandle_ != 0) h.bytes += std::size_t(t.texelWidth()) * std::size_t(t.texelHeight()) * 4;
    }
    return h;
}

void GlRenderer::beginFrame(int pixelWidth, int pixelHeight, Size design) {
    beginFrame(pixelWidth, pixelHeight, design, View{0, 0, pixelWidth, pixelHeight});
}

void GlRenderer::beginFrame(int pixelWidth, int pixelHeight, Size design, View view) {
    // The counts run on from the last endFrame: drawing into render targets during the game's
    // frame, before its draw begins, belongs to that frame too.
    if (!gpu_) return;
    Gpu& g = *gpu_;
    g.vertices.clear();
    g.quadAxisAligned.clear();
    g.batches.clear();
    g.outer.clear();
    g.frameWidth = pixelWidth;
    g.frameHeight = pixelHeight;
    g.target = Gpu::Target{0, view.width, view.height, view.x, view.y, design, false, {}, true};
    applyTarget();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.allChannels = true;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::applyTarget() {
    Gpu& g = *gpu_;
    const Gpu::Target& t = g.target;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(t.x, t.y, t.width, t.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    applyClip();
    const float sy = t.flipY ? -2.0f : 2.0f;
    for (const Gpu::Program* p : {&g.tinted, &g.plain}) {
        glUseProgram(p->id);
        glUniform2f(p->uScale, 2.0f / t.design.width, sy / t.design.height);
        glUniform2f(p->uOffset, -1.0f, t.flipY ? 1.0f : -1.0f);
        glUniform1i(p->uTexture, 0);
    }
    g.currentProgram = g.plain.id;
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnable(GL_BLEND);
    g.boundTexture = 0;
    g.currentBlend.reset();
}

void GlRenderer::applyClip() {
    const Gpu::Target& t = gpu_->target;
    if (t.clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = t.clips.back();
    const float sx = float(t.width) / t.design.width;
    const float sy = float(t.height) / t.design.height;
    const auto x0 = GLint(std::lround(r.origin.x * sx));
    const auto x1 = GLint(std::lround((r.origin.x + r.size.width) * sx));
    GLint y0 = GLint(std::lround(r.origin.y * sy));
    GLint y1 = GLint(std::lround((r.origin.y + r.size.height) * sy));
    if (t.flipY) {
        const GLint flipped0 = t.height - y1;
        y1 = t.height - y0;
        y0 = flipped0;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(t.x + x0, t.y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlRenderer::pushClip(const Rect& designRect) {
    if (!gpu_) return;
    flush();
    std::vector<Rect>& clips = gpu_->target.clips;
    Rect r = designRect;
    if (!clips.empty()) {
        const Rect& o = clips.back();
        const float x0 = std::max(r.origin.x, o.origin.x);
        const float y0 = std::max(r.origin.y, o.origin.y);
        const float x1 = std::min(r.origin.x + r.size.width, o.origin.x + o.size.width);
        const float y1 = std::min(r.origin.y + r.size.height, o.origin.y + o.size.height);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips.push_back(r);
    applyClip();
}

void GlRenderer::popClip() {
    if (!gpu_ || gpu_->target.clips.empty()) return;
    flush();
    gpu_->target.clips.pop_back();
    applyClip();
}

void GlRenderer::setColorMask(bool r, bool g, bool b, bool a) {
    if (!gpu_) return;
    flush();
    glColorMask(r ? GL_TRUE : GL_FALSE, g ? GL_TRUE : GL_FALSE, b ? GL_TRUE : GL_FALSE,
                a ? GL_TRUE : GL_FALSE);
    gpu_->allChannels = r && g && b && a;
}

void GlRenderer::flushPending() {
    if (gpu_) flush();
}

bool GlRenderer::beginTarget(RenderTarget& rt, const Color4F* clear) {
    return beginTarget(rt, clear, std::nullopt);
}

bool GlRenderer::beginSnapshot(RenderTarget& rt, Size design) {
    const Color4F black{0, 0, 0, 1};
    return beginTarget(rt, &black, design);
}

bool GlRenderer::beginTarget(RenderTarget& rt, const Color4F* clear, std::optional<Size> design) {
    if (!gpu_) return false;
    Gpu& g = *gpu_;
    flush();
    if (rt.fbo_ == 0) {
        const GLuint tex = textureFor(&rt.texture);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glDeleteFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, g.target.fbo);
            return false;
        }
        rt.fbo_ = fbo;
        if (std::find(g.targets.begin(), g.targets.end(), &rt) == g.targets.end()) g.targets.push_back(&rt);
    }
    g.outer.push_back(std::move(g.target));
    const int w = rt.texture.texelWidth();
    const int h = rt.texture.texelHeight();
    g.target = Gpu::Target{
        rt.fbo_, w, h, 0, 0, design.value_or(Size(float(w), float(h))), true, {}, design.has_value()};
    applyTarget();
    if (clear) {
        glClearColor(clear->r, clear->g, clear->b, clear->a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return true;
}

void GlRenderer::endTarget() {
    if (!gpu_ || gpu_->outer.empty()) return;
    Gpu& g = *gpu_;
    flush();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.allChannels = true;
    g.target = std::move(g.outer.back());
    g.outer.pop_back();
    applyTarget();
}

void GlRenderer::forgetTarget(RenderTarget& rt) {
    if (!gpu_) return;
    auto& list = gpu_->targets;
    list.erase(std::remove(list.begin(), list.end(), &rt), list.end());
    if (rt.fbo_) {
        const GLuint fbo = rt.fbo_;
        glDeleteFramebuffers(1, &fbo);
        rt.fbo_ = 0;
    }
}

std::vector<std::uint8_t> GlRenderer::readTarget(const RenderTarget& rt) {
    if (!gpu_ || rt.fbo_ == 0) return {};
    flush();
    const int w = rt.texture.texelWidth();
    const int h = rt.texture.texelHeight();
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, gpu_->target.fbo);
    return px;
}

void GlRenderer::preserveTargets() {
    if (!gpu_) return;
    for (RenderTarget* rt : gpu_->targets)
        if (rt->fbo_) rt->texture.setPixels(readTarget(*rt));
}

bool GlRenderer::oneTexelAPixel(const SpriteDraw& s) const {
    const Gpu::Target& t = gpu_->target;
    const Rect& r = s.textureRect;
    const AffineTransform& m = s.transform;
    if (!s.texture || m.b != 0 || m.c != 0 || r.size.width <= 0 || r.size.height <= 0) return false;
    const float kx = float(t.width) / t.design.width;
    const float ky = float(t.height) / t.design.height;
    return std::abs(m.a * kx * s.size.width - r.size.width) < 1e-3f &&
           std::abs(m.d * ky * s.size.height - r.size.height) < 1e-3f;
}

bool GlRenderer::snapToPixels(const SpriteDraw& s, SpriteDraw& out) const {
    if (!gpu_->target.snapped || !oneTexelAPixel(s)) return false;
    const Gpu::Target& t = gpu_->target;
    const float kx = float(t.width) / t.design.width;
    const float ky = float(t.height) / t.design.height;
    out = s;
    out.transform.tx = std::round(s.transform.tx * kx) / kx;
    out.transform.ty = std::round(s.transform.ty * ky) / ky;
    return true;
}

bool GlRenderer::pixelExact(const SpriteDraw& s) const {
    if (!oneTexelAPixel(s)) return false;
    const Gpu::Target& t = gpu_->target;
    const Rect& r = s.textureRect;
    const auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    return whole(s.transform.tx * float(t.width) / t.design.width) &&
           whole(s.transform.ty * float(t.height) / t.design.height) && whole(r.origin.x) &&
           whole(r.origin.y) && whole(r.size.width) && whole(r.size.height);
}

namespace {

// Under these blends a texel with alpha 0 leaves the pixel below as it is, whatever its colour
// (clear texels carry their neighbours' colour): the source counts for nothing, the
// destination whole.
bool clearChangesNothing(const BlendFunc& b) {
    return (b.src == BlendFactor::SrcAlpha || b.src == BlendFactor::Zero ||
            b.src == BlendFactor::SrcAlphaSaturate) &&
           (b.dst == BlendFactor::OneMinusSrcAlpha || b.dst == BlendFactor::One);
}

// The part of a texture rectangle that can change a pixel, as a span of texels on one axis;
// false when there is none.
bool trimSpan(float& from, float& to, int visibleFrom, int visibleTo, int side) {
    // One clear texel kept beyond the visible ones: a filtered sample outside the span reads
    // only clear texels, one inside it reads what it read before. At the picture's own edge
    // nothing is cut, so clamping reads the same.
    if (visibleFrom - 1 > 0) from = std::max(from, float(visibleFrom - 1));
    if (visibleTo + 1 < side) to = std::min(to, float(visibleTo + 1));
    return from < to;
}

}  // namespace

void GlRenderer::drawTiled(const SpriteDraw& s) {
    const Texture& t = *s.texture;
    const Rect& r = s.textureRect;
    if (r.size.width <= 0 || r.size.height <= 0) return;
    const float kx = s.size.width / r.size.width;
    const float ky = s.size.height / r.size.height;
    const std::size_t cols = t.tileCols_.size() - 1;
    const std::size_t rows = t.tileRows_.size() - 1;
    // The span of the rectangle a tile draws; the outer tiles take what lies beyond the picture,
    // which their clamped edge shows as one texture would.
    const auto span = [](const std::vector<int>& edges, std::size_t i, float from, float to) {
        if (i > 0) from = std::max(from, float(edges[i]));
        if (i + 2 < edges.size()) to = std::min(to, float(edges[i + 1]));
        return std::pair{from, to};
    };
    for (std::size_t j = 0; j < rows; ++j) {
        const auto [d0, d1] = span(t.tileRows_, j, r.minY(), r.maxY());
        if (d0 >= d1) continue;
        for (std::size_t i = 0; i < cols; ++i) {
            const auto [c0, c1] = span(t.tileCols_, i, r.minX(), r.maxX());
            if (c0 >= c1) continue;
            const float ox = float(std::max(0, t.tileCols_[i] - 1));
            const float oy = float(std::max(0, t.tileRows_[j] - 1));
            SpriteDraw part = s;
            part.texture = t.tiles_[j * cols + i].get();
            part.textureRect = Rect(c0 - ox, d0 - oy, c1 - c0, d1 - d0);
            part.size = Size((c1 - c0) * kx, (d1 - d0) * ky);
            // Its place in the whole quad (x right, y up; flipX shows the right edge at the left).
            const float left = s.flipX ? (r.maxX() - c1) * kx : (c0 - r.minX()) * kx;
            const float bottom = (r.maxY() - d1) * ky;
            part.transform = s.transform * AffineTransform::translation(left, bottom);
            drawSprite(part);
        }
    }
}

void GlRenderer::drawSprite(const SpriteDraw& asked) {
    if (!gpu_) return;
    Gpu& g = *gpu_;
    // Texture rectangles come in the picture's points; from here on they are in the texels of
    // the set loaded, which everything that reads texels (one texel a pixel, coverage, atlas
    // places, tiles) works in.
    SpriteDraw inTexels;
    if (asked.texture && asked.texture->scale() != 1) {
        inTexels = asked;
        const auto k = float(asked.texture->scale());
        const Rect& r = asked.textureRect;
        inTexels.textureRect = Rect(r.origin.x * k, r.origin.y * k, r.size.width * k, r.size.height * k);
    }
    const SpriteDraw& given = asked.texture && asked.texture->scale() != 1 ? inTexels : asked;
    SpriteDraw moved;
    const bool snap = snapping_ && snapToPixels(given, moved);
    const SpriteDraw& s = snap ? moved : given;
    // Nothing to see: a fully transparent quad under the usual blend changes no pixel.
    if (s.color.a == 0 && s.blend == BlendFunc{}) return;
    const GLuint tex = textureFor(s.texture);
    if (s.texture && !s.texture->tiles_.empty()) {
        drawTiled(s);
        return;
    }

    // The quad in its own points (x right, y up) and the texels it shows (v down). Only the
    // sides a trim moves are worked out again, so an untrimmed quad is the same to the bit.
    const float w = s.size.width;
    const float h = s.size.height;
    float x0 = 0, x1 = w, y0 = 0, y1 = h;
    const Rect& r = s.textureRect;
    float a0 = r.minX(), a1 = r.maxX(), b0 = r.minY(), b1 = r.maxY();
    if (trimming_ && s.texture && s.texture->coverage_ && clearChangesNothing(s.blend) && r.size.width > 0 &&
        r.size.height > 0 && a0 >= 0 && b0 >= 0 && a1 <= float(s.texture->texelWidth()) &&
        b1 <= float(s.texture->texelHeight())) {
        const TexelBox& v = s.texture->coverage_->visible;
        if (v.empty() || !trimSpan(a0, a1, v.x0, v.x1, s.texture->texelWidth()) ||
            !trimSpan(b0, b1, v.y0, v.y1, s.texture->texelHeight()))
            return;
        const float kx = w / r.size.width;
        const float ky = h / r.size.height;
        // flipX shows the rectangle's right edge at the quad's left.
        const float left = s.flipX ? r.maxX() - a1 : a0 - r.minX();
        const float right = s.flipX ? r.maxX() - a0 : a1 - r.minX();
        if (left > 0) x0 = left * kx;
        if (right < r.size.width) x1 = right * kx;
        if (b1 < r.maxY()) y0 = (r.maxY() - b1) * ky;
        if (b0 > r.minY()) y1 = (r.maxY() - b0) * ky;
    }

    const bool tinted = !(s.color == Color4B{});
    // An opaque picture under the usual blend replaces what lies below: drawn without
    // blending, which costs a rasterizer less per pixel. Only within the picture: beyond it an
    // atlas page holds other pictures or clear texels.
    const bool inside = s.texture && r.minX() >= 0 && r.minY() >= 0 &&
                        r.maxX() <= float(s.texture->texelWidth()) &&
                        r.maxY() <= float(s.texture->texelHeight());
    BlendFunc blend = s.blend;
    if (blend == BlendFunc{} && s.color.a == 255 && (!s.texture || (s.texture->isOpaque() && inside)))
        blend = {BlendFactor::One, BlendFactor::Zero};
    const bool nearest = pixelExact(s);

    float tw = 1, th = 1, ox = 0, oy = 0;
    if (s.texture) {
        const Texture& t = *s.texture;
        tw = float(t.inAtlas_ ? g.pageSize : t.texelWidth());
        th = float(t.inAtlas_ ? g.pageSize : t.texelHeight());
        ox = t.inAtlas_ ? float(t.atlasX_) : 0.0f;
        oy = t.inAtlas_ ? float(t.atlasY_) : 0.0f;
    }
    const AffineTransform& m = s.transform;
    const Color4B c = s.color;
    const float kx = w / r.size.width;
    const float ky = h / r.size.height;
    // Where a texel column or row lands in the quad's own points (flipX shows the rectangle's
    // right edge at the quad's left), and its texture coordinate. The quad's own edges are
    // those worked out above, so a quad drawn whole is the same to the bit.
    const auto xOf = [&](float col) {
        if (col == a0) return s.flipX ? x1 : x0;
        if (col == a1) return s.flipX ? x0 : x1;
        return s.flipX ? (r.maxX() - col) * kx : (col - r.minX()) * kx;
    };
    const auto yOf = [&](float row) {
        if (row == b0) return y1;
        if (row == b1) return y0;
        return (r.maxY() - row) * ky;
    };
    const auto uOf = [&](float col) {
        if (!s.texture) return col == a0 ? 0.0f : 1.0f;
        if (col == a1) return (ox + r.origin.x + r.size.width + (a1 - r.maxX())) / tw;
        return (ox + r.origin.x + (col - r.minX())) / tw;
    };
    const auto vOf = [&](float row) {
        if (!s.texture) return row == b0 ? 0.0f : 1.0f;
        if (row == b1) return (oy + r.origin.y + r.size.height + (b1 - r.maxY())) / th;
        return (oy + r.origin.y + (row - r.minY())) / th;
    };
    // The quad showing texel columns c0 to c1 and rows r0 to r1 (rows from the top).
    const auto quad = [&](BlendFunc b, float c0, float c1, float r0, float r1) {
        if (g.vertices.size() >= std::size_t(kMaxQuads) * 4) flush();
        if (g.batches.empty() || tex != g.batches.back().texture || !(b == g.batches.back().blend) ||
            nearest != g.batches.back().nearest) {
            g.batches.push_back({tex, b, tinted, int(g.vertices.size() / 4), 0, nearest});
        } else {
            // Tint does not split a batch: one tinted sprite makes the whole batch use the tinted program.
            g.batches.back().tinted = g.batches.back().tinted || tinted;
        }
        ++g.batches.back().quads;
        auto put = [&](float x, float y, float u, float v) {
            g.vertices.push_back(
                {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty, u, v, c.r, c.g, c.b, c.a});
        };
        const float left = s.flipX ? c1 : c0;
        const float right = s.flipX ? c0 : c1;
        // Bottom-left, bottom-right, top-left, top-right: two triangles by the shared index list.
        put(xOf(left), yOf(r1), uOf(left), vOf(r1));
        put(xOf(right), yOf(r1), uOf(right), vOf(r1));
        put(xOf(left), yOf(r0), uOf(left), vOf(r0));
        put(xOf(right), yOf(r0), uOf(right), vOf(r0));
        g.quadAxisAligned.push_back(m.b == 0 && m.c == 0);
    };
    ++sprites_;

    // A large sprite of a picture with tiles goes as its tiles that can change a pixel, merged
    // into runs: the opaque ones without blending under the usual blend at full opacity, the
    // rest blended; the clear ones not at all. A sprite's own quads never overlap, so the
    // opaque ones go first and batch together. Only along the axes: the runs meet in
    // T-junctions, whose corner on a slanted edge would round off it, and leave a crack.
    const Texture* t = s.texture;
    const Gpu::Target& target = g.target;
    constexpr float kLeastTiledArea = 16384;  // pixels; below it the extra quads and calls cost more
    if (trimming_ && t && t->coverage_ && !t->coverage_->tiles.empty() && inside && r.size.width > 0 &&
        r.size.height > 0 && m.b == 0 && m.c == 0 && blend == s.blend && clearChangesNothing(blend) &&
        std::abs(m.a * m.d - m.b * m.c) * (x1 - x0) * (y1 - y0) *
                (float(target.width) / target.design.width) * (float(target.height) / target.design.height) >=
            kLeastTiledArea) {
        const bool opaqueAlone = blend == BlendFunc{} && c.a == 255;
        const int columns = (t->texelWidth() + kCoverTile - 1) / kCoverTile;
        const int colFirst = int(a0) / kCoverTile;
        const int colLast = (int(std::ceil(a1)) - 1) / kCoverTile;
        const int rowFirst = int(b0) / kCoverTile;
        const int rowLast = (int(std::ceil(b1)) - 1) / kCoverTile;
        std::vector<Gpu::TileRun>& open = g.openRuns;
        std::vector<Gpu::TileRun>& runs = g.rowRuns;
        for (const bool opaquePass : {true, false}) {
            if (opaquePass && !opaqueAlone) continue;
            const BlendFunc passBlend = opaquePass ? BlendFunc{BlendFactor::One, BlendFactor::Zero} : blend;
            open.clear();
            // Runs of a tile row the same as the row above's carry on down; the others end.
            for (int row = rowFirst; row <= rowLast + 1; ++row) {
                runs.clear();
                const float top = std::max(b0, float(row * kCoverTile));
                for (int col = colFirst, from = -1; row <= rowLast && col <= colLast + 1; ++col) {
                    bool take = false;
                    if (col <= colLast) {
                        const TileCover cover = t->coverage_->tiles[std::size_t(row * columns + col)];
                        take = opaquePass ? cover == TileCover::Opaque
                                          : cover == TileCover::Mixed ||
                                                (cover == TileCover::Opaque && !opaqueAlone);
                    }
                    if (take && from < 0) from = col;
                    if (!take && from >= 0) {
                        runs.push_back({from, col, top});
                        from = -1;
                    }
                }
                for (const Gpu::TileRun& o : open) {
                    const auto same = std::find_if(runs.begin(), runs.end(), [&](const Gpu::TileRun& n) {
                        return n.from == o.from && n.to == o.to;
                    });
                    if (same != runs.end()) {
                        same->top = o.top;
                        continue;
                    }
                    quad(passBlend, std::max(a0, float(o.from * kCoverTile)),
                         std::min(a1, float(o.to * kCoverTile)), o.top,
                         std::min(b1, float(row * kCoverTile)));
                }
                open.swap(runs);
            }
        }
        return;
    }
    quad(blend, a0, a1, b0, b1);
}

void GlRenderer::flush() {
    Gpu& g = *gpu_;
    if (g.vertices.empty()) return;
    if (trimming_) hideCovered();
    countPixels();
    // One upload for all the batches: rewriting a buffer that queued draws still read makes
    // drivers stall or copy it. New storage each time, so the last frame's draws keep theirs.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(Vertex)), g.vertices.data(),
                 GL_STREAM_DRAW);
    for (const Gpu::Batch& b : g.batches) {
        if (g.boundTexture != b.texture) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            g.boundTexture = b.texture;
        }
        if (b.nearest != (g.nearestNow.count(b.texture) != 0)) {
            const GLint filter = b.nearest ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            if (b.nearest)
                g.nearestNow.insert(b.texture);
            else
                g.nearestNow.erase(b.texture);
        }
        const GLuint program = b.tinted ? g.tinted.id : g.plain.id;
        if (g.currentProgram != program) {
            glUseProgram(program);
            g.currentProgram = program;
        }
        if (g.currentBlend != b.blend) {
            glBlendFunc(factorToGlConstant(b.blend.src), factorToGlConstant(b.blend.dst));
            // Replacing what lies below needs no blending, and a rasterizer can skip reading it.
            if (b.blend == BlendFunc{BlendFactor::One, BlendFactor::Zero})
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
            g.currentBlend = b.blend;
        }
        glDrawElements(GL_TRIANGLES, GLsizei(b.quads * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(std::size_t(b.firstQuad) * 6 * sizeof(GLushort)));
        ++drawCalls_;
    }
    g.vertices.clear();
    g.quadAxisAligned.clear();
    g.batches.clear();
}

namespace {

struct Box {
    float x0, y0, x1, y1;
};

// Moves one side of an axis-aligned quad (v: bottom-left, bottom-right, top-left, top-right)
// to `to`, carrying the texture coordinate along with it.
void moveSide(Vertex* v, bool alongX, bool first, float to) {
    // The pairs of corners on each side, and the corner across from the first of them.
    static constexpr int kX[2][3] = {{0, 2, 1}, {1, 3, 0}};
    static constexpr int kY[2][3] = {{0, 1, 2}, {2, 3, 0}};
    const int* k = alongX ? kX[first ? 0 : 1] : kY[first ? 0 : 1];
    Vertex& a = v[k[0]];
    const Vertex& across = v[k[2]];
    const float from = alongX ? a.x : a.y;
    const float far = alongX ? across.x : across.y;
    const float t = (to - from) / (far - from);
    const float tex = alongX ? a.u + t * (across.u - a.u) : a.v + t * (across.v - a.v);
    for (int i : {k[0], k[1]}) {
        (alongX ? v[i].x : v[i].y) = to;
        (alongX ? v[i].u : v[i].v) = tex;
    }
}

}  // namespace

void GlRenderer::hideCovered() {
    Gpu& g = *gpu_;
    if (!g.allChannels) return;
    // The largest rectangles that later quads replace whole, in design points.
    constexpr std::size_t kMaxCovers = 8;
    Box covers[kMaxCovers];
    std::size_t n = 0;
    const BlendFunc replace{BlendFactor::One, BlendFactor::Zero};
    for (auto b = g.batches.rbegin(); b != g.batches.rend(); ++b)
        for (int q = b->firstQuad + b->quads - 1; q >= b->firstQuad; --q) {
            if (!g.quadAxisAligned[std::size_t(q)]) continue;
            Vertex* v = &g.vertices[std::size_t(q) * 4];
            const Box whole{std::min(v[0].x, v[1].x), std::min(v[0].y, v[2].y), std::max(v[0].x, v[1].x),
                            std::max(v[0].y, v[2].y)};
            Box left = whole;
            for (std::size_t i = 0; i < n && left.x0 < left.x1 && left.y0 < left.y1; ++i) {
                const Box& c = covers[i];
                if (c.x0 <= left.x0 && c.x1 >= left.x1) {
                    if (c.y0 <= left.y0 && c.y1 > left.y0) left.y0 = std::min(c.y1, left.y1);
                    if (c.y1 >= left.y1 && c.y0 < left.y1) left.y1 = std::max(c.y0, left.y0);
                } else if (c.y0 <= left.y0 && c.y1 >= left.y1) {
                    if (c.x0 <= left.x0 && c.x1 > left.x0) left.x0 = std::min(c.x1, left.x1);
                    if (c.x1 >= left.x1 && c.x0 < left.x1) left.x1 = std::max(c.x0, left.x0);
                }
            }
            if (!(left.x0 < left.x1 && left.y0 < left.y1)) {
                for (int i = 1; i < 4; ++i) v[i] = v[0];
            } else {
                // Which corners hold the low x and the low y depends on the quad's flips.
                const bool lowXFirst = v[0].x < v[1].x;
                const bool lowYFirst = v[0].y < v[2].y;
                if (left.x0 > whole.x0) moveSide(v, true, lowXFirst, left.x0);
                if (left.x1 < whole.x1) moveSide(v, true, !lowXFirst, left.x1);
                if (left.y0 > whole.y0) moveSide(v, false, lowYFirst, left.y0);
                if (left.y1 < whole.y1) moveSide(v, false, !lowYFirst, left.y1);
            }
            if (b->blend == replace) {
                const auto area = [](const Box& c) { return (c.x1 - c.x0) * (c.y1 - c.y0); };
                if (n < kMaxCovers) {
                    covers[n++] = whole;
                } else {
                    Box* smallest =
                        std::min_element(std::begin(covers), std::end(covers),
                                         [&](const Box& x, const Box& y) { return area(x) < area(y); });
                    if (area(*smallest) < area(whole)) *smallest = whole;
                }
            }
        }
}

void GlRenderer::countPixels() {
    Gpu& g = *gpu_;
    const Gpu::Target& t = g.target;
    const float w = t.design.width, h = t.design.height;
    double area = 0;
    for (std::size_t q = 0; q * 4 < g.vertices.size(); ++q) {
        const Vertex* v = &g.vertices[q * 4];
        // The quad's outline clipped to the target, one edge of it after another; each cut adds
        // at most one corner.
        using Point = std::array<float, 2>;
        std::array<Point, 8> poly = {
            Point{v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[3].x, v[3].y}, {v[2].x, v[2].y}};
        std::size_t corners = 4;
        for (int edge = 0; edge < 4 && corners > 0; ++edge) {
            const std::size_t axis = std::size_t(edge % 2);
            const float limit = edge < 2 ? 0.0f : (axis == 0 ? w : h);
            const auto in = [&](const Point& p) { return edge < 2 ? p[axis] >= limit : p[axis] <= limit; };
            std::array<Point, 8> out;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < corners; ++i) {
                const Point& p = poly[i];
                const Point& next = poly[(i + 1) % corners];
                if (in(p)) out[kept++] = p;
                if (in(p) != in(next)) {
                    const float k = (limit - p[axis]) / (next[axis] - p[axis]);
                    out[kept++] = {p[0] + k * (next[0] - p[0]), p[1] + k * (next[1] - p[1])};
                }
            }
            poly = out;
            corners = kept;
        }
        double twice = 0;
        for (std::size_t i = 0; i < corners; ++i) {
            const Point& p = poly[i];
            const Point& next = poly[(i + 1) % corners];
            twice += double(p[0]) * double(next[1]) - double(next[0]) * double(p[1]);
        }
        area += std::abs(twice) / 2;
    }
    pixels_ += area * (double(t.width) / double(w)) * (double(t.height) / double(h));
}

void GlRenderer::endFrame() {
    if (gpu_) flush();
    if (gpu_ && gpu_->target.fbo == 0) fillBars();
    lastDrawCalls_ = drawCalls_;
    lastSprites_ = sprites_;
    lastPixels_ = pixels_;
    drawCalls_ = 0;
    sprites_ = 0;
    pixels_ = 0;
}

namespace {
// The bars show the view's edges smoothed into this many bands, read back every few frames:
// the edge pixels themselves would draw every outline that touches the edge as a long streak.
constexpr int kBarBands = 8;
constexpr int kBarReadEvery = 6;
}  // namespace

void GlRenderer::fillBars() {
    Gpu& g = *gpu_;
    const Gpu::Target& t = g.target;
    const bool sides = t.x > 0 || t.x + t.width < g.frameWidth;
    const bool ends = t.y > 0 || t.y + t.height < g.frameHeight;
    if ((!sides && !ends) || t.width < 1 || t.height < 1) return;
    // The two edges' bands side by side: a texture two texels thick, kBarBands long.
    const int w = sides ? 2 : kBarBands;
    const int h = sides ? kBarBands : 2;
    if (!g.edges) glGenTextures(1, &g.edges);
    glBindTexture(GL_TEXTURE_2D, g.edges);
    g.boundTexture = g.edges;
    const bool fresh = g.edgesWidth != w || g.edgesHeight != h;
    if (fresh) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.edgesWidth = w;
        g.edgesHeight = h;
        g.edgesAge = 0;
    }
    if (fresh || ++g.edgesAge >= kBarReadEvery) {
        g.edgesAge = 0;
        // A strip along each edge, read back and averaged band by band: a strip rather than the
        // edge's pixels alone, so that an outline running along the edge does not darken a band.
        const int n = sides ? t.height : t.width;
        const int depth = std::clamp((sides ? t.width : t.height) / 10, 1, 128);
        std::vector<std::uint8_t> strip(std::size_t(n) * std::size_t(depth) * 4);
        std::vector<std::uint8_t> bands(std::size_t(w * h) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int side = 0; side < 2; ++side) {
            if (sides)
                glReadPixels(side == 0 ? t.x : t.x + t.width - depth, t.y, depth, n, GL_RGBA,
                             GL_UNSIGNED_BYTE, strip.data());
            else
                glReadPixels(t.x, side == 0 ? t.y : t.y + t.height - depth, n, depth, GL_RGBA,
                             GL_UNSIGNED_BYTE, strip.data());
            for (int b = 0; b < kBarBands; ++b) {
                const int from = b * n / kBarBands, to = std::max(from + 1, (b + 1) * n / kBarBands);
                std::uint32_t sum[3] = {0, 0, 0};
                for (int i = from; i < to; ++i)
                    for (int d = 0; d < depth; ++d) {
                        // Rows of the read run along x: `depth` wide at the sides, `n` at the ends.
                        const std::size_t px = sides ? std::size_t(i * depth + d) : std::size_t(d * n + i);
                        for (int c = 0; c < 3; ++c) sum[c] += strip[px * 4 + std::size_t(c)];
                    }
                const auto count = std::uint32_t((to - from) * depth);
                const std::size_t at = std::size_t(sides ? b * 2 + side : side * kBarBands + b) * 3;
                for (int c = 0; c < 3; ++c) bands[at + std::size_t(c)] = std::uint8_t(sum[c] / count);
            }
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, bands.data());
    }
    glDisable(GL_SCISSOR_TEST);

    // Two quads in window pixels, each showing its edge's bands from end to end of the view.
    const auto x0 = float(t.x), x1 = float(t.x + t.width), y0 = float(t.y), y1 = float(t.y + t.height);
    const auto fw = float(g.frameWidth), fh = float(g.frameHeight);
    const float near = 0.5f / float(kBarBands), far = 1.0f - near;
    // Darkest at the window's edge, so that the bars read as a frame.
    std::vector<Vertex> v;
    auto quad = [&](float ax, float ay, float bx, float by, float u0, float v0, float u1, float v1,
                    std::uint8_t ca, std::uint8_t cb) {
        // `ca` where the bar starts across its thickness (left or bottom), `cb` where it ends.
        const std::uint8_t c00 = ca, c10 = sides ? cb : ca, c01 = sides ? ca : cb, c11 = cb;
        v.push_back({ax, ay, u0, v0, c00, c00, c00, 255});
        v.push_back({bx, ay, u1, v0, c10, c10, c10, 255});
        v.push_back({ax, by, u0, v1, c01, c01, c01, 255});
        v.push_back({bx, by, u1, v1, c11, c11, c11, 255});
    };
    const std::uint8_t in = kBarShade, out = kBarOuterShade;
    if (sides) {
        quad(0, y0, x0, y1, 0.25f, near, 0.25f, far, out, in);
        quad(x1, y0, fw, y1, 0.75f, near, 0.75f, far, in, out);
    } else {
        quad(x0, 0, x1, y0, near, 0.25f, far, 0.25f, out, in);
        quad(x0, y1, x1, fh, near, 0.75f, far, 0.75f, in, out);
    }
    glViewport(0, 0, g.frameWidth, g.frameHeight);
    glUseProgram(g.tinted.id);
    g.currentProgram = g.tinted.id;
    glUniform2f(g.tinted.uScale, 2.0f / fw, 2.0f / fh);
    glUniform2f(g.tinted.uOffset, -1.0f, -1.0f);
    glDisable(GL_BLEND);
    g.currentBlend.reset();
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    // Back to the view for whatever draws next.
    applyTarget();
}

void GlRenderer::finish() { glFinish(); }

std::vector<std::uint8_t> GlRenderer::readPixels(int width, int height) {
    std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom.
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &px[std::size_t(y) * row];
        std::uint8_t* b = &px[std::size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

bool savePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
             std::string* error) {
#ifdef __EMSCRIPTEN__
    // No SDL in the browser: the writer built into the engine.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4 ||
        !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
#else
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
#endif
}

}  // namespace gb
