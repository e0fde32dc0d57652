#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace gb {

// An asset file open for reading; closed when destroyed. One file is used by one thread at a
// time, though not always the one that opened it.
class File {
public:
    enum class From { Start, Here, End };
    virtual ~File() = default;
    // Up to `bytes` bytes into `to`: fewer only at the end of the file or when reading fails.
    virtual std::size_t read(void* to, std::size_t bytes) = 0;
    // The new place from the start, or -1 when the seek fails (the place is then unchanged).
    virtual std::int64_t seek(std::int64_t offset, From from) = 0;
    // Bytes in the file, or -1 when that cannot be told.
    virtual std::int64_t size() = 0;
    std::int64_t tell() { return seek(0, From::Here); }
};

// Where the asset files are read from: a folder on the desktop and in the browser, the package
// itself on a phone. Pictures are opened on the main thread and read on the decoding workers,
// music is read on the sound thread, so a source and the files it opens may be used from any
// thread.
class FileSource {
public:
    virtual ~FileSource() = default;
    // The name open takes for an asset path; messages show it.
    virtual std::string fullPath(const std::string& relative) const = 0;
    // The file opened for reading, or null when there is no such file; `why` then says why,
    // naming the file.
    virtual std::unique_ptr<File> open(const std::string& fullName, std::string& why) const = 0;
    virtual bool exists(const std::string& fullName) const = 0;
};

// Plain files under a folder. Absolute names are plain files wherever they are.
class FolderSource final : public FileSource {
public:
    explicit FolderSource(std::string root);
    const std::string& root() const { return root_; }
    std::string fullPath(const std::string& relative) const override;
    std::unique_ptr<File> open(const std::string& fullName, std::string& why) const override;
    bool exists(const std::string& fullName) const override;

private:
    std::string root_;
};

// A plain file read with the C library, or null (with why) when it cannot be opened.
[[nodiscard]] std::unique_ptr<File> openPlainFile(const std::string& name, std::string& why);

}  // namespace gb
