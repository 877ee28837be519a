// A World with the three data managers on one persistent object, a temporary data folder, the build's
// assets, a fixed date and the spy services (the record and its catalogue answered by these managers).
// Boot() wakes and starts the managers (Init runs).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/content/startup/LiveServices.hpp"
#include "game/data/PlayerSaveFile.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "support/SpyServices.hpp"
#include "support/TempDir.hpp"
#include "support/WorldFixture.hpp"

namespace data_test {

// The spy's log, with the record, its catalogue and its save answered by the live data managers.
class DataServices : public testing_support::SpyServices {
public:
    ThePlayerData* Record() override { return _live.Record(); }
    void SaveRecord() override {
        SpyServices::SaveRecord();
        _live.SaveRecord();
    }
    bool IsDebugMode() override { return _live.IsDebugMode(); }
    bool IsUpgradeEquipped(TheEnumManager::KIND_OF_UPGRADE kind) override { return _live.IsUpgradeEquipped(kind); }
    SupportNumbers Support(TheEnumManager::SUPPORT support) override { return _live.Support(support); }

private:
    content::LiveServices _live;  // asked directly, never installed
};

class DataWorld : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        engine::Paths::SetDataDir(dir.path().string());
        engine::Prefs::Open(dir.File("prefs.json"));
        GameClock::SetSource([] { return CalendarDate{2026, 1, 15}; });
        testing_support::WorldTest::SetUp();
    }
    void TearDown() override {
        testing_support::WorldTest::TearDown();  // the data manager saves as it goes
        GameClock::SetSource({});
        TheDataManager::startMode = TheDataManager::MODE::Release;
        TheDataManager::fileSystem = nullptr;
    }

    // Creates the managers' object and runs one frame, so Awake, Start and Init have run.
    engine::GameObject* Boot() {
        auto* obj = world->CreateObject("Managers");
        data = obj->AddComponent<TheDataManager>();
        weapons = obj->AddComponent<TheWeaponManager>();
        upgrades = obj->AddComponent<TheUpgradeManager>();
        Step();
        return obj;
    }

    ThePlayerData& record() { return data->thisPlayerData; }
    std::string savePath() const { return dir.File("PlayerData.xml"); }
    // The record as the file on disk holds it now.
    ThePlayerData OnDisk() {
        PlayerSaveFile file(savePath());
        const auto bytes = SaveFileSystem::Real().Read(savePath());
        EXPECT_TRUE(bytes.has_value()) << "no save file at " << savePath();
        if (!bytes) return {};
        auto loaded = file.Decode(*bytes);
        EXPECT_EQ(loaded.status, PlayerSaveFile::Decoded::Status::Ok);
        return loaded.record;
    }
    // The gems of the backup file; 200 (the starting value) when there is none.
    int BackupGems() {
        auto text = SaveFileSystem::Real().Read(savePath() + ".bak");
        return text ? PlayerSaveFile(savePath()).Decode(*text).record.iGem : 200;
    }
    void WriteSave(const ThePlayerData& d) {
        PlayerSaveFile file(savePath());
        ASSERT_TRUE(file.Save(d));
    }
    void SetInForce(TheEnumManager::KIND_OF_UPGRADE kind, bool on) {
        Updata* u = record().GetUpgarde(kind);
        ASSERT_NE(u, nullptr);
        u->bEquiped = on;
    }

    DataServices services;
    engine::testing::TempDir dir;
    TheDataManager* data = nullptr;
    TheWeaponManager* weapons = nullptr;
    TheUpgradeManager* upgrades = nullptr;
};

}  // namespace data_test
