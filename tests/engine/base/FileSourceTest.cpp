// The asset folder's files: what every reader of pictures, particles and sounds moves through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/FileSource.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using gb::File;

// Exercises gb::FolderSource and the File objects it hands out against real files on disk. Each
// test starts from a fresh root_ made in SetUp, fills it through write, and builds a source on
// that root. Relative names become full ones through fullPath before open, which returns a File,
// or null with the reason in why. TearDown deletes the directory again.
class FolderSourceTest : public ::testing::Test {
protected:
    void SetUp() override { root_ = gbtest::freshTestDir("folder-source"); }
    void TearDown() override {
        // With an error_code the removal reports failure through ec instead of throwing, so a
        // failed cleanup does not fail the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void write(const std::string& rel, const std::string& bytes) {
        fs::create_directories((root_ / rel).parent_path());
        // Binary mode prevents newline translation, so the size on disk equals bytes.size().
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    fs::path root_;
};

TEST_F(FolderSourceTest, ReadsSeeksAndSizes) {
    std::string bytes(1000, '\0');
    // As 7 is odd, the pattern repeats only every 256 bytes, so a read starting slightly off gives
    // different data. Byte 37 is 37 * 7 + 3 = 262, which wraps to 6.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 3);
    write("data/blob.bin", bytes);
    // Extra slashes at the end of the root must not keep the joined name from opening.
    const gb::FolderSource source(root_.string() + "//");
    std::string why;
    std::unique_ptr<File> file = source.open(source.fullPath("data/blob.bin"), why);
    ASSERT_NE(file, nullptr) << why;
    EXPECT_EQ(file->size(), 1000);

    char got[64] = {};
    EXPECT_EQ(file->read(got, 30), 30u);
    EXPECT_EQ(std::string(got, 30), bytes.substr(0, 30));
    EXPECT_EQ(file->size(), 1000) << "telling the size keeps the place";
    EXPECT_EQ(file->tell(), 30);
    // Counted from the current place: 30 bytes are read, so 7 more lands on 37.
    EXPECT_EQ(file->seek(7, File::From::Here), 37);
    EXPECT_EQ(file->read(got, 5), 5u);
    EXPECT_EQ(std::string(got, 5), bytes.substr(37, 5));
    EXPECT_EQ(file->seek(-10, File::From::End), 990);
    EXPECT_EQ(file->read(got, 20), 10u) << "the last ten of the twenty asked for";
    EXPECT_EQ(std::string(got, 10), bytes.substr(990, 10));
    EXPECT_EQ(file->read(got, 1), 0u) << "read past the end";
    EXPECT_EQ(file->seek(500, File::From::Start), 500);
    EXPECT_LT(file->seek(-1, File::From::Start), 0);
    EXPECT_EQ(file->tell(), 500) << "a failed seek leaves the place";
    EXPECT_EQ(file->read(got, 0), 0u);
}

TEST_F(FolderSourceTest, OnlyFilesOpenAndARefusalNamesTheFile) {
    write("pics/one.png", "x");
    write("empty.txt", "");
    const gb::FolderSource source(root_.string());
    EXPECT_EQ(source.fullPath("pics/one.png"), (root_ / "pics/one.png").string());
    EXPECT_EQ(source.fullPath("/elsewhere/a.png"), "/elsewhere/a.png") << "absolute names are plain files";

    const struct {
        std::string name;
        const char* refusal;  // null when it opens
    } cases[] = {
        {source.fullPath("pics/one.png"), nullptr},
        {source.fullPath("empty.txt"), nullptr},
        {source.fullPath("pics/two.png"), "Couldn't open "},
        {source.fullPath("pics"), " is a folder"},
        {"", "Couldn't open "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        std::unique_ptr<File> file = source.open(c.name, why);
        EXPECT_EQ(file != nullptr, c.refusal == nullptr);
        // exists must agree with open, so a folder counts as absent and an empty file as present.
        EXPECT_EQ(source.exists(c.name), c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
            EXPECT_NE(why.find(c.name), std::string::npos) << why;
        }
    }
}

}  // namespace
