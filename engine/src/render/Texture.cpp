#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace gb {

namespace {

void (*gpuReleaser)(unsigned) = nullptr;

std::string& assetRoot() {
    static std::string root = "assets";
    return root;
}

std::unordered_set<std::string>& reported() {
    static std::unordered_set<std::string> s;
    return s;
}

// Magenta and black checks: impossible to miss, and clearly not art.
std::vector<std::uint8_t> placeholderPixels(int w = TextureCache::kPlaceholderSize,
                                            int h = TextureCache::kPlaceholderSize) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool on = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = on ? 255 : 0;
            p[1] = 0;
            p[2] = on ? 255 : 0;
            p[3] = 255;
        }
    return px;
}

}  // namespace

namespace {

// Takes the surface (and frees it): its pixels as straight RGBA rows from the top.
bool takeRgba(SDL_Surface* loaded, int& w, int& h, std::vector<std::uint8_t>& px) {
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    w = rgba->w;
    h = rgba->h;
    px.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch);
        std::copy(row, row + std::size_t(w) * 4,
                  px.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(w) * 4));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool decodeImage(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                 std::vector<std::uint8_t>& rgba) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return false;
    return takeRgba(IMG_Load_RW(rw, 1), width, height, rgba);
}

namespace {

TexelBox visibleBoxOf(const std::vector<std::uint8_t>& px, int w, int h) {
    if (w <= 0 || h <= 0 || px.size() < std::size_t(w) * std::size_t(h) * 4) return {};
    const auto alpha = [&](int x, int y) {
        return px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3];
    };
    const auto rowClear = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (alpha(x, y)) return false;
        return true;
    };
    int y0 = 0;
    while (y0 < h && rowClear(y0)) ++y0;
    if (y0 == h) return {};
    int y1 = h;
    while (rowClear(y1 - 1)) --y1;
    // Each row only needs looking at outside the columns already known to be visible.
    int x0 = w, x1 = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < x0; ++x)
            if (alpha(x, y)) {
                x0 = x;
                break;
            }
        for (int x = w - 1; x >= x1; --x)
            if (alpha(x, y)) {
                x1 = x + 1;
                break;
            }
    }
    return {x0, y0, x1, y1};
}

}  // namespace

Coverage coverageOf(const std::vector<std::uint8_t>& px, int w, int h) {
    Coverage c;
    c.visible = visibleBoxOf(px, w, h);
    if (w * h < kLeastTiledPicture) return c;
    const int columns = (w + kCoverTile - 1) / kCoverTile;
    const int rows = (h + kCoverTile - 1) / kCoverTile;
    c.tiles.resize(std::size_t(columns) * std::size_t(rows));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            const int x0 = std::max(0, col * kCoverTile - 1), x1 = std::min(w, (col + 1) * kCoverTile + 1);
            const int y0 = std::max(0, row * kCoverTile - 1), y1 = std::min(h, (row + 1) * kCoverTile + 1);
            bool clear = true, opaque = true;
            for (int y = y0; y < y1 && (clear || opaque); ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t a = px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3];
                    clear = clear && a == 0;
                    opaque = opaque && a == 255;
                }
            c.tiles[std::size_t(row * columns + col)] = clear    ? TileCover::Clear
                                                        : opaque ? TileCover::Opaque
                                                                 : TileCover::Mixed;
        }
    return c;
}

std::unique_ptr<Texture> decodeTexture(const std::string& path, const std::string& full) {
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return nullptr;
    // Our picture generator fills the colour of clear texels from their neighbours when it
    // writes a PNG, and says so with an empty private chunk right after the header. The chunk
    // after that holds the picture's coverage: five big-endian words (the visible box's x0, y0,
    // x1, y1, then the tile side, 0 for no tiles), then a byte for each tile.
    constexpr unsigned char kMark[] = {0, 0, 0, 0, 'b', 'l', 'E', 'd'};
    constexpr Sint64 kAt = 8 + 25;  // the signature, then the IHDR chunk
    unsigned char got[sizeof kMark + 4 + 8] = {};
    const bool marked = SDL_RWseek(rw, kAt, RW_SEEK_SET) == kAt &&
                        SDL_RWread(rw, got, 1, sizeof kMark) == sizeof kMark &&
                        std::equal(std::begin(kMark), std::end(kMark), got);
    const auto word = [](const unsigned char* b) {
        return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
               std::uint32_t(b[3]);
    };
    std::vector<unsigned char> coverage;
    if (marked && SDL_RWread(rw, got + sizeof kMark, 1, 12) == 12 &&
        std::equal(got + sizeof kMark + 8, got + sizeof kMark + 12, "blTR")) {
        const std::uint32_t length = word(got + sizeof kMark + 4);
        // No picture of ours has a tile map anywhere near this long.
        if (length >= 20 && length <= (1u << 20)) {
            coverage.resize(length);
            if (SDL_RWread(rw, coverage.data(), 1, length) != length) coverage.clear();
        }
    }
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(rw);
        return nullptr;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!takeRgba(IMG_Load_RW(rw, 1), w, h, px)) return nullptr;
    auto t = std::make_unique<Texture>(path, w, h, std::move(px), false);
    t->fromFile_ = true;
    t->edgesFilled_ = marked;
    if (!coverage.empty()) {
        const auto at = [&](int i) { return int(word(coverage.data() + i * 4)); };
        Coverage c{{at(0), at(1), at(2), at(3)}, {}};
        const TexelBox& b = c.visible;
        const int side = at(4);
        const std::size_t tiles =
            side == kCoverTile ? std::size_t((w + side - 1) / side) * std::size_t((h + side - 1) / side) : 0;
        // Coverage that does not fit the picture is ignored: the renderer works it out instead.
        const bool boxFits = b == TexelBox{} ||
                             (0 <= b.x0 && b.x0 < b.x1 && b.x1 <= w && 0 <= b.y0 && b.y0 < b.y1 && b.y1 <= h);
        const bool tilesFit = (side == 0 || side == kCoverTile) && coverage.size() == 20 + tiles &&
                              std::all_of(coverage.begin() + 20, coverage.end(), [](unsigned char k) {
                                  return k <= std::uint8_t(TileCover::Mixed);
                              });
        if (boxFits && tilesFit) {
            for (std::size_t i = 20; i < coverage.size(); ++i) c.tiles.push_back(TileCover(coverage[i]));
            t->coverage_ = std::move(c);
        }
    }
    return t;
}

Texture::Texture(std::string path, int width, int height, std::vector<std::uint8_t> pixels, bool placeholder)
    : path_(std::move(path)),
      fullPath_(Assets::fullPath(path_)),
      width_(width),
      height_(height),
      pixels_(std::move(pixels)),
      placeholder_(placeholder) {
    opaque_ = !pixels_.empty();
    for (std::size_t i = 3; opaque_ && i < pixels_.size(); i += 4) opaque_ = pixels_[i] == 255;
}

Texture::~Texture() {
    if (gpuHandle_ != 0 && !inAtlas_ && gpuReleaser) gpuReleaser(gpuHandle_);
}

void Texture::setGpuReleaser(void (*releaser)(unsigned)) { gpuReleaser = releaser; }

const std::vector<std::uint8_t>& Texture::ensurePixels() {
    if (!pixels_.empty()) return pixels_;
    std::unique_ptr<Texture> again = placeholder_ ? nullptr : decodeTexture(path_, fullPath_);
    if (again && again->width_ == width_ && again->height_ == height_) {
        pixels_ = std::move(again->pixels_);
        edgesFilled_ = again->edgesFilled_;
        if (again->coverage_) coverage_ = again->coverage_;
    } else {
        pixels_ = placeholderPixels(width_, height_);
        edgesFilled_ = false;
        coverage_ = Coverage{{0, 0, width_, height_}, {}};
    }
    return pixels_;
}

void Texture::releasePixels() {
    // Only what can be decoded again (or drawn again, the placeholder) may go.
    if (fromFile_ || placeholder_) std::vector<std::uint8_t>().swap(pixels_);
}

void Assets::setRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    assetRoot() = std::move(dir);
}

const std::string& Assets::root() { return assetRoot(); }

std::string Assets::fullPath(const std::string& relative) {
    if (relative.empty() || relative.front() == '/') return relative;
    return assetRoot() + "/" + relative;
}

bool Assets::exists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPath(relative), ec);
}

void Assets::reportMissing(const std::string& relative) {
    if (!reported().insert(relative).second) return;
    Trace::event("missing-asset", {{"path", Json(relative)}});
    logLine("missing asset: " + fullPath(relative));
}

void Assets::resetReported() { reported().clear(); }

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::find(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::get(const std::string& path) {
    if (Texture* t = find(path)) return t;
    std::unique_ptr<Texture> t = decodeTexture(path, Assets::fullPath(path));
    if (!t) {
        Assets::reportMissing(path);
        t = std::make_unique<Texture>(path, kPlaceholderSize, kPlaceholderSize, placeholderPixels(), true);
    }
    Texture* raw = t.get();
    textures_.emplace(path, std::move(t));
    return raw;
}

Texture* TextureCache::addGenerated(const std::string& name, int width, int height,
                                    std::vector<std::uint8_t> pixels) {
    const std::string key = kGeneratedPrefix + name;
    if (Texture* t = find(key)) return t;
    width = std::max(width, 0);
    height = std::max(height, 0);
    GB_ASSERT(pixels.size() == std::size_t(width) * std::size_t(height) * 4,
              "addGenerated: pixels do not fit the size");
    pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    auto t = std::make_unique<Texture>(key, width, height, std::move(pixels), false);
    Texture* raw = t.get();
    textures_.emplace(key, std::move(t));
    return raw;
}

void TextureCache::clear() { textures_.clear(); }

}  // namespace gb
