#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using gb::Assets;
using gb::TextureCache;

struct Rgba {
    std::uint8_t r, g, b, a;
};

class TextureCacheTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextureCache::instance().clear();
        Assets::resetReported();
        oldRoot_ = Assets::root();
        oldMaxSide_ = TextureCache::maxTextureSide();
        root_ = gbtest::freshTestDir("texture-cache");
        Assets::setRoot(root_.string());
    }
    void TearDown() override {
        // No sprite may hold a texture when the cache lets go of them.
        EngineTest::TearDown();
        TextureCache::instance().clear();
        TextureCache::instance().setScale(1);
        Assets::resetReported();
        Assets::setRoot(oldRoot_);
        TextureCache::setMaxTextureSide(oldMaxSide_);
        TextureCache::setDecodeOnWorkers(true);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // A w x h picture: the top row in `top`, the rest in `rest`.
    void writePng(const std::string& rel, int w, int h, Rgba top = {255, 0, 0, 255},
                  Rgba rest = {0, 0, 255, 255}) {
        const fs::path full = root_ / rel;
        fs::create_directories(full.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            const Rgba c = y == 0 ? top : rest;
            for (int x = 0; x < w; ++x) {
                row[x * 4 + 0] = c.r;
                row[x * 4 + 1] = c.g;
                row[x * 4 + 2] = c.b;
                row[x * 4 + 3] = c.a;
            }
        }
        const int rc = IMG_SavePNG(s, full.string().c_str());
        SDL_FreeSurface(s);
        ASSERT_EQ(rc, 0) << SDL_GetError();
    }

    std::vector<gb::Json> missingEvents() const { return eventsOf("missing-asset"); }
    std::vector<gb::Json> logsMentioning(const std::string& text) const {
        std::vector<gb::Json> out;
        for (const auto& e : eventsOf("log"))
            if (e.find("text")->asString().find(text) != std::string::npos) out.push_back(e);
        return out;
    }

    // Bytes as a file under the root.
    void writeFile(const std::string& rel, const std::string& bytes) {
        std::ofstream f(root_ / rel, std::ios::binary);
        f << bytes;
    }

    fs::path root_;
    std::string oldRoot_;
    int oldMaxSide_ = 0;
};

// A PNG's signature and a header claiming w x h, 8-bit RGBA, then `rest`.
std::string pngHeader(std::uint32_t w, std::uint32_t h, const std::string& rest = "") {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += char((v >> shift) & 0xff);
    b += std::string("\x08\x06\0\0\0", 5);
    b += std::string(4, '\0');  // the header's CRC, never checked before the size
    return b + rest;
}

// Alpha from rows written as text: '.' clear, '#' opaque, '+' in between.
std::vector<std::uint8_t> alphaPicture(const std::vector<std::string>& rows) {
    const std::size_t w = rows[0].size();
    std::vector<std::uint8_t> px(w * rows.size() * 4, 200);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < w; ++x)
            px[(y * w + x) * 4 + 3] = rows[y][x] == '.' ? 0 : rows[y][x] == '#' ? 255 : 1;
    return px;
}

// The box round the texels that are not fully clear; a small picture has no tiles.
TEST(CoverageTest, BoxesTheTexelsNotClear) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        gb::TexelBox want;
    } cases[] = {
        {"all clear", {"....", "...."}, {}},
        {"one texel", {"....", "..#.", "...."}, {2, 1, 3, 2}},
        {"touching every edge", {"#...", "...#", ".#.."}, {0, 0, 4, 3}},
        {"a ring, the middle clear", {".....", ".###.", ".#.#.", ".###.", "....."}, {1, 1, 4, 4}},
        {"widest on a later row", {"..+...", ".#....", "....#.", "......"}, {1, 0, 5, 3}},
    };
    for (const auto& c : cases) {
        const gb::Coverage got =
            gb::coverageOf(alphaPicture(c.rows), int(c.rows[0].size()), int(c.rows.size()));
        EXPECT_EQ(got.visible, c.want) << c.name;
        EXPECT_TRUE(got.tiles.empty()) << c.name;
    }
}

// A large picture's tiles count one texel round them: a tile is opaque or clear only when the
// filter cannot read anything else for a pixel inside it.
TEST(CoverageTest, TilesCountTheTexelRoundThem) {
    constexpr int T = gb::kCoverTile;
    constexpr int side = 8 * T;
    static_assert(side * side >= gb::kLeastTiledPicture);
    // Opaque from one texel before tile column 1 to the right edge, and from one texel before
    // tile row 2 to one texel into row 4; a soft texel in the bottom row.
    std::vector<std::string> rows(side, std::string(side, '.'));
    for (int y = 2 * T - 1; y < 4 * T + 1; ++y)
        for (int x = T - 1; x < side; ++x) rows[std::size_t(y)][std::size_t(x)] = '#';
    rows[side - 1][5] = '+';
    const gb::Coverage got = gb::coverageOf(alphaPicture(rows), side, side);
    EXPECT_EQ(got.visible, (gb::TexelBox{5, 2 * T - 1, side, side}));
    ASSERT_EQ(got.tiles.size(), 64u);
    using C = gb::TileCover;
    const struct {
        int col, row;
        C want;
        const char* why;
    } cases[] = {
        {1, 2, C::Opaque, "inside, with the texel round it"},
        {1, 3, C::Opaque, "inside, with the texel round it"},
        {7, 2, C::Opaque, "at the picture's edge, which clamping reads again"},
        {0, 2, C::Mixed, "the block starts a texel before the tile's right edge"},
        {1, 1, C::Mixed, "the row below its bottom edge is opaque"},
        {1, 4, C::Mixed, "the block ends a texel inside it"},
        {1, 0, C::Clear, "far from the block"},
        {1, 5, C::Clear, "the block ends a texel before the row above"},
        {0, 7, C::Mixed, "the soft texel"},
        {1, 7, C::Clear, "beside the soft texel's tile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(got.tiles[std::size_t(c.row * 8 + c.col)], c.want)
            << c.col << "," << c.row << ": " << c.why;
}

TEST_F(TextureCacheTest, ContentSizeIsThePicturesPixelSize) {
    writePng("wide.png", 37, 21);
    writePng("one.png", 1, 1);
    writePng("tall.png", 3, 130);
    const struct {
        const char* path;
        int w, h;
    } cases[] = {{"wide.png", 37, 21}, {"one.png", 1, 1}, {"tall.png", 3, 130}};
    for (const auto& c : cases) {
        gb::Texture* t = TextureCache::instance().get(c.path);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->isPlaceholder()) << c.path;
        EXPECT_EQ(t->width(), c.w) << c.path;
        EXPECT_EQ(t->height(), c.h) << c.path;
        EXPECT_EQ(t->contentSize(), gb::Size(float(c.w), float(c.h))) << c.path;
        EXPECT_EQ(t->path(), c.path);
        EXPECT_EQ(t->pixels().size(), std::size_t(c.w * c.h * 4)) << c.path;
    }
    EXPECT_TRUE(missingEvents().empty());
}

// Our generator's chunks after the header: the edge-fill mark, then the coverage. Coverage that
// fits the picture is taken as it is; any other is left for the renderer to work out, as for a
// picture without it.
TEST_F(TextureCacheTest, TheCoverageComesFromTheFile) {
    const auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto word = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
    };
    const auto chunk = [&](const std::string& kind, const std::string& data) {
        return word(std::uint32_t(data.size())) + kind + data + word(crc(kind + data));
    };
    // A 40 x 10 picture: three tiles side by side.
    static_assert(gb::kCoverTile == 16);
    const auto withCoverage = [&](const std::string& rel, std::vector<std::uint32_t> words,
                                  std::string tiles) {
        writePng(rel, 40, 10);
        std::ifstream in(root_ / rel, std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::string data;
        for (std::uint32_t v : words) data += word(v);
        png.insert(33, chunk("blEd", "") + chunk("blTR", data + tiles));
        std::ofstream(root_ / rel, std::ios::binary) << png;
    };
    withCoverage("boxed.png", {3, 2, 37, 9, 0}, "");
    withCoverage("tiled.png", {0, 0, 40, 10, 16}, {1, 2, 0});
    withCoverage("clear.png", {0, 0, 0, 0, 0}, "");
    withCoverage("too wide.png", {3, 2, 41, 9, 0}, "");
    withCoverage("inside out.png", {9, 2, 3, 9, 0}, "");
    withCoverage("a tile short.png", {0, 0, 40, 10, 16}, {1, 2});
    withCoverage("no such tile.png", {0, 0, 40, 10, 16}, {1, 3, 0});
    withCoverage("other tiles.png", {0, 0, 40, 10, 32}, {1, 1});
    withCoverage("no side.png", {3, 2, 37, 9}, "");
    writePng("plain.png", 40, 10);
    using T = gb::TileCover;
    const struct {
        const char* path;
        std::optional<gb::Coverage> want;
    } cases[] = {
        {"boxed.png", gb::Coverage{{3, 2, 37, 9}, {}}},
        {"tiled.png", gb::Coverage{{0, 0, 40, 10}, {T::Opaque, T::Mixed, T::Clear}}},
        {"clear.png", gb::Coverage{}},
        {"too wide.png", std::nullopt},
        {"inside out.png", std::nullopt},
        {"a tile short.png", std::nullopt},
        {"no such tile.png", std::nullopt},
        {"other tiles.png", std::nullopt},
        {"no side.png", std::nullopt},
        {"plain.png", std::nullopt},
    };
    for (const auto& c : cases) {
        gb::Texture* t = TextureCache::instance().get(c.path);
        ASSERT_FALSE(t->isPlaceholder()) << c.path;
        EXPECT_EQ(t->width(), 40) << c.path;
        EXPECT_EQ(t->edgesFilled(), std::string(c.path) != "plain.png") << c.path;
        EXPECT_EQ(t->coverage(), c.want) << c.path;
    }
}

// Pixels are straight-alpha RGBA with the first row at the top of the picture.
TEST_F(TextureCacheTest, PixelsAreStraightRgbaFromTheTop) {
    writePng("rows.png", 4, 3, {255, 0, 0, 255}, {10, 200, 30, 128});
    gb::Texture* t = TextureCache::instance().get("rows.png");
    ASSERT_FALSE(t->isPlaceholder());
    const auto& px = t->pixels();
    ASSERT_EQ(px.size(), 4u * 3u * 4u);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 0);
    EXPECT_EQ(px[3], 255);
    const std::size_t last = px.size() - 4;
    EXPECT_EQ(px[last + 0], 10);
    EXPECT_EQ(px[last + 1], 200);
    EXPECT_EQ(px[last + 2], 30);
    EXPECT_EQ(px[last + 3], 128);
}

TEST_F(TextureCacheTest, EachPathIsDecodedOnce) {
    writePng("car.png", 10, 12);
    TextureCache& cache = TextureCache::instance();
    EXPECT_EQ(cache.find("car.png"), nullptr);
    gb::Texture* first = cache.get("car.png");
    EXPECT_EQ(cache.find("car.png"), first);

    // With the file gone, a second decode would give a placeholder.
    fs::remove(root_ / "car.png");
    EXPECT_EQ(cache.get("car.png"), first);
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(missingEvents().empty());

    // After clear() the picture on disk is read afresh.
    cache.clear();
    writePng("car.png", 5, 6);
    gb::Texture* again = cache.get("car.png");
    EXPECT_EQ(again->contentSize(), gb::Size(5, 6));
}

TEST_F(TextureCacheTest, MissingPictureGivesAPlaceholderReportedOnce) {
    TextureCache& cache = TextureCache::instance();
    gb::Texture* t = cache.get("gone/missing.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->width(), TextureCache::kPlaceholderSize);
    EXPECT_EQ(t->height(), TextureCache::kPlaceholderSize);
    EXPECT_EQ(t->contentSize(),
              gb::Size(float(TextureCache::kPlaceholderSize), float(TextureCache::kPlaceholderSize)));
    EXPECT_EQ(t->pixels().size(),
              std::size_t(TextureCache::kPlaceholderSize * TextureCache::kPlaceholderSize * 4));
    // Visible: fully opaque.
    EXPECT_EQ(t->pixels()[3], 255);

    EXPECT_EQ(cache.get("gone/missing.png"), t);
    EXPECT_EQ(cache.get("gone/missing.png"), t);

    const auto missing = missingEvents();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].find("path")->asString(), "gone/missing.png");
    const std::string full = (root_ / "gone/missing.png").string();
    EXPECT_EQ(logsMentioning(full).size(), 1u) << "no log line with " << full;

    // Another missing path is its own report.
    cache.get("gone/other.png");
    ASSERT_EQ(missingEvents().size(), 2u);
    EXPECT_EQ(missingEvents()[1].find("path")->asString(), "gone/other.png");
}

// Reported once per path even when the cache is emptied and the texture asked for again.
TEST_F(TextureCacheTest, MissingPictureIsNotReportedAgainAfterClear) {
    TextureCache::instance().get("gone.png");
    TextureCache::instance().clear();
    EXPECT_TRUE(TextureCache::instance().get("gone.png")->isPlaceholder());
    EXPECT_EQ(missingEvents().size(), 1u);
}

// What is not a file at all is missing, not broken.
TEST_F(TextureCacheTest, FoldersAndEmptyPathsAreMissingPlaceholders) {
    fs::create_directories(root_ / "a-folder.png");
    for (const char* path : {"a-folder.png", ""}) {
        gb::Texture* t = TextureCache::instance().get(path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_TRUE(t->isPlaceholder()) << path;
    }
    EXPECT_EQ(missingEvents().size(), 2u);
    EXPECT_TRUE(eventsOf("broken-asset").empty());
}

// A file that gives no usable picture is the placeholder, reported once as broken with the
// reason; one too large for a texture is refused from its header, before anything is decoded
// (a 100000 x 100000 header would otherwise ask for 40 GB).
TEST_F(TextureCacheTest, BrokenAndOversizedPicturesAreReportedOnceWithTheirReason) {
    writePng("whole.png", 300, 200, {10, 20, 30, 255}, {200, 100, 50, 128});
    std::string whole;
    {
        std::ifstream f(root_ / "whole.png", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(f), {});
    }
    ASSERT_GT(whole.size(), 100u);
    writeFile("truncated.png", whole.substr(0, whole.size() / 2));
    writeFile("empty.png", "");
    writeFile("text.png", "this is text, not a PNG");
    writeFile("huge.png", pngHeader(100000, 100000, std::string(45, 'x')));
    writeFile("many-texels.png", pngHeader(5000, 5000, std::string(45, 'x')));
    writePng("over-limit.png", 65, 8);
    // A small header on more bytes than any picture has; sparse, so it takes no disk.
    writeFile("bulky.png", pngHeader(20, 10, std::string(45, 'x')));
    fs::resize_file(root_ / "bulky.png", std::uintmax_t(200) << 20);

    const struct {
        const char* path;
        int maxSide;         // what the GPU is taken to allow
        const char* reason;  // found in the report
        gb::Size size;       // as sprites are sized by it
    } cases[] = {
        // Sized from its header, found broken on the worker.
        {"truncated.png", 4096, "is broken: ", {300, 200}},
        {"empty.png", 4096, "is broken: not a PNG file", {32, 32}},
        {"text.png", 4096, "is broken: not a PNG file", {32, 32}},
        {"huge.png", 16384, "is 100000 x 100000, more than the 16777216 texels", {32, 32}},
        {"many-texels.png", 16384, "is 5000 x 5000, more than the 16777216 texels", {32, 32}},
        {"bulky.png", 4096, "is 209715200 bytes, more than a picture may have", {20, 10}},
    };
    TextureCache& cache = TextureCache::instance();
    for (const auto& c : cases) {
        TextureCache::setMaxTextureSide(c.maxSide);
        gb::Texture* t = cache.get(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_TRUE(t->isPlaceholder()) << c.path;
        EXPECT_EQ(t->contentSize(), c.size) << c.path;
        EXPECT_EQ(t->pixels().size(), std::size_t(c.size.width * c.size.height * 4)) << c.path;
        // Asked for again, and its pixels made again: no second report.
        EXPECT_EQ(cache.get(c.path), t) << c.path;
        t->releasePixels();
        EXPECT_FALSE(t->ensurePixels().empty()) << c.path;
        const auto broken = eventsOf("broken-asset");
        const auto mine = std::count_if(broken.begin(), broken.end(), [&](const gb::Json& e) {
            return e.find("path")->asString() == c.path;
        });
        ASSERT_EQ(mine, 1) << c.path;
        const std::string reason = broken.back().find("reason")->asString();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
        // The decoder's own words follow its verdict.
        if (std::string(c.reason).ends_with(": ")) {
            EXPECT_GT(reason.size(), std::strlen(c.reason)) << c.path;
        }
        EXPECT_EQ(logsMentioning(std::string("gearbay: picture '") + c.path + "' " + reason).size(), 1u)
            << c.path;
    }
    EXPECT_EQ(eventsOf("broken-asset").size(), std::size(cases));
    EXPECT_TRUE(missingEvents().empty()) << "a file that is there is not missing";
    TextureCache::setMaxTextureSide(4096);
    EXPECT_FALSE(cache.get("whole.png")->isPlaceholder()) << "the same picture whole loads";
    // Wider than the GPU takes is no reason to refuse it: the renderer draws it from tiles.
    TextureCache::setMaxTextureSide(64);
    gb::Texture* wide = cache.get("over-limit.png");
    EXPECT_FALSE(wide->isPlaceholder());
    EXPECT_EQ(wide->contentSize(), gb::Size(65, 8));
    EXPECT_EQ(eventsOf("broken-asset").size(), std::size(cases));
}

// Pictures held in memory (a particle file's inline picture) are refused the same way.
TEST_F(TextureCacheTest, DecodingFromMemoryRefusesWhatAFileWould) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string why;
    const std::string huge = pngHeader(100000, 100000, std::string(45, 'x'));
    EXPECT_FALSE(gb::decodeImage({huge.begin(), huge.end()}, w, h, px, &why));
    EXPECT_NE(why.find("is 100000 x 100000, more than"), std::string::npos) << why;
    const std::string text = "this is text";
    EXPECT_FALSE(gb::decodeImage({text.begin(), text.end()}, w, h, px, &why));
    EXPECT_NE(why.find("is broken: "), std::string::npos) << why;
    EXPECT_TRUE(px.empty());
}

TEST_F(TextureCacheTest, SpriteTakesThePicturesSize) {
    writePng("main page/character/body.png", 96, 140);
    auto s = gb::Sprite::create("main page/character/body.png");
    EXPECT_EQ(s->getContentSize(), gb::Size(96, 140));
    EXPECT_EQ(s->getTextureRect(), gb::Rect(0, 0, 96, 140));
    EXPECT_EQ(s->texturePath(), "main page/character/body.png");
    EXPECT_EQ(s->getTexture(), TextureCache::instance().find("main page/character/body.png"));

    // A sprite of a missing picture shows the placeholder at the placeholder's size.
    auto m = gb::Sprite::create("nowhere.png");
    ASSERT_NE(m->getTexture(), nullptr);
    EXPECT_TRUE(m->getTexture()->isPlaceholder());
    const float p = float(TextureCache::kPlaceholderSize);
    EXPECT_EQ(m->getContentSize(), gb::Size(p, p));

    // Part of a picture: the rectangle decides the size.
    auto part = gb::Sprite::create("main page/character/body.png", {10, 20, 30, 40});
    EXPECT_EQ(part->getContentSize(), gb::Size(30, 40));
    EXPECT_EQ(part->getTexture(), s->getTexture());
}

TEST_F(TextureCacheTest, PathsWithSpacesAndOddSpelling) {
    const char* paths[] = {"colors car/car 1/1.png", "engine scene/meter/meter.png",
                           "main page/character/close-eyes 3.png", "UPPER/Mixed Case.PNG"};
    int n = 0;
    for (const char* path : paths) {
        ++n;
        writePng(path, n, n + 1);
        gb::Texture* t = TextureCache::instance().get(path);
        EXPECT_FALSE(t->isPlaceholder()) << path;
        EXPECT_EQ(t->contentSize(), gb::Size(float(n), float(n + 1))) << path;
    }
    EXPECT_TRUE(missingEvents().empty());
    // Paths are taken as spelt: another spelling is another entry.
    EXPECT_NE(TextureCache::instance().get("colors car/car 1/1.PNG"),
              TextureCache::instance().get("colors car/car 1/1.png"));
}

TEST_F(TextureCacheTest, FullPathJoinsRootAndRelativePath) {
    const std::string root = root_.string();
    Assets::setRoot(root + "//");
    EXPECT_EQ(Assets::root(), root);
    EXPECT_EQ(Assets::fullPath("colors car/car 1/1.png"), root + "/colors car/car 1/1.png");
    // Absolute paths are used as they are.
    EXPECT_EQ(Assets::fullPath("/tmp/x.png"), "/tmp/x.png");

    writePng("here.png", 2, 2);
    EXPECT_TRUE(Assets::exists("here.png"));
    EXPECT_FALSE(Assets::exists("there.png"));
    EXPECT_FALSE(TextureCache::instance().get("here.png")->isPlaceholder());
}

// A PNG is sized from its header at once and decoded on a worker; what reads its pixels waits.
// A header that promises what the file does not hold gives the placeholder pattern at the
// promised size (sprites were already sized by it), reported once.
TEST_F(TextureCacheTest, PngsAreSizedFromTheirHeaderAndDecodedAhead) {
    writePng("big.png", 900, 600, {1, 2, 3, 255}, {40, 50, 60, 70});
    {
        // Signature and a header of 20 x 10, then no picture.
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,
                                      0,    13,  'I', 'H', 'D',  'R',  0,    0,    0, 20,
                                      0,    0,   0,   10,  8,    6,    0,    0,    0};
        std::ofstream f(root_ / "broken.png", std::ios::binary);
        f.write(reinterpret_cast<const char*>(head), sizeof head);
        f << "not a picture after all";
    }
    TextureCache& cache = TextureCache::instance();
    gb::Texture* big = cache.get("big.png");
    gb::Texture* broken = cache.get("broken.png");
    EXPECT_EQ(big->contentSize(), gb::Size(900, 600));
    EXPECT_EQ(broken->contentSize(), gb::Size(20, 10));
    EXPECT_TRUE(eventsOf("broken-asset").empty()) << "nothing is known to be wrong before the decode";

    const auto& px = big->pixels();
    ASSERT_EQ(px.size(), std::size_t(900 * 600 * 4));
    EXPECT_EQ(px[0], 1);
    EXPECT_EQ(px[px.size() - 1], 70);
    EXPECT_FALSE(big->isOpaque());
    EXPECT_FALSE(big->isPlaceholder());

    EXPECT_TRUE(broken->isPlaceholder());
    EXPECT_EQ(broken->pixels().size(), std::size_t(20 * 10 * 4));
    EXPECT_EQ(broken->pixels()[3], 255);
    ASSERT_EQ(eventsOf("broken-asset").size(), 1u);
    EXPECT_EQ(eventsOf("broken-asset")[0].find("path")->asString(), "broken.png");
    EXPECT_TRUE(missingEvents().empty());
}

// Without workers (the browser), the platform decodes queued pictures between frames, oldest
// first; a picture drawn before its turn decodes then, and one let go leaves the queue.
TEST_F(TextureCacheTest, QueuedDecodesRunWhereTheyAreAskedForWithoutWorkers) {
    TextureCache::setDecodeOnWorkers(false);
    const char* names[] = {"a.png", "b.png", "c.png", "d.png"};
    for (int i = 0; i < 4; ++i)
        writePng(names[i], 20 + i, 10, {std::uint8_t(i), 2, 3, 255}, {4, 5, 6, std::uint8_t(100 + i)});
    TextureCache& cache = TextureCache::instance();
    std::vector<gb::Texture*> t;
    for (const char* n : names) t.push_back(cache.get(n));
    // Let go before its turn: it leaves the queue.
    writePng("let-go.png", 8, 8);
    gb::Texture* letGo = cache.get("let-go.png");
    letGo->releasePixels();
    EXPECT_FALSE(letGo->isDecoding());

    EXPECT_EQ(TextureCache::decodeQueued(0), 0);
    for (gb::Texture* each : t) EXPECT_FALSE(each->decodeFinished()) << each->path() << " waits for a turn";
    EXPECT_EQ(TextureCache::decodeQueued(2), 2);
    EXPECT_TRUE(t[0]->decodeFinished());
    EXPECT_TRUE(t[1]->decodeFinished());
    EXPECT_FALSE(t[2]->decodeFinished());
    // Drawn first: decoded on the spot.
    EXPECT_EQ(t[3]->pixels()[0], 3);
    EXPECT_FALSE(t[3]->isDecoding());
    EXPECT_EQ(TextureCache::decodeQueued(5), 1);
    EXPECT_TRUE(t[2]->decodeFinished());
    EXPECT_EQ(TextureCache::decodeQueued(5), 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const std::vector<std::uint8_t>& px = t[std::size_t(i)]->pixels();
        ASSERT_EQ(px.size(), std::size_t((20 + i) * 10 * 4));
        EXPECT_EQ(px[0], i);
        EXPECT_EQ(px.back(), 100 + i);
    }
    // Let go and asked for again, it waits in the queue again.
    t[0]->releasePixels();
    t[0]->decodeAhead();
    EXPECT_TRUE(t[0]->isDecoding());
    EXPECT_EQ(TextureCache::decodeQueued(5), 1);
    EXPECT_EQ(t[0]->pixels()[0], 0);
}

// Pictures not kept lose their pixels; the same texture decodes them again when asked for, and
// pictures made in memory, which no file can give back, keep theirs.
TEST_F(TextureCacheTest, ReleasingUnusedPicturesKeepsWhatIsInUse) {
    writePng("kept.png", 8, 8);
    writePng("dropped.png", 6, 4, {9, 8, 7, 255}, {1, 2, 3, 255});
    TextureCache& cache = TextureCache::instance();
    gb::Texture* kept = cache.get("kept.png");
    gb::Texture* dropped = cache.get("dropped.png");
    gb::Texture* made = cache.addGenerated("dot", 2, 2, std::vector<std::uint8_t>(16, 255));
    const std::vector<std::uint8_t> before = dropped->pixels();

    cache.releaseUnused({kept});
    EXPECT_EQ(kept->pixels().size(), 8u * 8u * 4u);
    EXPECT_TRUE(dropped->pixels().empty());
    EXPECT_EQ(made->pixels().size(), 16u);

    EXPECT_EQ(cache.get("dropped.png"), dropped);
    EXPECT_EQ(dropped->pixels(), before);
    EXPECT_TRUE(missingEvents().empty());
}

// The 2x set is taken above 1.5 pixels a point along either side of the drawable, where the
// 1x pictures would show blurred; at or below it the 1x set.
TEST(TextureScaleTest, TwoTexelsAPointAboveOnePointFivePixelsAPoint) {
    struct Case {
        gb::Size pixels;
        int scale;
    };
    const Case cases[] = {{{960, 640}, 1},   {{480, 320}, 1},  {{1440, 960}, 1}, {{1441, 961}, 2},
                          {{1920, 1280}, 2}, {{1920, 640}, 2}, {{0, 0}, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(TextureCache::scaleFor(c.pixels, {960, 640}), c.scale)
            << c.pixels.width << " x " << c.pixels.height;
}

// At scale 2 a picture comes from the 2x set where that holds one of exactly twice its size,
// and keeps its size in points; where the 2x set has none, or one of another size, the 1x
// picture is used as it is.
TEST_F(TextureCacheTest, TheHighDensitySetIsUsedWhereItHoldsThePicture) {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    writePng("a b/pic.png", 6, 4, red);
    writePng("@2x/a b/pic.png", 12, 8, green);
    writePng("only1x.png", 5, 5, red);
    writePng("odd.png", 5, 3, red);
    writePng("@2x/odd.png", 11, 6, green);
    TextureCache& cache = TextureCache::instance();
    cache.setScale(2);

    gb::Texture* pic = cache.get("a b/pic.png");
    EXPECT_EQ(pic->scale(), 2);
    EXPECT_EQ(pic->contentSize(), gb::Size(6, 4));
    EXPECT_EQ(pic->texelWidth(), 12);
    ASSERT_EQ(pic->pixels().size(), std::size_t(12 * 8 * 4));
    EXPECT_EQ(pic->pixels()[1], 255) << "the 2x picture's own top row";
    auto sprite = gb::Sprite::create("a b/pic.png");
    EXPECT_EQ(sprite->getContentSize(), gb::Size(6, 4));
    EXPECT_EQ(sprite->getTextureRect().size, gb::Size(6, 4)) << "texture rectangles stay in points";

    for (const char* path : {"only1x.png", "odd.png"}) {
        gb::Texture* t = cache.get(path);
        EXPECT_EQ(t->scale(), 1) << path;
        EXPECT_EQ(t->pixels().size(), std::size_t(t->width() * t->height() * 4)) << path;
        EXPECT_EQ(t->pixels()[0], 255) << path << ": the 1x picture";
        EXPECT_FALSE(t->isPlaceholder()) << path;
    }
    EXPECT_TRUE(eventsOf("broken-asset").empty());
    EXPECT_TRUE(missingEvents().empty());
}

// When the window crosses the threshold the pictures already loaded change sets: their size
// in points stays, those in use start decoding from the other file at once, the others when
// next used.
TEST_F(TextureCacheTest, PicturesChangeSetsWhenTheScaleChanges) {
    writePng("used.png", 4, 2, {255, 0, 0, 255});
    writePng("@2x/used.png", 8, 4, {0, 0, 255, 128});
    writePng("idle.png", 3, 3, {255, 0, 0, 255});
    writePng("@2x/idle.png", 6, 6, {0, 0, 255, 255});
    TextureCache& cache = TextureCache::instance();
    gb::Texture* used = cache.get("used.png");
    gb::Texture* idle = cache.get("idle.png");
    EXPECT_TRUE(used->isOpaque());
    EXPECT_EQ(idle->pixels()[0], 255);

    cache.setScale(2, {used});
    EXPECT_TRUE(used->isDecoding()) << "in use: decoded ahead";
    EXPECT_FALSE(idle->isDecoding());
    EXPECT_EQ(used->contentSize(), gb::Size(4, 2));
    ASSERT_EQ(used->pixels().size(), std::size_t(8 * 4 * 4));
    EXPECT_EQ(used->pixels()[2], 255);
    EXPECT_FALSE(used->isOpaque()) << "the opacity is the 2x picture's own";
    EXPECT_EQ(idle->scale(), 2);
    EXPECT_EQ(idle->ensurePixels().size(), std::size_t(6 * 6 * 4));
    EXPECT_EQ(idle->pixels()[2], 255);

    cache.setScale(1);
    EXPECT_EQ(used->scale(), 1);
    EXPECT_EQ(used->ensurePixels().size(), std::size_t(4 * 2 * 4));
    EXPECT_EQ(used->pixels()[0], 255);
    EXPECT_TRUE(used->isOpaque());
    EXPECT_EQ(cache.get("used.png"), used) << "the same texture throughout";
}

}  // namespace
