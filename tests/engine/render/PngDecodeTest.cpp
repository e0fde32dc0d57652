// The PNG decoder built into the engine for the browser, held to the system decoder the
// desktop uses: a picture must look the same in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/src/render/PngDecode.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so no byte is translated. A file that cannot be opened gives an empty
// vector rather than an error, so callers have to notice that themselves.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngDecodeTest, BuiltInDecoderGivesTheSystemsPixelsForEveryGeneratedPicture) {
    std::vector<fs::path> pictures;
    for (const auto& e : fs::recursive_directory_iterator(GEARBAY_ASSET_DIR))
        if (e.is_regular_file() && e.path().extension() == ".png") pictures.push_back(e.path());
    // Directory iteration has no specified order; sorting makes the first failing picture the same
    // on each run.
    std::sort(pictures.begin(), pictures.end());
    const auto highDensity = std::count_if(pictures.begin(), pictures.end(), [](const fs::path& p) {
        return p.string().find("/@2x/") != std::string::npos;
    });
    ASSERT_GT(highDensity, 0) << "both sets are compared";
    // At least one picture must lie outside the @2x folders: 10 found with all 10 under @2x would
    // fail here.
    ASSERT_GT(pictures.size(), std::size_t(highDensity));

    for (const fs::path& p : pictures) {
        SCOPED_TRACE(p.string());
        const std::vector<std::uint8_t> bytes = fileBytes(p);
        int sw = 0, sh = 0, bw = 0, bh = 0;
        std::vector<std::uint8_t> system, builtIn;
        std::string why;
        // The ASSERT forms end the whole test at the first picture that fails, and the trace above
        // names it.
        ASSERT_TRUE(gb::decodeImage(bytes, sw, sh, system, &why)) << why;
        ASSERT_TRUE(gb::decodePngBuiltIn(bytes.data(), bytes.size(), bw, bh, builtIn, why)) << why;
        ASSERT_EQ(bw, sw);
        ASSERT_EQ(bh, sh);
        // Must come before the mismatch below, which takes no end for the second range and would
        // read past a shorter system buffer.
        ASSERT_EQ(builtIn.size(), system.size());
        const auto [at, _] = std::mismatch(builtIn.begin(), builtIn.end(), system.begin());
        ASSERT_TRUE(at == builtIn.end()) << "first differs at byte " << (at - builtIn.begin());
    }
}

// The bit depth's byte: after the signature, the header chunk's length and type, the width and
// the height.
constexpr std::size_t kBitDepthAt = 8 + 8 + 8;

TEST(PngDecodeTest, BothDecodersRefuseBrokenAndTruncatedFiles) {
    const std::vector<std::uint8_t> whole = fileBytes(fs::path(GEARBAY_ASSET_DIR) / "back-btn.png");
    // Also catches a missing file, which reads as empty, and keeps the fixed offsets used below
    // inside the buffer.
    ASSERT_GT(whole.size(), 200u);
    // Where the first picture data chunk's stream starts.
    const auto idat = std::search(whole.begin(), whole.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, whole.end());
    // The search stops at the first letter of the chunk type, so skipping its 4 letters lands on
    // the chunk's first data byte.
    const std::size_t stream = std::size_t(idat - whole.begin()) + 4;

    // n must not exceed the size of whole.
    const auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(whole.begin(), whole.begin() + long(n));
    };
    const auto changed = [&](std::size_t at, std::uint8_t to) {
        std::vector<std::uint8_t> b = whole;
        b[at] = to;
        return b;
    };
    // Stepping back 8 from the stream drops the chunk's type and length too: with the stream at
    // 41, the cut keeps 33 bytes, the signature plus a 25-byte header chunk. The changed cases
    // leave the chunk checksums as they were, so a decoder may refuse either the value or the
    // checksum.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"truncated in its picture data", cut(whole.size() / 2)},
        {"truncated after its header", cut(stream - 8)},
        {"the signature alone", cut(8)},
        {"a bit depth PNG has not", changed(kBitDepthAt, 7)},
        {"a broken compressed stream", changed(stream, 0xff)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
        std::string why;
        EXPECT_FALSE(gb::decodeImage(c.bytes, w, h, px, &why));
        EXPECT_NE(why.find("is broken: "), std::string::npos) << why;
        // Without this, the system decoder's message would still be there and the last check would
        // pass even if the built-in decoder gave no reason.
        why.clear();
        EXPECT_FALSE(gb::decodePngBuiltIn(c.bytes.data(), c.bytes.size(), w, h, px, why));
        EXPECT_FALSE(why.empty()) << "the built-in decoder says why";
    }
}

}  // namespace
