#include "engine/render/Texture.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_image.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>

#include "engine/base/FileSource.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "render/PngDecode.h"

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

// Read by the decoding workers too. Large enough for any GPU until the renderer says.
std::atomic<int> maxSide{16384};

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

std::vector<std::uint8_t> placeholderPattern(int width, int height) {
    return placeholderPixels(width, height);
}

namespace {

#ifndef __EMSCRIPTEN__
// Takes the surface (and frees it): its pixels as straight RGBA rows from the top.
bool takeRgba(SDL_Surface* loaded, int& w, int& h, std::vector<std::uint8_t>& px) {
    if (!loaded) return false;
    // PNGs with alpha come as RGBA already: one copy fewer.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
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

// The system's decoder. SDL keeps its error text per thread, so a worker reads its own.
bool decodePngSystem(const std::uint8_t* data, std::size_t size, int& w, int& h,
                     std::vector<std::uint8_t>& px, std::string& why) {
    SDL_RWops* rw = size <= std::size_t(INT_MAX) ? SDL_RWFromConstMem(data, int(size)) : nullptr;
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        why = std::string("is broken: ") + IMG_GetError();
        return false;
    }
    // A header the size check could not read, yet the decoder took.
    why = TextureCache::sizeRefusal(loaded->w, loaded->h);
    if (!why.empty()) {
        SDL_FreeSurface(loaded);
        return false;
    }
    if (takeRgba(loaded, w, h, px)) return true;
    why = std::string("cannot be converted to RGBA: ") + SDL_GetError();
    return false;
}
#endif

// The browser has no system decoder: the engine's own one there.
bool decodePng(const std::uint8_t* data, std::size_t size, int& w, int& h, std::vector<std::uint8_t>& px,
               std::string& why) {
#ifdef __EMSCRIPTEN__
    if (!decodePngBuiltIn(data, size, w, h, px, why)) {
        why = "is broken: " + why;
        return false;
    }
    why = TextureCache::sizeRefusal(w, h);
    if (why.empty()) return true;
    std::vector<std::uint8_t>().swap(px);
    return false;
#else
    return decodePngSystem(data, size, w, h, px, why);
#endif
}

}  // namespace

namespace {

// Our picture generator fills the colour of clear texels from their neighbours when it writes
// a PNG, and says so with an empty private chunk right after the header.
constexpr unsigned char kMark[] = {0, 0, 0, 0, 'b', 'l', 'E', 'd'};
constexpr std::size_t kMarkAt = 8 + 25;  // the signature, then the IHDR chunk

bool hasMark(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= kMarkAt + sizeof kMark &&
           std::equal(std::begin(kMark), std::end(kMark), bytes.begin() + kMarkAt);
}

// A big-endian 32-bit word, as PNG writes them.
std::uint32_t word(const unsigned char* b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
           std::uint32_t(b[3]);
}

// The size a PNG's header gives (its first 24 bytes), read without decoding.
bool pngSize(const unsigned char* head, std::size_t size, std::uint32_t& w, std::uint32_t& h) {
    constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 24) return false;
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head) ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    w = word(head + 16);
    h = word(head + 20);
    // An empty picture is no picture: the decoder says what is wrong with it.
    return w != 0 && h != 0;
}

// The same from an open file, which is left at its start.
bool pngSize(File& file, std::uint32_t& w, std::uint32_t& h) {
    unsigned char head[24] = {};
    const bool read = file.read(head, sizeof head) == sizeof head;
    if (file.seek(0, File::From::Start) != 0 || !read) return false;
    return pngSize(head, sizeof head, w, h);
}

struct Decoded {
    bool ok = false;
    std::string error;  // why not ok
    bool marked = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::optional<Coverage> coverage;
};

// The chunk after the mark holds the picture's coverage: five big-endian words (the visible
// box's x0, y0, x1, y1, then the tile side, 0 for no tiles), then a byte for each tile. Read
// right after the mark; empty when there is none.
std::vector<unsigned char> readCoverageChunk(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = kMarkAt + sizeof kMark + 4;  // past the mark's CRC
    if (bytes.size() < at + 8) return {};
    const unsigned char* head = bytes.data() + at;
    if (!std::equal(head + 4, head + 8, "blTR")) return {};
    const std::uint32_t length = word(head);
    // No picture of ours has a tile map anywhere near this long.
    if (length < 20 || length > (1u << 20)) return {};
    at += 8;
    if (bytes.size() - at < length) return {};
    return {bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length)};
}

// Coverage that does not fit the picture is ignored: the renderer works it out instead.
std::optional<Coverage> coverageFromChunk(const std::vector<unsigned char>& chunk, int w, int h) {
    if (chunk.empty()) return std::nullopt;
    const auto at = [&](int i) { return int(word(chunk.data() + i * 4)); };
    Coverage c{{at(0), at(1), at(2), at(3)}, {}};
    const TexelBox& b = c.visible;
    const int side = at(4);
    const std::size_t tiles =
        side == kCoverTile ? std::size_t((w + side - 1) / side) * std::size_t((h + side - 1) / side) : 0;
    const bool boxFits =
        b == TexelBox{} || (0 <= b.x0 && b.x0 < b.x1 && b.x1 <= w && 0 <= b.y0 && b.y0 < b.y1 && b.y1 <= h);
    const bool tilesFit = (side == 0 || side == kCoverTile) && chunk.size() == 20 + tiles &&
                          std::all_of(chunk.begin() + 20, chunk.end(),
                                      [](unsigned char k) { return k <= std::uint8_t(TileCover::Mixed); });
    if (!boxFits || !tilesFit) return std::nullopt;
    for (std::size_t i = 20; i < chunk.size(); ++i) c.tiles.push_back(TileCover(chunk[i]));
    return c;
}

// Decodes a picture file's bytes. A PNG of too many texels is refused from its header, before
// the decoder allocates anything for it.
Decoded decodeBytes(const std::vector<std::uint8_t>& bytes) {
    Decoded d;
    std::uint32_t headerW = 0, headerH = 0;
    if (pngSize(bytes.data(), bytes.size(), headerW, headerH))
        d.error = TextureCache::sizeRefusal(headerW, headerH);
    if (!d.error.empty()) return d;
    d.marked = hasMark(bytes);
    const std::vector<unsigned char> chunk =
        d.marked ? readCoverageChunk(bytes) : std::vector<unsigned char>();
    // PNG only: every picture of ours is one, and other decoders need not see files that may
    // have been tampered with. The PNG decoder's own word for a file that is no PNG at all is a
    // vague read error.
    if (bytes.size() < 4 || bytes[0] != 0x89 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') {
        d.error = "is broken: not a PNG file";
        return d;
    }
    d.ok = decodePng(bytes.data(), bytes.size(), d.width, d.height, d.pixels, d.error);
    if (d.ok) d.coverage = coverageFromChunk(chunk, d.width, d.height);
    return d;
}

// Reads the whole of an open picture file and decodes it. What its header or its size refuse
// is not read at all.
Decoded decodeFile(std::unique_ptr<File> file) {
    Decoded d;
    std::uint32_t headerW = 0, headerH = 0;
    if (pngSize(*file, headerW, headerH)) d.error = TextureCache::sizeRefusal(headerW, headerH);
    if (!d.error.empty()) return d;
    // Even a picture of the most texels, 16 bits a channel and not compressed at all, is
    // smaller than this.
    constexpr std::int64_t kMostBytes = std::int64_t(TextureCache::kMaxTexels) * 8 + (1 << 20);
    const std::int64_t size = file->size();
    if (size > kMostBytes) {
        d.error = "is " + std::to_string(size) + " bytes, more than a picture may have";
        return d;
    }
    std::vector<std::uint8_t> bytes;
    if (size >= 0 && file->seek(0, File::From::Start) == 0) {
        bytes.resize(std::size_t(size));
        if (file->read(bytes.data(), bytes.size()) != bytes.size()) bytes.clear();
    }
    file.reset();
    if (size < 0 || bytes.size() != std::size_t(size)) {
        d.error = "cannot be read";
        return d;
    }
    return decodeBytes(bytes);
}

}  // namespace

bool decodeImage(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                 std::vector<std::uint8_t>& rgba, std::string* error) {
    Decoded d = decodeBytes(bytes);
    if (error) *error = d.error;
    if (!d.ok) return false;
    width = d.width;
    height = d.height;
    rgba = std::move(d.pixels);
    return true;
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

// A picture file being decoded on a worker. The file is opened when the decode is asked for,
// so it is the file as it was then.
struct DecodeJob {
    enum class State { Queued, Running, Done };
    std::unique_ptr<File> file;
    State state = State::Queued;  // under the decoder's lock
    Decoded result;
};

namespace {

// Decodes pictures off the frame. Decoding into memory is safe on any thread; only the upload
// needs the GL thread. The browser build has no threads: there the queue is worked through by
// decodeQueued after each frame, or a picture is decoded when it is first used.
class Decoder {
public:
    static Decoder& instance() {
        // Never destroyed: its workers wait for work until the process ends.
        static Decoder* d = new Decoder();
        return *d;
    }

    void add(std::shared_ptr<DecodeJob> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (kHasThreads && workersOn_ && workers_.empty()) {
                for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { work(); });
                for (std::thread& t : workers_) t.detach();
            }
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    void setWorkersOn(bool on) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            workersOn_ = on && kHasThreads;
        }
        wake_.notify_all();
    }

    // Runs up to `jobs` queued decodes here, oldest first.
    int decodeQueued(int jobs) {
        int done = 0;
        while (done < jobs) {
            std::shared_ptr<DecodeJob> job;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (queue_.empty()) break;
                job = std::move(queue_.front());
                queue_.pop_front();
                job->state = DecodeJob::State::Running;
            }
            run(*job);
            ++done;
        }
        return done;
    }

    bool finished(const DecodeJob& job) {
        std::lock_guard<std::mutex> lock(mutex_);
        return job.state == DecodeJob::State::Done;
    }

    // The job's result, decoded here if no worker has started it yet.
    Decoded take(const std::shared_ptr<DecodeJob>& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (job->state == DecodeJob::State::Queued) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), job));
            job->state = DecodeJob::State::Running;
            lock.unlock();
            run(*job);
            lock.lock();
        }
        done_.wait(lock, [&] { return job->state == DecodeJob::State::Done; });
        return std::move(job->result);
    }

    // A decode whose pixels are no longer wanted: not run if it is still queued (where there
    // are no workers that would be every picture let go before it was drawn), else waited for.
    void drop(const std::shared_ptr<DecodeJob>& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (job->state == DecodeJob::State::Queued) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), job));
            job->state = DecodeJob::State::Done;
            std::unique_ptr<File> file = std::move(job->file);
            lock.unlock();
            return;
        }
        done_.wait(lock, [&] { return job->state == DecodeJob::State::Done; });
    }

private:
#ifdef __EMSCRIPTEN__
    // A thread started there aborts the program.
    static constexpr bool kHasThreads = false;
    Decoder() = default;
#else
    static constexpr bool kHasThreads = true;
    // SDL_image sets up its PNG decoder on first use, unguarded: done here, before any worker.
    Decoder() { IMG_Init(IMG_INIT_PNG); }
#endif

    // Two, so that a scene's pictures decode in a fraction of a fade on a phone's few cores
    // while the frame keeps one to itself.
    static constexpr int kWorkers = 2;

    void run(DecodeJob& job) {
        Decoded d = decodeFile(std::move(job.file));
        std::lock_guard<std::mutex> lock(mutex_);
        job.result = std::move(d);
        job.state = DecodeJob::State::Done;
        done_.notify_all();
    }

    void work() {
        for (;;) {
            std::shared_ptr<DecodeJob> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return workersOn_ && !queue_.empty(); });
                job = std::move(queue_.front());
                queue_.pop_front();
                job->state = DecodeJob::State::Running;
            }
            run(*job);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<DecodeJob>> queue_;
    std::vector<std::thread> workers_;
    bool workersOn_ = kHasThreads;
};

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

std::unique_ptr<Texture> decodeTexture(const std::string& path, const std::string& full, std::string* error) {
    std::string why;
    std::unique_ptr<File> file = Assets::open(full, &why);
    if (!file) {
        if (error) *error = "cannot be opened: " + why;
        return nullptr;
    }
    Decoded d = decodeFile(std::move(file));
    if (error) *error = d.error;
    if (!d.ok) return nullptr;
    auto t = std::make_unique<Texture>(path, d.width, d.height, std::move(d.pixels), false);
    t->fromFile_ = true;
    t->edgesFilled_ = d.marked;
    t->coverage_ = std::move(d.coverage);
    t->decoded_ = true;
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
    if (job_) Decoder::instance().drop(job_);
    // Tiles free their own.
    if (gpuHandle_ != 0 && !inAtlas_ && tiles_.empty() && gpuReleaser) gpuReleaser(gpuHandle_);
}

void Texture::setGpuReleaser(void (*releaser)(unsigned)) { gpuReleaser = releaser; }

void Texture::startDecode(std::unique_ptr<File> file) {
    job_ = std::make_shared<DecodeJob>();
    job_->file = std::move(file);
    Decoder::instance().add(job_);
}

bool Texture::decodeFinished() const { return job_ && Decoder::instance().finished(*job_); }

void Texture::decodeAhead() {
    if (job_ || !pixels_.empty() || gpuHandle_ != 0 || !fromFile_ || placeholder_) return;
    std::unique_ptr<File> file = Assets::open(fullPath_);
    if (!file) return;  // ensurePixels gives the placeholder pattern when it is drawn
    startDecode(std::move(file));
    TextureCache::instance().ahead_.push_back(this);
}

void Texture::takeDecoded() {
    std::shared_ptr<DecodeJob> job = std::move(job_);
    Decoded d = Decoder::instance().take(job);
    if (d.ok && d.width == texelWidth() && d.height == texelHeight()) {
        pixels_ = std::move(d.pixels);
        edgesFilled_ = d.marked;
        if (d.coverage) coverage_ = std::move(d.coverage);
        if (!decoded_) {
            opaque_ = !pixels_.empty();
            for (std::size_t i = 3; opaque_ && i < pixels_.size(); i += 4) opaque_ = pixels_[i] == 255;
        }
    } else {
        // The header promised a picture the file does not hold: the placeholder pattern at the
        // promised size, since sprites were already sized by it.
        pixels_ = placeholderPixels(texelWidth(), texelHeight());
        edgesFilled_ = false;
        if (!decoded_) {
            placeholder_ = true;
            opaque_ = true;
        }
        // The first decode, or one again after the pixels were let go (a lost context).
        if (!d.ok)
            Assets::reportBroken(path_, d.error);
        else
            Assets::reportBroken(path_, "decodes to " + std::to_string(d.width) + " x " +
                                            std::to_string(d.height) + ", not the " +
                                            std::to_string(texelWidth()) + " x " +
                                            std::to_string(texelHeight()) + " it was sized by");
    }
    decoded_ = true;
}

const std::vector<std::uint8_t>& Texture::ensurePixels() {
    settle();
    if (!pixels_.empty()) return pixels_;
    // Made in memory and let go (a render target's, once on the GPU): it starts clear again.
    if (!fromFile_ && !placeholder_) {
        pixels_.assign(std::size_t(texelWidth()) * std::size_t(texelHeight()) * 4, 0);
        return pixels_;
    }
    std::string why;
    std::unique_ptr<Texture> again = placeholder_ ? nullptr : decodeTexture(path_, fullPath_, &why);
    if (again && again->width_ == texelWidth() && again->height_ == texelHeight()) {
        pixels_ = std::move(again->pixels_);
        edgesFilled_ = again->edgesFilled_;
        if (again->coverage_) coverage_ = again->coverage_;
        // The first decode of this file (the other set's was another picture).
        if (!decoded_) opaque_ = again->opaque_;
        decoded_ = true;
    } else {
        // Only a picture that did load once can fail here: it changed on disk since.
        if (!placeholder_ && fromFile_) {
            if (!Assets::exists(path_))
                Assets::reportMissing(path_);
            else
                Assets::reportBroken(path_, again ? "changed size on disk" : why);
        }
        pixels_ = placeholderPixels(texelWidth(), texelHeight());
        edgesFilled_ = false;
        coverage_ = Coverage{{0, 0, texelWidth(), texelHeight()}, {}};
    }
    return pixels_;
}

void Texture::pointAt(std::string fullPath, int scale) {
    if (job_) Decoder::instance().drop(std::exchange(job_, nullptr));
    std::vector<std::uint8_t>().swap(pixels_);
    fullPath_ = std::move(fullPath);
    scale_ = scale;
    // What the other file holds is read from it: its coverage is in its own texels, and its
    // opacity is its own.
    coverage_.reset();
    edgesFilled_ = false;
    decoded_ = false;
}

void Texture::releasePixels() {
    // Only what can be decoded again (or drawn again, the placeholder) may go.
    if (!fromFile_ && !placeholder_) return;
    if (job_) Decoder::instance().drop(std::exchange(job_, nullptr));
    std::vector<std::uint8_t>().swap(pixels_);
}

void Assets::setRoot(std::string dir) {
    auto folder = std::make_unique<FolderSource>(std::move(dir));
    assetRoot() = folder->root();
    setSource(std::move(folder));
}

const std::string& Assets::root() { return assetRoot(); }

void Assets::reportMissing(const std::string& relative) {
    if (!reported().insert(relative).second) return;
    Trace::event("missing-asset", {{"path", Json(relative)}});
    logLine("missing asset: " + fullPath(relative));
}

void Assets::reportBroken(const std::string& relative, const std::string& reason) {
    if (!reported().insert(relative).second) return;
    Trace::event("broken-asset", {{"path", Json(relative)}, {"reason", Json(reason)}});
    logLine("gearbay: picture '" + relative + "' " + reason + " (" + fullPath(relative) + ")");
}

void Assets::resetReported() { reported().clear(); }

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

int TextureCache::decodeQueued(int jobs) { return jobs > 0 ? Decoder::instance().decodeQueued(jobs) : 0; }

void TextureCache::setDecodeOnWorkers(bool on) { Decoder::instance().setWorkersOn(on); }

void TextureCache::setMaxTextureSide(int side) { maxSide = std::max(side, 1); }

int TextureCache::maxTextureSide() { return maxSide; }

std::string TextureCache::sizeRefusal(long long width, long long height) {
    const std::string size = "is " + std::to_string(width) + " x " + std::to_string(height);
    if (width * height > kMaxTexels)
        return size + ", more than the " + std::to_string(kMaxTexels) +
               " texels (4096 x 4096) a picture may have";
    return {};
}

Texture* TextureCache::find(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::get(const std::string& path) {
    if (Texture* t = find(path)) {
        t->decodeAhead();
        return t;
    }
    const std::string full = Assets::fullPath(path);
    // A PNG's size is in its header: the texture can be sized now and decoded on a worker,
    // ready by the time it is first drawn. Anything else is decoded here.
    std::string why;
    if (std::unique_ptr<File> file = Assets::open(full)) {
        std::uint32_t w = 0, h = 0;
        const bool sized = pngSize(*file, w, h);
        if (sized) why = sizeRefusal(w, h);
        if (sized && why.empty()) {
            auto t = std::make_unique<Texture>(path, int(w), int(h), std::vector<std::uint8_t>(), false);
            t->fromFile_ = true;
            if (auto [name, scale] = fileFor(path, w, h); scale != 1) {
                if (std::unique_ptr<File> scaled = Assets::open(name)) {
                    file = std::move(scaled);
                    t->fullPath_ = std::move(name);
                    t->scale_ = scale;
                }
            }
            t->startDecode(std::move(file));
            Texture* raw = t.get();
            textures_.emplace(path, std::move(t));
            ahead_.push_back(raw);
            return raw;
        }
    }
    std::unique_ptr<Texture> t = why.empty() ? decodeTexture(path, full, &why) : nullptr;
    if (!t) {
        // A folder or nothing at all is missing; a file that gives no picture is broken.
        if (!Assets::exists(path))
            Assets::reportMissing(path);
        else
            Assets::reportBroken(path, why);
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

int TextureCache::scaleFor(Size pixels, Size design) {
    if (design.width <= 0 || design.height <= 0) return 1;
    return std::max(pixels.width / design.width, pixels.height / design.height) > 1.5f ? 2 : 1;
}

std::pair<std::string, int> TextureCache::fileFor(const std::string& path, std::uint32_t w,
                                                  std::uint32_t h) const {
    // Generated pictures and files named outside the asset folder have no other set.
    if (scale_ == 1 || path.empty() || path.front() == '/' || path.rfind(kGeneratedPrefix, 0) == 0)
        return {Assets::fullPath(path), 1};
    std::string scaled = Assets::fullPath(std::string(kHighDensityFolder) + "/" + path);
    // Only a picture of exactly the size the points need: anything else would move what the
    // game lays out on it.
    bool fits = false;
    if (std::unique_ptr<File> file = Assets::open(scaled)) {
        std::uint32_t sw = 0, sh = 0;
        fits = pngSize(*file, sw, sh) && sw == w * std::uint32_t(scale_) && sh == h * std::uint32_t(scale_) &&
               sizeRefusal(sw, sh).empty();
    }
    if (!fits) return {Assets::fullPath(path), 1};
    return {std::move(scaled), scale_};
}

void TextureCache::setScale(int scale, const std::vector<const Texture*>& inUse) {
    scale = std::clamp(scale, 1, 2);
    if (scale == scale_) return;
    scale_ = scale;
    const std::unordered_set<const Texture*> used(inUse.begin(), inUse.end());
    for (auto& [path, t] : textures_) {
        if (!t->fromFile_ || t->placeholder_) continue;
        auto [file, fileScale] = fileFor(path, std::uint32_t(t->width()), std::uint32_t(t->height()));
        if (fileScale == t->scale_) continue;
        GB_ASSERT(t->gpuHandle_ == 0, "setScale: a picture still has its GPU copy");
        t->pointAt(std::move(file), fileScale);
        if (used.count(t.get())) t->decodeAhead();
    }
    // What waited to be uploaded was decoded from the other file.
    std::erase_if(ahead_, [](Texture* t) { return !t->job_ && t->pixels_.empty(); });
}

void TextureCache::clear() {
    for (auto& [path, t] : textures_) t->settle();
    ahead_.clear();
    textures_.clear();
}

void TextureCache::releaseUnused(const std::vector<const Texture*>& keep) {
    const std::unordered_set<const Texture*> kept(keep.begin(), keep.end());
    for (auto& [path, t] : textures_)
        if (!kept.count(t.get())) t->releasePixels();
    // What is still to be uploaded ahead is what was kept.
    std::erase_if(ahead_, [&](Texture* t) { return !kept.count(t); });
}

}  // namespace gb
