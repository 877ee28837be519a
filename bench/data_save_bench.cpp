// What one save and one load of a full record cost: serialising, enciphering and writing (the part that
// must stay far below a frame), and the syncs that make the write durable, measured apart because their
// cost is the file system's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/platform/Log.hpp"
#include "game/data/PlayerDataXml.hpp"
#include "game/data/PlayerSaveFile.hpp"
#include "game/data/TheEncryptionManager.hpp"

namespace {
using E = TheEnumManager;

// A player deep into the game: every level won, every item met.
ThePlayerData FullRecord() {
    ThePlayerData d;
    d.iGem = 123456;
    for (int i = 0; i < 45; ++i)
        d.LIST_STAR.push_back(1 + i % 3);
    for (int i = 0; i < E::Count<E::WEAPON>(); ++i) {
        d.LIST_WEAPON.push_back(std::make_shared<WeData>(
            WeData{static_cast<E::WEAPON>(i), E::ITEM_LEVEL::level_5, true, i < 4, 250, 30, i == 0, false}));
    }
    for (int i = 0; i < E::Count<E::DEFENSE>(); ++i) {
        d.LIST_DEFENSE.push_back(
            std::make_shared<DeData>(DeData{static_cast<E::DEFENSE>(i), E::ITEM_LEVEL::level_3, i == 0, true, true}));
    }
    for (int i = 0; i < E::Count<E::KIND_OF_UPGRADE>(); ++i) {
        d.LIST_UPGRADE.push_back(std::make_shared<Updata>(Updata{static_cast<E::KIND_OF_UPGRADE>(i), i % 2 == 0}));
    }
    for (int i = 0; i < E::Count<E::SUPPORT>(); ++i) {
        d.LIST_SUPPORT.push_back(std::make_shared<SuData>(SuData{static_cast<E::SUPPORT>(i), 12}));
    }
    d.iCurrentDay = 20;
    return d;
}

// The real file system without the syncs.
class NoSyncFileSystem final : public SaveFileSystem {
public:
    Entry Stat(const std::string& p) override { return Real().Stat(p); }
    std::optional<std::string> ReadAtMost(const std::string& p, std::uint64_t max) override {
        return Real().Read(p, max);
    }
    bool Write(const std::string& p, std::string_view b) override { return Real().Write(p, b); }
    bool Sync(const std::string&) override { return true; }
    bool Rename(const std::string& f, const std::string& t) override { return Real().Rename(f, t); }
    bool SyncFolder(const std::string&) override { return true; }
    bool Remove(const std::string& p) override { return Real().Remove(p); }
    std::vector<std::string> List(const std::string& f) override { return Real().List(f); }
};

struct Folder {
    Folder() {
        path = std::filesystem::temp_directory_path() / ("lastline_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
        engine::Log("Data").set_level(spdlog::level::warn);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string save() const { return (path / "PlayerData.xml").string(); }
    std::filesystem::path path;
};

void BM_Serialise(benchmark::State& state) {
    const ThePlayerData d = FullRecord();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(PlayerDataXml::Write(d));
}
BENCHMARK(BM_Serialise)->Unit(benchmark::kMicrosecond);

void BM_Encipher(benchmark::State& state) {
    const std::string xml = PlayerDataXml::Write(FullRecord());
    state.counters["xml_bytes"] = static_cast<double>(xml.size());
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(TheEncryptionManager::EncryptData(xml));
}
BENCHMARK(BM_Encipher)->Unit(benchmark::kMicrosecond);

// Serialise + encipher + write the temporary file + rotate + rename: everything a save does but the syncs.
void BM_SaveWithoutSyncs(benchmark::State& state) {
    Folder folder;
    NoSyncFileSystem fs;
    PlayerSaveFile file(folder.save(), fs);
    const ThePlayerData d = FullRecord();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(file.Save(d));
}
BENCHMARK(BM_SaveWithoutSyncs)->Unit(benchmark::kMicrosecond);

// The same with the file and folder syncs: what a save point really costs on this disk.
void BM_SaveWithSyncs(benchmark::State& state) {
    Folder folder;
    PlayerSaveFile file(folder.save());
    const ThePlayerData d = FullRecord();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(file.Save(d));
}
BENCHMARK(BM_SaveWithSyncs)->Unit(benchmark::kMicrosecond);

// Read + Base64 + decipher + parse.
void BM_Load(benchmark::State& state) {
    Folder folder;
    PlayerSaveFile writer(folder.save());
    writer.Save(FullRecord());
    for ([[maybe_unused]] auto _ : state) {
        PlayerSaveFile file(folder.save());
        benchmark::DoNotOptimize(file.Load());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
