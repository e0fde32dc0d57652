/*
 * Finds and opens asset files through one installed source, at first a folder named assets. The
 * static Assets calls take a shared reference to that source under a lock and do the file work
 * after letting the lock go, so slow reads do not block one another there. Another source can be
 * installed at any time. An opened plain file owns its own handle and does not need the source
 * that opened it.
 */
#include "engine/base/FileSource.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/render/Texture.h"

namespace gb {

// Trailing slashes go because fullPath adds its own: "assets//" becomes "assets". A root of "/"
// alone is kept.
FolderSource::FolderSource(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

// With the root "assets", "img/a.png" becomes "assets/img/a.png". Empty and absolute names come
// back unchanged, so resolving an absolute path twice does no harm.
std::string FolderSource::fullPath(const std::string& relative) const {
    if (relative.empty() || relative.front() == '/') return relative;
    return root_ + "/" + relative;
}

namespace {

// Owns the handle, which must not be null since the destructor closes it. Copying is off because
// two copies would close it twice.
class PlainFile final : public File {
public:
    explicit PlainFile(std::FILE* f) : f_(f) {}
    ~PlainFile() override { std::fclose(f_); }
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;

    std::size_t read(void* to, std::size_t bytes) override {
        return bytes == 0 ? 0 : std::fread(to, 1, bytes, f_);
    }

    std::int64_t seek(std::int64_t offset, From from) override {
        const int whence = from == From::Start ? SEEK_SET : from == From::Here ? SEEK_CUR : SEEK_END;
        if (fseeko(f_, off_t(offset), whence) != 0) return -1;
        // fseeko gives only success or failure, so the new position has to be asked for.
        return std::int64_t(ftello(f_));
    }

    // Measures by going to the end and then back, so a reader in the middle of the file keeps its
    // place. Gives -1 when a step fails.
    std::int64_t size() override {
        const off_t here = ftello(f_);
        if (here < 0 || fseeko(f_, 0, SEEK_END) != 0) return -1;
        const off_t end = ftello(f_);
        return fseeko(f_, here, SEEK_SET) == 0 ? std::int64_t(end) : -1;
    }

private:
    std::FILE* f_;
};

}  // namespace

// On failure the result is null and why holds the reason; on success why is left alone.
std::unique_ptr<File> openPlainFile(const std::string& name, std::string& why) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) {
        why = "Couldn't open " + name;
        return nullptr;
    }
    return std::make_unique<PlainFile>(f);
}

std::unique_ptr<File> FolderSource::open(const std::string& fullName, std::string& why) const {
    // A folder opens as a file here and then fails to read; it is no asset.
    std::error_code ec;
    // With an error code the check does not throw. A name that cannot be examined counts as no
    // folder, and fopen then gives the reason.
    if (std::filesystem::is_directory(fullName, ec)) {
        why = fullName + " is a folder";
        return nullptr;
    }
    return openPlainFile(fullName, why);
}

bool FolderSource::exists(const std::string& fullName) const {
    std::error_code ec;
    // Folders, missing names and failed lookups all give false.
    return std::filesystem::is_regular_file(fullName, ec);
}

namespace {

std::mutex sourceMutex;

// Left to the end of the process: a source may hold on to the platform (a VM reference) that
// is gone by the time static objects are destroyed.
std::shared_ptr<const FileSource>& installed() {
    static auto* source = new std::shared_ptr<const FileSource>(std::make_shared<FolderSource>("assets"));
    return *source;
}

// Kept while in use, so that a source replaced meanwhile lives until then.
std::shared_ptr<const FileSource> current() {
    std::lock_guard<std::mutex> lock(sourceMutex);
    return installed();
}

}  // namespace

void Assets::setSource(std::unique_ptr<FileSource> source) {
    // Null goes back to a plain folder source. It is built before the lock is taken, to keep the
    // locked part short.
    std::shared_ptr<const FileSource> shared = std::move(source);
    if (!shared) shared = std::make_shared<FolderSource>(root());
    std::lock_guard<std::mutex> lock(sourceMutex);
    // The old source is now in shared, which is declared before the lock and so destroyed after
    // it: a source's destructor does not run with the mutex held.
    installed().swap(shared);
}

std::string Assets::fullPath(const std::string& relative) { return current()->fullPath(relative); }

std::unique_ptr<File> Assets::open(const std::string& fullName, std::string* why) {
    std::string ignored;
    // The temporary reference lasts to the end of this statement, so the source outlives the call.
    return current()->open(fullName, why ? *why : ignored);
}

bool Assets::existsAt(const std::string& fullName) { return current()->exists(fullName); }

bool Assets::exists(const std::string& relative) {
    // One reference serves both steps; two calls to current() could resolve the path with one
    // source and look it up in another.
    const std::shared_ptr<const FileSource> source = current();
    return source->exists(source->fullPath(relative));
}

}  // namespace gb
