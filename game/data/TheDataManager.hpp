// The persistent owner of the player's record. At start-up it loads the save file (or writes the first one),
// lets the catalogue managers complete the record, and starts the tutorial for a player without stars;
// afterwards every part changes the record in place and calls SaveDataPlayer. It also holds the
// configuration the screens read: game information, price config, reward table, level count.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"
#include "engine/core/World.hpp"
#include "game/data/InfoGame.hpp"
#include "game/data/PlayerSaveFile.hpp"
#include "game/data/PriceUnitConfig.hpp"
#include "game/data/RewardData.hpp"
#include "game/data/ThePlayerData.hpp"

class TheDataManager : public engine::Component, public engine::Singleton<TheDataManager> {
public:
    using ThePlayerData = ::ThePlayerData;
    enum class MODE { Release, Debug };

    MODE eMode = MODE::Release;
    // Left empty by the scene, these are read from the assets at wake-up.
    std::vector<std::shared_ptr<InfoGame>> LIST_INFO_GAME;
    PriceUnitConfig PRICE_CONFIG;
    std::vector<std::shared_ptr<RewardData>> LIST_REWARD;
    // The tutorial's template, created for a player without stars; none = no tutorial.
    const engine::Prefab* objTutorial = nullptr;
    int TOTAL_LEVEL_IN_GAME = 45;

    ThePlayerData thisPlayerData;
    std::string PATH_OF_PLAYER_DATA_XML;

    ThePlayerData& THE_DATA_PLAYER() { return thisPlayerData; }
    void THE_DATA_PLAYER(ThePlayerData data) { thisPlayerData = std::move(data); }
    InfoGame* GAME_INFO() const { return _mainGameInfo; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The start-up sequence: new record, load or first save, catalogue pass, tutorial.
    void Init();
    void SaveDataPlayer();
    // The last save made failed (logged, the save before it intact): what changed since is not on disk. A save
    // asked for while Init holds them is made at its end.
    bool lastSaveFailed() const { return _lastSaveFailed; }
    // Wipes all progress (save file and its backup, preferences, the account token) and goes to the menu.
    void ResetGame();
    RewardData* GetReward(TheEnumManager::REWARD reward) const;
    // Stars a win earns at the chosen difficulty: 1, 2 or 3; −1 for anything else.
    int CalculateStar() const;

    // The live record, or none while no data manager is alive.
    static ThePlayerData* Record();
    // The mode new data managers start in (the command line's --debug-mode sets Debug).
    static inline MODE startMode = MODE::Release;
    // The file system the save goes through; tests give a fake one.
    static inline SaveFileSystem* fileSystem = nullptr;

    // How a damaged save found at start-up is told besides its error line: a dialog's title and text. The
    // start-up sets the system's dialog in a window run; empty (headless runs, tests) it is the line only.
    static inline std::function<void(const std::string& title, const std::string& text)> tellPlayer;

    // How the last load went (the load's outcome is also logged).
    std::optional<PlayerSaveFile::LoadOutcome> lastLoadOutcome() const { return _lastLoad; }

private:
    // The first-start rule of the load: decided from the "firsttime" preference (see the .cpp).
    static bool IsFirstStart();
    void LoadDataPlayer();
    std::optional<ThePlayerData> DeserialzerPlayerData();
    PlayerSaveFile& File();

    InfoGame* _mainGameInfo = nullptr;
    std::unique_ptr<PlayerSaveFile> _file;
    std::optional<PlayerSaveFile::LoadOutcome> _lastLoad;
    bool _isInstance = false;
    bool _holdSaves = false;  // Init runs: a save asked for is made once at its end
    bool _heldSave = false;
    bool _lastSaveFailed = false;
};
