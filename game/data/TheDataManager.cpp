#include "game/data/TheDataManager.hpp"

#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/CatalogueLoader.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/data/TheWeaponManager.hpp"

using E = TheEnumManager;

namespace {
constexpr std::string_view kFirstTimeKey = "firsttime";

spdlog::logger& Log() {
    return engine::Log("Data");
}

// A load that found the save damaged is told in one error line (and, through tellPlayer, a dialog): what the
// game did about it and where the damaged copy is, so the player can send it or restore it by hand. The log
// lines before it hold the details.
void TellOfDamagedSave(const PlayerSaveFile::LoadResult& load) {
    using O = PlayerSaveFile::LoadOutcome;
    const bool damaged = load.outcome == O::DamagedStartedNew || load.outcome == O::DamagedReadLeniently ||
                         (load.outcome == O::LoadedBackup && !load.damagedCopies.empty());
    if (!damaged) return;
    const char* what = load.outcome == O::LoadedBackup        ? "restored from the backup"
                       : load.outcome == O::DamagedStartedNew ? "started a new record"
                                                              : "started from what could still be read of it";
    std::string kept, keptLines;
    for (const std::string& path : load.damagedCopies) {
        kept += (kept.empty() ? "" : " and ") + path;
        keptLines += "\n" + path;
    }
    const bool several = load.damagedCopies.size() > 1;
    const std::string where =
        load.damagedCopies.empty()
            ? std::string("the damaged file could not be moved aside")
            : std::string(several ? "the damaged copies are kept as " : "the damaged copy is kept as ") + kept;
    Log().error("the save {} was damaged: {}; {}", PlayerSaveFile::kFileName, what, where);
    if (!TheDataManager::tellPlayer) return;
    std::string text;
    switch (load.outcome) {
        case O::LoadedBackup:
            text =
                "Your save file could not be read, so the game restored your progress from its backup, the save "
                "made before it. What the last save added may be missing.";
            break;
        case O::DamagedReadLeniently:
            text =
                "Your save file could not be read in full, and there was no good backup of it, so the game "
                "started from what could still be read. Some of your progress may be missing.";
            break;
        default:
            text =
                "Your save file could not be read, and there was no good backup of it, so the game started a "
                "new record.";
            break;
    }
    text += load.damagedCopies.empty()
                ? std::string("\n\nThe damaged file could not be moved aside; the next save replaces it.")
                : std::string(several ? "\n\nThe damaged copies are kept as:" : "\n\nThe damaged copy is kept as:") +
                      keptLines;
    TheDataManager::tellPlayer("Last Line: your save was damaged", text);
}
}  // namespace

TheDataManager::ThePlayerData* TheDataManager::Record() {
    TheDataManager* m = Instance();
    return m ? &m->thisPlayerData : nullptr;
}

void TheDataManager::Awake() {
    if (!RegisterInstance(this, true)) return;
    _isInstance = true;
    eMode = startMode;
    if (LIST_INFO_GAME.empty()) LIST_INFO_GAME = CatalogueLoader::LoadInfoGame();
    if (LIST_REWARD.empty()) LIST_REWARD = CatalogueLoader::LoadRewards();
    if (PRICE_CONFIG.fUnitPriceGem_Defense == 0) {
        if (auto price = CatalogueLoader::LoadPriceConfig()) PRICE_CONFIG = *price;
    }
    _mainGameInfo = nullptr;
    for (auto& info : LIST_INFO_GAME) {
        if (info->ePlatform == E::PLATFROM::android) {
            _mainGameInfo = info.get();
            break;
        }
    }
}

void TheDataManager::Start() {
    Init();
}

void TheDataManager::OnDestroy() {
    // A copy that removed itself in Awake owns nothing worth saving.
    if (_isInstance) SaveDataPlayer();
}

PlayerSaveFile& TheDataManager::File() {
    if (!_file || _file->path() != PATH_OF_PLAYER_DATA_XML) {
        _file = std::make_unique<PlayerSaveFile>(PATH_OF_PLAYER_DATA_XML,
                                                 fileSystem ? *fileSystem : SaveFileSystem::Real());
    }
    return *_file;
}

void TheDataManager::Init() {
    thisPlayerData = ThePlayerData{};
    PATH_OF_PLAYER_DATA_XML = engine::Paths::Join(engine::Paths::DataDir(), PlayerSaveFile::kFileName);
    // The first-run save, the weapon pass's save and the one after the upgrades would write the file up to
    // three times in the first frame. They are held and made once, at the end, so the first file already
    // holds the weapons and the upgrades. A crash before that save leaves what was on disk (or nothing, and
    // the next start is a first start again): the same as a crash before the first of the three.
    _holdSaves = true;
    _heldSave = false;
    struct Release {
        bool& hold;
        ~Release() { hold = false; }
    } release{_holdSaves};  // whatever way Init ends, saves are not held after it
    LoadDataPlayer();
    if (auto* weapons = TheWeaponManager::Instance()) weapons->Init();
    // The weapon pass saves before the upgrades are tied: the upgrades need the save too.
    if (auto* upgrades = TheUpgradeManager::Instance()) {
        upgrades->Init();
        SaveDataPlayer();
    }
    _holdSaves = false;
    if (_heldSave) SaveDataPlayer();
    if (thisPlayerData.GetTotalStar() == 0 && objTutorial) {
        engine::World::Current().Instantiate(*objTutorial, {0, 0, -2});
    }
}

bool TheDataManager::IsFirstStart() {
    // A first start deletes what is on disk, so it must be certain: the preference file is not there, or it
    // was read and holds no "firsttime", or holds it as the integer 0. A file that could not be read, or an
    // entry of another type, says nothing about whether this player is new; their save is kept and loaded,
    // and the entry written again.
    using engine::Prefs::EntryType;
    const std::string file = engine::Prefs::FilePath();
    switch (engine::Prefs::TypeOf(kFirstTimeKey)) {
        case EntryType::Int:
            if (engine::Prefs::GetInt(kFirstTimeKey, 1) == 0) return true;
            if (engine::Prefs::GetInt(kFirstTimeKey, 0) != 1) {
                Log().warn("{}: \"{}\" holds {}; not a first start, written again as 1", file, kFirstTimeKey,
                           engine::Prefs::GetInt(kFirstTimeKey, 0));
                engine::Prefs::SetInt(kFirstTimeKey, 1);
                engine::Prefs::Save();
            }
            return false;
        case EntryType::None:
            if (!engine::Prefs::KeyWasUnreadable(kFirstTimeKey)) return true;
            break;
        case EntryType::String:
        case EntryType::Float:
            break;
    }
    Log().warn(
        "{}: \"{}\" could not be read as a whole number; not a first start: the save is kept and the "
        "entry written again",
        file, kFirstTimeKey);
    engine::Prefs::SetInt(kFirstTimeKey, 1);
    engine::Prefs::Save();
    return false;
}

void TheDataManager::LoadDataPlayer() {
    // A fresh installation (or one whose preferences were cleared) never reads a file left from before.
    if (IsFirstStart()) {
        engine::Prefs::SetInt(kFirstTimeKey, 1);
        engine::Prefs::Save();
        if (File().Exists()) {
            Log().warn(
                "first start (\"{1}\" is absent or 0 in {0}): deleting the save left from an earlier installation",
                engine::Prefs::FilePath(), kFirstTimeKey);
        }
        File().Delete();
    }
    Log().debug("save file: {}", PATH_OF_PLAYER_DATA_XML);
    _lastLoad.reset();
    if (File().Exists()) {
        if (auto record = DeserialzerPlayerData()) thisPlayerData = std::move(*record);
    } else {
        SaveDataPlayer();
    }
}

std::optional<TheDataManager::ThePlayerData> TheDataManager::DeserialzerPlayerData() {
    auto result = File().Load();
    _lastLoad = result.outcome;
    TellOfDamagedSave(result);
    return std::move(result.record);
}

void TheDataManager::SaveDataPlayer() {
    if (PATH_OF_PLAYER_DATA_XML.empty()) return;
    if (_holdSaves) {
        _heldSave = true;
        return;
    }
    _lastSaveFailed = !File().Save(thisPlayerData);
    if (!_lastSaveFailed) Log().debug("SERIALZER: SAVE DONE!!!!");
}

void TheDataManager::ResetGame() {
    Services().DestroyTutorial();
    engine::Prefs::DeleteAll();
    Services().DeleteToken();
    if (!PATH_OF_PLAYER_DATA_XML.empty()) File().Delete();
    Init();
    Services().LoadScene(GameServices::SCENE::Menu);
}

RewardData* TheDataManager::GetReward(E::REWARD reward) const {
    for (const auto& r : LIST_REWARD) {
        if (r->eReward == reward) return r.get();
    }
    return nullptr;
}

int TheDataManager::CalculateStar() const {
    switch (thisPlayerData.CURRENT_DIFFICUFT) {
        case E::DIFFICUFT::easy:
            return 1;
        case E::DIFFICUFT::normal:
            return 2;
        case E::DIFFICUFT::nightmare:
            return 3;
    }
    return -1;
}
