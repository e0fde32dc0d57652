#pragma once

#include <string>

struct SDL_RWops;

namespace gb {

// Where the asset files are read from: a folder on the desktop, the package itself on a phone.
// Pictures are opened on the main thread and read on the decoding workers, music is read on
// the sound thread, so a source and the files it opens may be used from any thread.
class FileSource {
public:
    virtual ~FileSource() = default;
    // The name open takes for an asset path; messages show it.
    virtual std::string fullPath(const std::string& relative) const = 0;
    // The file opened for reading (closed with SDL_RWclose), or null when there is no such
    // file; SDL's error then says why.
    virtual SDL_RWops* open(const std::string& fullName) const = 0;
    virtual bool exists(const std::string& fullName) const = 0;
};

// Plain files under a folder. Absolute names are plain files wherever they are.
class FolderSource final : public FileSource {
public:
    explicit FolderSource(std::string root);
    const std::string& root() const { return root_; }
    std::string fullPath(const std::string& relative) const override;
    SDL_RWops* open(const std::string& fullName) const override;
    bool exists(const std::string& fullName) const override;

private:
    std::string root_;
};

}  // namespace gb
