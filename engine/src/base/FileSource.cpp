#include "engine/base/FileSource.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/render/Texture.h"

namespace gb {

FolderSource::FolderSource(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string FolderSource::fullPath(const std::string& relative) const {
    if (relative.empty() || relative.front() == '/') return relative;
    return root_ + "/" + relative;
}

SDL_RWops* FolderSource::open(const std::string& fullName) const {
    // A folder opens as a file here and then fails to read; it is no asset.
    std::error_code ec;
    if (std::filesystem::is_directory(fullName, ec)) {
        SDL_SetError("%s is a folder", fullName.c_str());
        return nullptr;
    }
    return SDL_RWFromFile(fullName.c_str(), "rb");
}

bool FolderSource::exists(const std::string& fullName) const {
    std::error_code ec;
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
    std::shared_ptr<const FileSource> shared = std::move(source);
    if (!shared) shared = std::make_shared<FolderSource>(root());
    std::lock_guard<std::mutex> lock(sourceMutex);
    installed().swap(shared);
}

std::string Assets::fullPath(const std::string& relative) { return current()->fullPath(relative); }

SDL_RWops* Assets::open(const std::string& fullName) { return current()->open(fullName); }

bool Assets::existsAt(const std::string& fullName) { return current()->exists(fullName); }

bool Assets::exists(const std::string& relative) {
    const std::shared_ptr<const FileSource> source = current();
    return source->exists(source->fullPath(relative));
}

}  // namespace gb
