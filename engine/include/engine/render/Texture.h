#pragma once

#include <compare>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"

namespace gb {

class File;
class FileSource;

// A decoded picture. Pixels are straight-alpha RGBA, rows from the top. The renderer uploads
// them on first use and may then drop them; they are decoded again from the file when the GPU
// copy has to be rebuilt. Size is known without a GPU.
class Texture;
struct DecodeJob;
// Null when the file cannot be opened, decoded or is too large to be a texture; `error` then
// says why, as a phrase that follows the picture's name ("is broken: ...").
[[nodiscard]] std::unique_ptr<Texture> decodeTexture(const std::string& path, const std::string& fullPath,
                                                     std::string* error = nullptr);
// Decodes a picture held in memory (PNG and the like) into straight RGBA rows from the top,
// refused like a file when it is too large to be a texture.
[[nodiscard]] bool decodeImage(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                               std::vector<std::uint8_t>& rgba, std::string* error = nullptr);
// The placeholder's magenta and black checks at any size.
[[nodiscard]] std::vector<std::uint8_t> placeholderPattern(int width, int height);

// A rectangle of texels from the top left: x0, y0 included, x1, y1 not.
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    constexpr bool operator==(const TexelBox&) const = default;
};
// The side of the tiles a large picture is sorted into.
constexpr int kCoverTile = 16;
// Pictures of fewer texels than this have no tiles: they are drawn as one quad.
constexpr int kLeastTiledPicture = 128 * 128;
enum class TileCover : std::uint8_t { Clear, Opaque, Mixed };

// What of a picture covers what lies below: the smallest box holding every texel that is not
// fully clear (empty for a clear picture), and for a large picture each tile of kCoverTile
// texels (by rows from the top; the last ones of a row or column smaller) as clear, opaque or
// mixed, counting one texel round it within the picture, as a bilinear filter reads for a
// pixel that shows the tile.
struct Coverage {
    TexelBox visible;
    std::vector<TileCover> tiles;  // empty for a small picture
    bool operator==(const Coverage&) const = default;
};
[[nodiscard]] Coverage coverageOf(const std::vector<std::uint8_t>& rgba, int width, int height);

class Texture {
public:
    Texture(std::string path, int width, int height, std::vector<std::uint8_t> pixels, bool placeholder);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& path() const { return path_; }
    // The size in points: the same whichever set of pictures (1x or 2x) is loaded.
    int width() const { return width_; }
    int height() const { return height_; }
    Size contentSize() const { return {float(width_), float(height_)}; }
    // Texels per point of the file loaded: 2 for the high-density set, else 1. The pixels,
    // the coverage and the GPU copy are in texels.
    int scale() const { return scale_; }
    int texelWidth() const { return width_ * scale_; }
    int texelHeight() const { return height_ * scale_; }
    // Those that read the pixels wait for a decode still running on a worker.
    bool isPlaceholder() const {
        settle();
        return placeholder_;
    }
    // Every texel of the picture it was made with is opaque (a render target never is).
    bool isOpaque() const {
        settle();
        return opaque_;
    }
    // Empty once released after upload; see ensurePixels. Pictures made in memory keep theirs;
    // a render target lets its go once it is on the GPU.
    const std::vector<std::uint8_t>& pixels() const {
        settle();
        return pixels_;
    }
    // Decodes the file again if the pixels were released. The size never changes: a file that
    // no longer decodes to the same size gives the placeholder pattern at this size.
    const std::vector<std::uint8_t>& ensurePixels();
    void releasePixels();
    // A decode of the file is running or waiting on a worker, its pixels not yet taken.
    bool isDecoding() const { return job_ != nullptr; }
    // That decode has finished: taking its pixels will not wait.
    [[nodiscard]] bool decodeFinished() const;
    // Starts decoding the file on a worker when the texture holds neither pixels nor a GPU
    // copy (released since it was last drawn), so that its next use need not wait.
    void decodeAhead();
    // New contents of the same size (a render target read back).
    void setPixels(std::vector<std::uint8_t> pixels) { pixels_ = std::move(pixels); }
    // Decoded from a picture file (not made in memory).
    bool isFromFile() const { return fromFile_; }
    // The file's clear texels already carry their neighbours' colour (see the renderer's
    // upload), as the game's own pictures do.
    bool edgesFilled() const {
        settle();
        return edgesFilled_;
    }
    // Known from the file (our generator writes it) or worked out by the renderer on first
    // upload; none for render targets, which are drawn into.
    const std::optional<Coverage>& coverage() const {
        settle();
        return coverage_;
    }

private:
    friend std::unique_ptr<Texture> decodeTexture(const std::string&, const std::string&, std::string*);
    friend class TextureCache;
    // The GPU copy is the renderer's business alone.
    friend class GlRenderer;
    // Set by the renderer so that a texture destroyed while a context lives frees its GPU copy.
    static void setGpuReleaser(void (*releaser)(unsigned handle));
    // Takes the pixels of a decode on a worker, waiting for it if it has not finished.
    void settle() const {
        if (job_) const_cast<Texture*>(this)->takeDecoded();
    }
    void takeDecoded();
    // Hands the open file to a worker; its result is taken by settle.
    void startDecode(std::unique_ptr<File> file);

    std::shared_ptr<DecodeJob> job_;
    // The first decode has been taken: its size and opacity hold from then on.
    bool decoded_ = false;

    unsigned gpuHandle_ = 0;  // 0 until uploaded
    // A small picture shares one of the renderer's atlas pages (the page's handle above) at
    // this texel offset; the page is not this texture's to free.
    bool inAtlas_ = false;
    int atlasX_ = 0;
    int atlasY_ = 0;
    // A picture wider or taller than the GPU takes is uploaded as a grid of tiles it takes;
    // gpuHandle_ is then the first tile's. The edges between the texels each tile draws, from
    // 0 to the picture's side; a tile's texture holds one texel more on each side it shares, so
    // that filtering across a seam reads what it would in one texture. Rows of tiles from the top.
    std::vector<int> tileCols_;
    std::vector<int> tileRows_;
    std::vector<std::unique_ptr<Texture>> tiles_;
    // Points to the file of the other set when the cache's scale changes; drops the pixels.
    void pointAt(std::string fullPath, int scale);

    std::string path_;
    std::string fullPath_;
    int scale_ = 1;
    bool fromFile_ = false;
    bool edgesFilled_ = false;
    std::optional<Coverage> coverage_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    bool placeholder_;
    bool opaque_ = false;
};

// One texture per asset path, for the life of the cache: its pixels may be let go and decoded
// again, the object and its size stay. A picture that cannot be loaded is reported once and
// replaced by a small, clearly visible placeholder.
class TextureCache {
public:
    static TextureCache& instance();

    Texture* get(const std::string& path);
    // Keys with this prefix are never asset paths; pictures made in memory live under them.
    static constexpr const char* kGeneratedPrefix = ":generated/";
    // Puts a picture made in memory (straight RGBA, rows from the top) under
    // kGeneratedPrefix + name. An entry already there is kept and returned.
    Texture* addGenerated(const std::string& name, int width, int height, std::vector<std::uint8_t> pixels);
    // Already loaded (or already failed), without loading.
    Texture* find(const std::string& path) const;
    // Waits for decodes still running, then forgets every texture.
    void clear();

    // Texels per point of the pictures loaded from now on: 2 takes each picture from the
    // high-density set (kHighDensityFolder under the asset root) where it holds one of exactly
    // twice the size, else the picture itself. Pictures already loaded change sets too: their
    // pixels go and are decoded again from the other file (ahead, for those `inUse`); their
    // size in points stays. Their GPU copies must be dropped first (GlRenderer::releaseUnused).
    void setScale(int scale, const std::vector<const Texture*>& inUse = {});
    int scale() const { return scale_; }
    // The scale for a drawable of `pixels` showing `design` points: 2 above 1.5 pixels a point
    // along either side, where the 1x pictures would show blurred.
    [[nodiscard]] static int scaleFor(Size pixels, Size design);
    static constexpr const char* kHighDensityFolder = "@2x";
    std::size_t size() const { return textures_.size(); }
    // Lets go of the pixels (and any decode) of every picture from a file not in `keep`; the
    // renderer drops their GPU copies first. They are decoded again when used again.
    void releaseUnused(const std::vector<const Texture*>& keep);

    static constexpr int kPlaceholderSize = 32;
    // No picture of ours comes near this; decoding more would cost 64 MB or more of memory.
    static constexpr long long kMaxTexels = 4096LL * 4096;
    // The widest or tallest picture the GPU takes: the renderer sets it from the GPU once it
    // is up (tests may lower it). Larger pictures are drawn from tiles (see GlRenderer).
    static void setMaxTextureSide(int side);
    // Runs up to `jobs` of the decodes waiting for a worker on the calling thread, oldest
    // first, and says how many it ran. Where there are no workers (the browser) the platform
    // calls it after each frame, so that pictures asked for ahead are ready when drawn.
    static int decodeQueued(int jobs);
    // Off: decodes wait for decodeQueued or their picture's first use, as in the browser. On
    // (where threads exist, and the default there): workers take them.
    static void setDecodeOnWorkers(bool on);
    static int maxTextureSide();
    // Empty when a picture of this size may be decoded, else why not ("is W x H, larger ...").
    [[nodiscard]] static std::string sizeRefusal(long long width, long long height);

    template <class F>
    void forEach(F&& f) {
        for (auto& [path, t] : textures_) f(*t);
    }

private:
    friend class GlRenderer;
    friend class Texture;
    // The file a picture is loaded from at the cache's scale and that file's scale; `w` and `h`
    // are the picture's size in points.
    std::pair<std::string, int> fileFor(const std::string& path, std::uint32_t w, std::uint32_t h) const;

    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    int scale_ = 1;
    // Pictures whose decode was started, in that order: the renderer uploads them ahead of
    // their first draw, a few each frame.
    std::deque<Texture*> ahead_;
};

// Where relative asset paths are looked up: a folder (see setRoot), or the source the platform
// gives.
class Assets {
public:
    // Reads plain files under dir from now on.
    static void setRoot(std::string dir);
    // The folder last set, whichever source reads now.
    static const std::string& root();
    // Reads from this source from now on; null goes back to the folder.
    static void setSource(std::unique_ptr<FileSource> source);
    static std::string fullPath(const std::string& relative);
    // The file of a name that fullPath gave, or null when there is none (`why` then says why).
    static std::unique_ptr<File> open(const std::string& fullName, std::string* why = nullptr);
    static bool exists(const std::string& relative);
    static bool existsAt(const std::string& fullName);
    // Reports a missing asset once per path: trace event and a log line with the full path.
    static void reportMissing(const std::string& relative);
    // Reports a file that is there but gives no usable picture, once per path (shared with
    // reportMissing): `broken-asset` trace event with the reason, and a log line naming it.
    static void reportBroken(const std::string& relative, const std::string& reason);
    static void resetReported();
};

}  // namespace gb
