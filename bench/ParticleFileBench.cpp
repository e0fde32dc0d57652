// The browser's readers of particle files against the desktop's: a generated particle file
// read to its dict by our own XML reader and by pugixml, and a particle picture inflated from
// gzip and zlib data by stb_image's inflate and by zlib. The goal is that our readers cost no
// more than twice the libraries', so a scene's particle files load as fast in a browser.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/ParticleFile.h"
#include "engine/scene/ParticleSystem.h"

namespace {

namespace pf = gb::particlefile;
using Bytes = std::vector<std::uint8_t>;

std::string contents(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

const std::string& plistText() {
    static const std::string text = contents(GEARBAY_ASSET_DIR "/particals/cover_play_sparkle.plist");
    return text;
}

Bytes packed(bool gzip) {
    gb::ParticleConfig c;
    const std::string dir = GEARBAY_ASSET_DIR "/particals/";
    if (!gb::ParticleSystem::parseConfig(plistText(), c, nullptr)) return {};
    const std::string png = contents(dir + c.textureFileName);
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, uLong(png.size())) + 64);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(png.data()));
    zs.avail_in = uInt(png.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return png.empty() ? Bytes{} : out;
}

template <bool (*Read)(std::string_view, pf::Dict&, std::string&)>
void BM_ReadDict(benchmark::State& state) {
    const std::string& xml = plistText();
    pf::Dict dict;
    std::string why;
    if (xml.empty() || !Read(xml, dict, why)) {
        state.SkipWithError("the particle file is missing or does not read");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Read(xml, dict, why));
        benchmark::DoNotOptimize(dict.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(xml.size()));
}
BENCHMARK(BM_ReadDict<pf::readDictOwn>)->Name("read_dict/own");
BENCHMARK(BM_ReadDict<pf::readDictPugixml>)->Name("read_dict/pugixml");

template <bool (*Inflate)(std::span<const std::uint8_t>, std::size_t, Bytes&)>
void BM_Inflate(benchmark::State& state) {
    const Bytes in = packed(state.range(0) == 1);
    Bytes out;
    if (in.empty() || !Inflate(in, gb::ParticleSystem::kMaxImageBytes, out)) {
        state.SkipWithError("the particle picture is missing or does not inflate");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Inflate(in, gb::ParticleSystem::kMaxImageBytes, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}
// Argument: 1 gzip, 0 zlib.
BENCHMARK(BM_Inflate<pf::inflateOwn>)->Name("inflate/own")->Arg(1)->Arg(0);
BENCHMARK(BM_Inflate<pf::inflateZlib>)->Name("inflate/zlib")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
