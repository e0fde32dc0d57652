#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"

namespace gb {

// A decoded picture. Pixels are straight-alpha RGBA, rows from the top. The renderer uploads
// them on first use; size is known without a GPU.
class Texture {
public:
    Texture(std::string path, int width, int height, std::vector<std::uint8_t> pixels, bool placeholder);

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // One pixel per design point.
    Size contentSize() const { return {float(width_), float(height_)}; }
    bool isPlaceholder() const { return placeholder_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Renderer-owned GPU handle (0 until uploaded).
    unsigned gpuHandle = 0;

private:
    std::string path_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    bool placeholder_;
};

// Loads every asset path once. A picture that cannot be loaded is reported once and replaced
// by a small, clearly visible placeholder.
class TextureCache {
public:
    static TextureCache& instance();

    Texture* get(const std::string& path);
    // Already loaded (or already failed), without loading.
    Texture* find(const std::string& path) const;
    void clear();
    std::size_t size() const { return textures_.size(); }

    static constexpr int kPlaceholderSize = 32;

private:
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
};

// Where relative asset paths are looked up.
class Assets {
public:
    static void setRoot(std::string dir);
    static const std::string& root();
    static std::string fullPath(const std::string& relative);
    static bool exists(const std::string& relative);
    // Reports a missing asset once per path: trace event and a log line with the full path.
    static void reportMissing(const std::string& relative);
    static void resetReported();
};

}  // namespace gb
