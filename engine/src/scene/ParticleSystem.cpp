/*
 * Emits, moves and draws short-lived textured quads, with settings read from a description file or
 * set in code. For a file, parseConfig and configFromDict turn key and value pairs into a
 * ParticleConfig, applyConfig stores a sanitized copy, and useTexture then picks the picture from
 * that stored copy, so it has to run second. Each update moves the living particles first and then
 * emits new ones. A particle gets its random values and its rates of change at birth, so advance
 * needs only simple sums. Positions are kept in scene coordinates, and draw converts them to the
 * renderer's space.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>
#include <unordered_set>

#include "engine/base/FileSource.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleFile.h"

namespace gb {

namespace {

namespace fs = std::filesystem;

// Description files are small; a bigger one is not one.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
// Pictures of one particle; anything bigger in inline data is refused before decoding.
constexpr std::uint32_t kMaxImageSide = 4096;
// A particle whose time left is below this has lived its life (float dust of the steps).
constexpr float kLifeEpsilon = 1e-4f;
// Slack for sums of frame steps. Many additions of 1/60 can land just below the exact total, and
// without it an emission or the end of the duration would come one step late.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// addGenerated takes this bare name, while a lookup in the cache needs kGeneratedPrefix in front
// of it.
const std::string kDotName = "particle-dot";

// --- description file ---

using RealRef = float& (*)(ParticleConfig&);
// Ties a key of the file to the float it sets. The accessor is a plain function pointer, so it can
// also reach nested members such as gravity.x, which a pointer to member cannot.
struct RealKey {
    std::string_view key;
    RealRef ref;
};

#define GB_REAL(name, member)                                      \
    RealKey {                                                      \
        name, [](ParticleConfig& c) -> float& { return c.member; } \
    }
// Searched from the front with exact, case-sensitive comparison. Two keys may lead to the same
// member; if a file holds both, the one that comes later in the file wins.
const RealKey kRealKeys[] = {
    GB_REAL("duration", duration),
    GB_REAL("particleLifespan", life),
    GB_REAL("particleLifespanVariance", lifeVar),
    GB_REAL("angle", angle),
    GB_REAL("angleVariance", angleVar),
    GB_REAL("speed", speed),
    GB_REAL("speedVariance", speedVar),
    GB_REAL("gravityx", gravity.x),
    GB_REAL("gravityy", gravity.y),
    GB_REAL("radialAcceleration", radialAccel),
    GB_REAL("radialAccelVariance", radialAccelVar),
    GB_REAL("tangentialAcceleration", tangentialAccel),
    GB_REAL("tangentialAccelVariance", tangentialAccelVar),
    GB_REAL("maxRadius", startRadius),
    GB_REAL("maxRadiusVariance", startRadiusVar),
    GB_REAL("minRadius", endRadius),
    GB_REAL("minRadiusVariance", endRadiusVar),
    GB_REAL("rotatePerSecond", rotatePerSecond),
    GB_REAL("rotatePerSecondVariance", rotatePerSecondVar),
    GB_REAL("sourcePositionVariancex", posVar.x),
    GB_REAL("sourcePositionVariancey", posVar.y),
    GB_REAL("startParticleSize", startSize),
    GB_REAL("startParticleSizeVariance", startSizeVar),
    GB_REAL("finishParticleSize", endSize),
    GB_REAL("finishParticleSizeVariance", endSizeVar),
    GB_REAL("rotationStart", startSpin),
    GB_REAL("rotationStartVariance", startSpinVar),
    GB_REAL("rotationEnd", endSpin),
    GB_REAL("rotationEndVariance", endSpinVar),
    GB_REAL("startColorRed", startColor.r),
    GB_REAL("startColorGreen", startColor.g),
    GB_REAL("startColorBlue", startColor.b),
    GB_REAL("startColorAlpha", startColor.a),
    GB_REAL("finishColorRed", endColor.r),
    GB_REAL("finishColorGreen", endColor.g),
    GB_REAL("finishColorBlue", endColor.b),
    GB_REAL("finishColorAlpha", endColor.a),
    // Files spell the colour variances both ways.
    GB_REAL("startColorVarianceRed", startColorVar.r),
    GB_REAL("startColorVarianceGreen", startColorVar.g),
    GB_REAL("startColorVarianceBlue", startColorVar.b),
    GB_REAL("startColorVarianceAlpha", startColorVar.a),
    GB_REAL("startColorRedVariance", startColorVar.r),
    GB_REAL("startColorGreenVariance", startColorVar.g),
    GB_REAL("startColorBlueVariance", startColorVar.b),
    GB_REAL("startColorAlphaVariance", startColorVar.a),
    GB_REAL("finishColorVarianceRed", endColorVar.r),
    GB_REAL("finishColorVarianceGreen", endColorVar.g),
    GB_REAL("finishColorVarianceBlue", endColorVar.b),
    GB_REAL("finishColorVarianceAlpha", endColorVar.a),
    GB_REAL("finishColorRedVariance", endColorVar.r),
    GB_REAL("finishColorGreenVariance", endColorVar.g),
    GB_REAL("finishColorBlueVariance", endColorVar.b),
    GB_REAL("finishColorAlphaVariance", endColorVar.a),
};
#undef GB_REAL

// The text of a <real>, <integer> or <string>; false for any other kind of value.
bool scalarText(const particlefile::DictItem& v, std::string_view& out) {
    // Works on the tag alone: the text is not checked here, so a <string> holding digits is
    // accepted where a number is wanted.
    if (v.name != "real" && v.name != "integer" && v.name != "string") return false;
    out = v.text;
    return true;
}

// Fixed to these four characters, so the result does not depend on the locale, and negative char
// values are fine.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Succeeds only if the whole trimmed text is one number: "12px" fails because the conversion stops
// before the end.
bool parseNumber(std::string_view text, double& out) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // One leading plus is dropped before the conversion, so "+5" reads as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = fromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Out-of-range doubles would not convert to float; NaN and infinities become NaN, which
// sanitize replaces by the default.
float toFloat(double v) {
    if (!std::isfinite(v)) return std::numeric_limits<float>::quiet_NaN();
    // The bound lies well inside float's range of about 3.4e38, so the narrowing is well defined.
    return float(std::clamp(v, -1e30, 1e30));
}

// Clamps before rounding, so neither lround nor the cast to int can overflow. The bounds go one
// past the valid range on each side: -50 becomes -1 and 1e12 becomes the cap plus one, which
// leaves the final decision to sanitize.
int toCount(double v, int fallback) {
    if (std::isnan(v)) return fallback;
    return int(std::lround(std::clamp(v, -1.0, double(ParticleConfig::kMaxParticlesCap) + 1.0)));
}

// Files hold GL's numbers for blend factors. Nothing sets a blend colour, so the constant
// factors read as what GL's initial one, (0, 0, 0, 0), makes of them: zero or one.
struct FileBlendFactor {
    long number;
    BlendFactor factor;
};
constexpr FileBlendFactor kFileBlendFactors[] = {
    {0, BlendFactor::Zero},
    {1, BlendFactor::One},
    {0x0300, BlendFactor::SrcColor},
    {0x0301, BlendFactor::OneMinusSrcColor},
    {0x0302, BlendFactor::SrcAlpha},
    {0x0303, BlendFactor::OneMinusSrcAlpha},
    {0x0304, BlendFactor::DstAlpha},
    {0x0305, BlendFactor::OneMinusDstAlpha},
    {0x0306, BlendFactor::DstColor},
    {0x0307, BlendFactor::OneMinusDstColor},
    {0x0308, BlendFactor::SrcAlphaSaturate},
    {0x8001, BlendFactor::Zero},  // constant colour
    {0x8002, BlendFactor::One},   // one minus constant colour
    {0x8003, BlendFactor::Zero},  // constant alpha
    {0x8004, BlendFactor::One},   // one minus constant alpha
};

std::optional<BlendFactor> toBlendFactor(double v) {
    // Written as a negated range test so that NaN fails it too; configFromDict uses NaN for a
    // factor the file leaves out.
    if (!(v >= 0.0 && v <= 65535.0)) return std::nullopt;
    // Numbers arrive as doubles, so the nearest integer is compared: 770 is 0x0302 and gives
    // SrcAlpha. An unlisted number gives nullopt, and the caller keeps its default.
    const long number = std::lround(v);
    for (const FileBlendFactor& f : kFileBlendFactors)
        if (f.number == number) return f.factor;
    return std::nullopt;
}

// Reads a whole asset into out. On failure why holds the reason, and out may already have been
// resized, so its content counts only when the result is true.
bool readAsset(const std::string& path, std::string& out, std::string& why) {
    std::unique_ptr<File> file = path.empty() ? nullptr : Assets::open(Assets::fullPath(path));
    if (!file) {
        why = "no such file";
        return false;
    }
    const std::int64_t size = file->size();
    // The size is checked before out is resized, so a huge file costs no memory.
    if (size < 0 || std::uintmax_t(size) > kMaxFileBytes) {
        why = size < 0 ? "cannot tell its size" : "too big";
        return false;
    }
    out.resize(std::size_t(size));
    // An empty file counts as read without asking for any bytes; a short read is a failure.
    const bool read = size == 0 || file->read(out.data(), out.size()) == out.size();
    if (!read) {
        why = "cannot be read";
        return false;
    }
    return true;
}

// --- pictures ---

bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    // Built once, on the first call. Characters outside the alphabet stay at -1, and the index
    // goes through unsigned char because plain char may be negative.
    static const std::array<std::int8_t, 256> table = [] {
        std::array<std::int8_t, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = std::int8_t(i);
        return t;
    }();
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int nbits = 0;
    std::size_t digits = 0;
    bool padding = false;
    for (const char ch : text) {
        if (isSpace(ch)) continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        const std::int8_t v = table[static_cast<unsigned char>(ch)];
        // After the first '=' only more '=' or white space may follow. The number of '=' signs is
        // not checked, so text without padding decodes as well.
        if (v < 0 || padding) return false;
        // Six bits enter at the bottom and a byte leaves as soon as eight are waiting; older bits
        // shift out of the top unnoticed. "TWFu" gives 19, 22, 5 and 46: after two digits bits is
        // 1238, and 1238 >> 4 is 77, the first of the bytes 77, 97, 110.
        bits = (bits << 6) | std::uint32_t(v);
        nbits += 6;
        ++digits;
        if (nbits >= 8) {
            nbits -= 8;
            out.push_back(std::uint8_t((bits >> nbits) & 0xffu));
        }
    }
    // One digit alone in the last group carries less than a byte.
    return digits % 4 != 1;
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(const std::vector<std::uint8_t>& bytes) {
    // The length is tested first, so the comparison does not run past the end of short data.
    return bytes.size() >= sizeof kPngSignature &&
           std::equal(kPngSignature, kPngSignature + 8, bytes.begin());
}

// The size in the header, checked before the decoder allocates for it.
bool pngSizeAcceptable(const std::vector<std::uint8_t>& png) {
    // Signature, chunk length and chunk type take 16 bytes; width and height follow as four bytes
    // each, so 24 bytes are the least that can be judged.
    if (png.size() < 24) return false;
    auto be32 = [&](std::size_t at) {
        // PNG stores the most significant byte first: 00 00 02 00 is 512. Each byte is widened
        // before the shift, since shifting a promoted int by 24 could reach the sign bit.
        return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
               std::uint32_t(png[at + 2]) << 8 | std::uint32_t(png[at + 3]);
    };
    const std::uint32_t w = be32(16);
    const std::uint32_t h = be32(20);
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

// Returns null when any step refuses the data, which lets useTexture go on to the soft dot.
Texture* textureFromPng(const std::string& name, const std::vector<std::uint8_t>& png) {
    if (!isPng(png) || !pngSizeAcceptable(png)) return nullptr;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!decodeImage(png, w, h, px)) return nullptr;
    return TextureCache::instance().addGenerated(name, w, h, std::move(px));
}

// White, opaque in the middle and fading smoothly to nothing at the rim.
Texture* softDot() {
    TextureCache& cache = TextureCache::instance();
    // The dot is drawn once; later systems find it in the cache and share it.
    if (Texture* t = cache.find(TextureCache::kGeneratedPrefix + kDotName)) return t;
    constexpr int kSide = 64;
    std::vector<std::uint8_t> px(std::size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Maps pixel centres to the range -1 to 1: column 0 gives -0.984 and column 63 gives
            // 0.984, so the dot is symmetric.
            const float dx = (float(x) + 0.5f) / (kSide * 0.5f) - 1.0f;
            const float dy = (float(y) + 0.5f) / (kSide * 0.5f) - 1.0f;
            // Falls from 1 in the centre to 0 at the rim, and the corners outside the circle are
            // held at 0. Squaring it below flattens the slope at the rim: at half the radius it is
            // 0.75, which gives an alpha of 143.
            const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            std::uint8_t* p = &px[(std::size_t(y) * kSide + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(std::lround(fall * fall * 255.0f));
        }
    return cache.addGenerated(kDotName, kSide, kSide, std::move(px));
}

// Relative to the description file's folder.
std::string besidePlist(const std::string& plistPath, const std::string& name) {
    const fs::path picture(name);
    if (picture.is_absolute()) return name;
    // Normalized with forward slashes, so different spellings of one path share a cache entry:
    // "fx/fire/a.plist" with "../dot.png" gives "fx/dot.png".
    return (fs::path(plistPath).parent_path() / picture).lexically_normal().generic_string();
}

// Uniform in [-1, 1).
float spread() { return float(Random::unit() * 2.0 - 1.0); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each channel gets its own random offset, so a variance changes the hue as well as the
// brightness. The braces make the draws happen in the order r, g, b, a.
Color4F varied(const Color4F& c, const Color4F& var) {
    return {clamp01(c.r + var.r * spread()), clamp01(c.g + var.g * spread()), clamp01(c.b + var.b * spread()),
            clamp01(c.a + var.a * spread())};
}

}  // namespace

// --- creation ---

ParticleSystem::ParticleSystem() { scheduleUpdate(); }

// Does not return null: a file that cannot be read or parsed gives an inert system, so callers can
// add it to the scene as usual. The path is stored before loading, so dumpExtra shows it in either
// case.
std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    std::unique_ptr<ParticleSystem> ps(new ParticleSystem());
    ps->file_ = plistPath;
    ps->fromFile_ = true;
    std::string text;
    std::string why;
    ParticleConfig c;
    // Parsing runs only after a successful read, so why holds the reason of the step that failed.
    if (!readAsset(plistPath, text, why) || !parseConfig(text, c, &why)) {
        // The reason once per file, like the report itself.
        static std::unordered_set<std::string> explained;
        // insert reports true only for a path not seen before, so the log line appears once, while
        // reportMissing below is called on each failure.
        if (explained.insert(plistPath).second) logLine("particle file " + plistPath + ": " + why);
        Assets::reportMissing(plistPath);
        ParticleConfig empty;
        // With no capacity and no rate, a later resetSystem schedules updates again but has
        // nothing to emit, and the zero duration ends it at its first update.
        empty.maxParticles = 0;
        empty.duration = 0.0f;
        empty.emissionRate = 0.0f;
        ps->applyConfig(empty);
        ps->active_ = false;
        // Undoes the scheduling done in the constructor.
        ps->unscheduleUpdate();
        return ps;
    }
    ps->applyConfig(c);
    ps->useTexture(plistPath);
    return ps;
}

// An endless smoke effect that needs no file. At 40 particles a second living about 1.2 seconds,
// some 48 are alive at once, so the rate sets the density and the limit of 200 leaves room for
// raising it.
std::unique_ptr<ParticleSystem> ParticleSystem::createSmoke() {
    std::unique_ptr<ParticleSystem> ps(new ParticleSystem());
    ParticleConfig c;
    c.maxParticles = 200;
    // A negative duration is never compared with the elapsed time, so emission runs until
    // stopSystem.
    c.duration = -1.0f;
    c.emissionRate = 40.0f;
    c.life = 1.2f;
    c.lifeVar = 0.1f;
    c.angle = 90.0f;
    c.angleVar = 15.0f;
    c.posVar = {4.0f, 4.0f};
    c.speed = 30.0f;
    c.speedVar = 10.0f;
    // A slight lift: smoke rises a little faster as it thins.
    c.gravity = {0.0f, 12.0f};
    c.startSize = 20.0f;
    c.startSizeVar = 6.0f;
    c.endSize = 56.0f;
    c.endSizeVar = 10.0f;
    // No colour variance: colours set by the game are the colours seen.
    c.startColor = {0.55f, 0.55f, 0.55f, 0.75f};
    c.endColor = {0.8f, 0.8f, 0.8f, 0.0f};
    ps->applyConfig(c);
    ps->texture_ = softDot();
    return ps;
}

// Writes out only on success; error may be null if the caller does not want the reason.
bool ParticleSystem::parseConfig(std::string_view xml, ParticleConfig& out, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    particlefile::Dict dict;
    std::string why;
    if (!particlefile::readDict(xml, dict, why)) return fail(std::move(why));
    return configFromDict(dict, out, error);
}

// The dictionary is a flat list in which keys and values alternate. Settings gather in a local
// copy, so a failure halfway leaves out unchanged. A repeated key overwrites the earlier value.
bool ParticleSystem::configFromDict(const particlefile::Dict& dict, ParticleConfig& out, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    ParticleConfig c;
    // These are held as doubles while reading, because a file may write them as <real>, and are
    // converted after the loop.
    double type = 0;
    double maxParticles = c.maxParticles;
    // Left out, a factor stays the default, like one that is not a factor.
    double blendSrc = std::numeric_limits<double>::quiet_NaN();
    double blendDst = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < dict.size(); ++i) {
        if (dict[i].name != "key") return fail("<" + dict[i].name + "> where a key belongs");
        const std::string& key = dict[i].text;
        // Steps from the key to its value; the loop's own increment then moves on to the next key.
        // A list ending in a key fails here, before the value is read.
        if (++i == dict.size()) return fail("no value for " + key);
        const particlefile::DictItem& v = dict[i];

        double* integer = key == "emitterType"            ? &type
                          : key == "maxParticles"         ? &maxParticles
                          : key == "blendFuncSource"      ? &blendSrc
                          : key == "blendFuncDestination" ? &blendDst
                                                          : nullptr;
        const auto real = std::find_if(std::begin(kRealKeys), std::end(kRealKeys),
                                       [&](const RealKey& r) { return r.key == key; });
        std::string_view text;
        if (key == "textureFileName" || key == "textureImageData") {
            // A known key with an unusable value rejects the whole file, while an unknown key is
            // skipped whatever its value is.
            if (!scalarText(v, text)) return fail(key + " is not a string");
            (key == "textureFileName" ? c.textureFileName : c.textureImageData) = std::string(text);
        } else if (integer || real != std::end(kRealKeys)) {
            double number = 0;
            if (!scalarText(v, text) || !parseNumber(text, number)) return fail(key + " is not a number");
            if (integer)
                *integer = number;
            else
                real->ref(c) = toFloat(number);
        }
        // Other keys are not ours.
    }
    // Only exactly 1 selects radius mode; any other number means gravity mode.
    const bool radius = type == 1.0;
    c.mode = radius ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
    c.maxParticles = toCount(maxParticles, ParticleConfig{}.maxParticles);
    c.blend = {toBlendFactor(blendSrc).value_or(c.blend.src), toBlendFactor(blendDst).value_or(c.blend.dst)};
    // Has to come before the rate is derived, which divides the corrected count by the corrected
    // life.
    c.sanitize();
    // The file's keys include no rate, so it is chosen to replace particles as fast as they die:
    // 100 particles living 2 seconds need 50 a second. The limit below matters for very short
    // lives.
    const double rate = c.life > 0.0f ? double(c.maxParticles) / double(c.life) : 0.0;
    c.emissionRate = float(std::min(rate, double(ParticleConfig::kMaxEmissionRate)));
    out = std::move(c);
    return true;
}

// The decoded bytes are either a PNG already or compressed data to inflate, and kMaxImageBytes
// bounds both. Inflated bytes are not checked for a PNG signature here; textureFromPng does that.
bool ParticleSystem::unpackImageData(std::string_view base64, std::vector<std::uint8_t>& png) {
    std::vector<std::uint8_t> raw;
    if (!decodeBase64(base64, raw) || raw.empty()) return false;
    if (isPng(raw)) {
        if (raw.size() > kMaxImageBytes) return false;
        png = std::move(raw);
        return true;
    }
    return particlefile::inflate(raw, kMaxImageBytes, png);
}

void ParticleSystem::applyConfig(const ParticleConfig& c) {
    config_ = c;
    config_.sanitize();
    // Reserves after sanitizing, since a negative count cast to size_t would ask for an enormous
    // block. With the room set aside, emitting up to the limit does not reallocate.
    particles_.reserve(std::size_t(config_.maxParticles));
}

// Tries the named picture, then the embedded data, then the soft dot. A missing named picture is
// reported only when the embedded data does not help either.
void ParticleSystem::useTexture(const std::string& plistPath) {
    TextureCache& cache = TextureCache::instance();
    std::string picture;
    if (!config_.textureFileName.empty()) {
        picture = besidePlist(plistPath, config_.textureFileName);
        Texture* t = cache.find(picture);
        // Loads only a picture that exists, and the test below treats a placeholder as no picture,
        // so the embedded data still gets its turn.
        if (!t && Assets::exists(picture)) t = cache.get(picture);
        if (t && !t->isPlaceholder()) {
            texture_ = t;
            texturePath_ = picture;
            return;
        }
    }
    if (!config_.textureImageData.empty()) {
        // Named after the description file, so systems made from the same file share one decoded
        // texture.
        const std::string name = "particles/" + plistPath;
        Texture* t = cache.find(TextureCache::kGeneratedPrefix + name);
        if (!t) {
            std::vector<std::uint8_t> png;
            if (unpackImageData(config_.textureImageData, png)) t = textureFromPng(name, png);
        }
        // The text is of no use once decoded, and can be large.
        std::string().swap(config_.textureImageData);
        if (t) {
            texture_ = t;
            return;
        }
    }
    if (!picture.empty()) Assets::reportMissing(picture);
    texture_ = softDot();
}

// --- running ---

void ParticleSystem::stopSystem() {
    // Only emission ends here. Particles already alive still need updates to finish their lives,
    // so the schedule is dropped at once only if isFinished already holds.
    active_ = false;
    if (isFinished()) unscheduleUpdate();
}

// Restarts from nothing, dropping living particles and any fraction of a particle still owed.
// Updates are scheduled again because a finished system has removed itself.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    particles_.clear();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    // Living particles move before new ones are born, so a newborn is first drawn at its starting
    // place with its full life ahead.
    if (dt > 0.0f) advance(dt);
    if (active_) {
        elapsed_ += double(dt);
        const int room = config_.maxParticles - int(particles_.size());
        // Carries the fraction of a particle from step to step: 40 a second at 60 steps a second
        // adds 0.667 each time, so the steps emit 0, 1, 1 and repeat. The upper bound keeps the
        // conversion to int in range after a very long step.
        emitCounter_ = std::min(emitCounter_ + double(config_.emissionRate) * double(dt),
                                double(ParticleConfig::kMaxParticlesCap) + 1.0);
        const int due = int(std::floor(emitCounter_ + kTimeEpsilon));
        // What does not fit is dropped, not saved up for a burst later.
        emitCounter_ = std::max(0.0, emitCounter_ - double(due));
        if (due > 0 && room > 0) emit(std::min(due, room), nodeToWorldTransform());
        // Tested after emitting, so the step that reaches the end still emits, and a duration of
        // zero gives one step's worth of particles.
        if (config_.duration >= 0.0f && elapsed_ + kTimeEpsilon >= double(config_.duration)) active_ = false;
    }
    if (isFinished()) unscheduleUpdate();
}

void ParticleSystem::emit(int count, const AffineTransform& world) {
    const ParticleConfig& c = config_;
    const Size size = getContentSize();
    const Vec2 anchor = getAnchorPoint();
    // The anchor is a fraction of the content size: (0.5, 0.5) of 100 by 50 is the local point
    // (50, 25). Taking it to scene coordinates now means that particles already born stay behind
    // when the node moves.
    const Vec2 point = world.apply({anchor.x * size.width, anchor.y * size.height});
    for (int i = 0; i < count; ++i) {
        Particle p{};
        // A large variance can make this zero or negative. All random numbers are drawn before
        // such a particle is skipped, so it uses up as many as a living one.
        const float life = c.life + c.lifeVar * spread();
        const Vec2 offset{c.posVar.x * spread(), c.posVar.y * spread()};
        const float angle = (c.angle + c.angleVar * spread()) * kDegToRad;
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        if (c.mode == ParticleConfig::Mode::Gravity) {
            // The origin leaves out the random offset, so radial and tangential acceleration work
            // around the emission point shared by the batch.
            p.origin = point;
            p.pos = point + offset;
            p.velocity = dir * (c.speed + c.speedVar * spread());
            p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
            p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
        } else {
            const float start = c.startRadius + c.startRadiusVar * spread();
            const float end = c.endRadius + c.endRadiusVar * spread();
            // Here the offset moves the centre itself, and the particle circles around its own
            // shifted point.
            p.origin = point + offset;
            p.angle = angle;
            p.radius = start;
            // Change per second: from 100 to 0 in 2 seconds is -50. The guard avoids dividing by a
            // life of zero.
            p.deltaRadius = life > 0.0f ? (end - start) / life : 0.0f;
            // Despite the name the stored value is in radians per second, because advance adds it
            // straight to an angle in radians.
            p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kDegToRad;
            p.pos = p.origin + dir * start;
        }
        const Color4F from = varied(c.startColor, c.startColorVar);
        const Color4F to = varied(c.endColor, c.endColorVar);
        const float startSize = std::max(0.0f, c.startSize + c.startSizeVar * spread());
        // A negative end size means that the size does not change: it takes the start size already
        // varied above, which makes deltaSize zero.
        const float endSize =
            c.endSize < 0.0f ? startSize : std::max(0.0f, c.endSize + c.endSizeVar * spread());
        const float startSpin = c.startSpin + c.startSpinVar * spread();
        const float endSpin = c.endSpin + c.endSpinVar * spread();
        // A particle with no life to live is counted as emitted but never shown.
        if (!(life > kLifeEpsilon)) continue;
        // Turns each total change into a rate per second: growing from 20 to 56 in 1.2 seconds is
        // 30 a second.
        const float inv = 1.0f / life;
        p.color = from;
        p.deltaColor = {(to.r - from.r) * inv, (to.g - from.g) * inv, (to.b - from.b) * inv,
                        (to.a - from.a) * inv};
        p.size = startSize;
        p.deltaSize = (endSize - startSize) * inv;
        p.spin = startSpin;
        p.deltaSpin = (endSpin - startSpin) * inv;
        p.timeLeft = life;
        particles_.push_back(p);
    }
}

// Moves the living particles and closes the gaps of the dead in one pass. kept is the next free
// place and never passes i: if the second of four dies, the last two move down one place and the
// resize leaves three.
void ParticleSystem::advance(float dt) {
    const bool gravityMode = config_.mode == ParticleConfig::Mode::Gravity;
    const Vec2 gravity = config_.gravity;
    const float halfDt2 = 0.5f * dt * dt;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= kLifeEpsilon) continue;
        if (gravityMode) {
            const Vec2 rel = p.pos - p.origin;
            const float len = rel.length();
            // A particle sitting on its origin has no outward direction, so both directions become
            // zero there instead of dividing by zero.
            const Vec2 radial = len > 1e-6f ? rel / len : Vec2{};
            // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 accel = gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            // Exact for the step's acceleration, so constant gravity gives the textbook fall.
            p.pos += p.velocity * dt + accel * halfDt2;
            // Changed after the position, which needs the velocity from the start of the step.
            // With gravity -10 and steps of 0.5, the position goes to -1.25 and then -5, exactly
            // half of 10 times 1 squared.
            p.velocity += accel * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Computed afresh from angle and radius rather than added up, so the circle does not
            // drift.
            p.pos = p.origin + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // The last step could carry a shrinking particle below zero, so the size stops there.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        // Kept in birth order, so the draw order stays steady.
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
}

// --- drawing ---

void ParticleSystem::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // A system without particles still has to be visited when it has children to show.
    if (particleCount() == 0 && getChildren().empty()) return;
    Node::visit(renderer, parentTransform);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty() || !texture_) return;
    const AffineTransform world = nodeToWorldTransform();
    const float det = world.a * world.d - world.b * world.c;
    // A node scaled to zero has no inverse, so nothing is drawn. The negated test also catches
    // NaN.
    if (!(std::fabs(det) > 1e-12f)) return;
    // `transform` takes this node's space to the renderer's; particles are in scene coordinates.
    const AffineTransform scene = transform * world.inverted();
    // The lengths of the node's transformed axes. Particles keep their scene positions but take
    // their size from the node's scale, without its rotation.
    const AffineTransform scale =
        AffineTransform::scaling(std::hypot(world.a, world.b), std::hypot(world.c, world.d));
    const float opacity = float(getOpacity()) / 255.0f;

    SpriteDraw d;
    d.texture = texture_;
    d.textureRect = {0, 0, float(texture_->width()), float(texture_->height())};
    d.blend = config_.blend;
    for (const Particle& p : particles_) {
        const float half = p.size * 0.5f;
        AffineTransform t = scene * AffineTransform::translation(p.pos.x, p.pos.y);
        // The sign is turned, so a positive spin rotates clockwise.
        if (p.spin != 0.0f) t = t * AffineTransform::rotationCCW(-p.spin);
        // Applied from right to left: centre the quad on its own origin, scale it, spin it, then
        // move it into place. Without the half-size shift it would turn around a corner.
        d.transform = t * scale * AffineTransform::translation(-half, -half);
        d.size = {p.size, p.size};
        Color4F c = p.color;
        c.a *= opacity;
        d.color = c.toBytes();
        renderer.drawSprite(d);
    }
}

void ParticleSystem::dumpExtra(Json::Object& out) const {
    // A system built in code has no path and gets an empty value here.
    out.emplace_back("file", fromFile_ ? Json(file_) : Json());
    out.emplace_back("active", Json(active_));
    out.emplace_back("particles", Json(static_cast<unsigned long>(particles_.size())));
}

// --- settings ---

void ParticleSystem::setTotalParticles(int n) {
    config_.maxParticles = std::clamp(n, 0, ParticleConfig::kMaxParticlesCap);
    // Cuts from the end, where the newest particles are. The emission rate stays as it was.
    if (particles_.size() > std::size_t(config_.maxParticles))
        particles_.resize(std::size_t(config_.maxParticles));
    particles_.reserve(std::size_t(config_.maxParticles));
}

// Stores the value and sanitizes the whole configuration, as the setters below do. It does not
// revive a system that has already ended; resetSystem does.
void ParticleSystem::setDuration(float seconds) {
    config_.duration = seconds;
    config_.sanitize();
}

// Applies to particles born from now on. The emission rate is not derived again: at 50 a second,
// going from 2 seconds to 1 halves the number alive from 100 to 50.
void ParticleSystem::setLife(float seconds) {
    config_.life = seconds;
    config_.sanitize();
}

void ParticleSystem::setLifeVar(float seconds) {
    config_.lifeVar = seconds;
    config_.sanitize();
}

void ParticleSystem::setEmissionRate(float perSecond) {
    config_.emissionRate = perSecond;
    config_.sanitize();
}

// Particles already alive keep the colours they drew at birth.
void ParticleSystem::setStartColor(Color4F c) {
    config_.startColor = c;
    config_.sanitize();
}

void ParticleSystem::setStartColorVar(Color4F c) {
    config_.startColorVar = c;
    config_.sanitize();
}

void ParticleSystem::setEndColor(Color4F c) {
    config_.endColor = c;
    config_.sanitize();
}

void ParticleSystem::setEndColorVar(Color4F c) {
    config_.endColorVar = c;
    config_.sanitize();
}

void ParticleSystem::setStartSize(float points) {
    config_.startSize = points;
    config_.sanitize();
}

void ParticleSystem::setStartSizeVar(float points) {
    config_.startSizeVar = points;
    config_.sanitize();
}

// A negative value makes emit keep each particle at its start size.
void ParticleSystem::setEndSize(float points) {
    config_.endSize = points;
    config_.sanitize();
}

void ParticleSystem::setEndSizeVar(float points) {
    config_.endSizeVar = points;
    config_.sanitize();
}

// Counted counterclockwise from the positive x axis, so 90 points up.
void ParticleSystem::setAngle(float degrees) {
    config_.angle = degrees;
    config_.sanitize();
}

void ParticleSystem::setAngleVar(float degrees) {
    config_.angleVar = degrees;
    config_.sanitize();
}

// Read only in gravity mode; radius mode moves particles by angle and radius.
void ParticleSystem::setSpeed(float pointsPerSecond) {
    config_.speed = pointsPerSecond;
    config_.sanitize();
}

void ParticleSystem::setSpeedVar(float pointsPerSecond) {
    config_.speedVar = pointsPerSecond;
    config_.sanitize();
}

// Read at each step rather than stored at birth, so it bends the paths of living particles too.
void ParticleSystem::setGravity(Vec2 g) {
    config_.gravity = g;
    config_.sanitize();
}

// The offset is added in scene coordinates, so the node's scale and rotation do not change the
// area.
void ParticleSystem::setPosVar(Vec2 v) {
    config_.posVar = v;
    config_.sanitize();
}

// Read when drawing, so the next draw uses it for old and new particles alike.
void ParticleSystem::setBlendFunc(BlendFunc b) {
    config_.blend = b;
    config_.sanitize();
}

}  // namespace gb
