// Sections: life and the report · the frame · tutorial steps · popups · menu · level map · upgrade screen ·
// armory · level · taps.
#include "game/screens/CampaignBot.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/GunData.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/screens/ButtonLevel.hpp"
#include "game/screens/ButtonUpgrade.hpp"
#include "game/screens/CheckIn.hpp"
#include "game/screens/MainCode_LevelSelection.hpp"
#include "game/screens/MainCode_Menu.hpp"
#include "game/screens/MainCode_Upgrade.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/Note.hpp"
#include "game/screens/TrackDefense.hpp"
#include "game/screens/TrackSupport.hpp"
#include "game/screens/TrackWeapon.hpp"
#include "game/screens/Victory.hpp"
#include "game/screens/VictoryReward.hpp"
#include "game/services/StepTutorial.hpp"
#include "game/services/TheTutorialManager.hpp"
#include "game/services/TheUiManager.hpp"

using E = TheEnumManager;
using POP_UP = scene_kinds::POP_UP;

namespace {

spdlog::logger& Log() {
    return engine::Log("Campaign");
}

engine::GameObject* ObjectOf(engine::Button* b) {
    return b ? &b->gameObject() : nullptr;
}

bool Showing(POP_UP p) {
    return Services().IsPopupShowing(p);
}

ThePlayerData* Record() {
    return Services().Record();
}

int Gems() {
    const ThePlayerData* r = Record();
    return r ? r->iGem : 0;
}

// Stars earned less those held by active upgrades: 12 earned with 9 in use leave 3 to spend.
int FreeStars() {
    const ThePlayerData* r = Record();
    const TheUpgradeManager* u = TheUpgradeManager::Instance();
    return (r ? r->GetTotalStar() : 0) - (u ? u->GetTotalStarEquied() : 0);
}

// The stars the map asks of a level before it offers a difficulty.
int StarsNeeded(E::DIFFICUFT d) {
    return d == E::DIFFICUFT::normal ? 1 : d == E::DIFFICUFT::nightmare ? 2 : 0;
}

// Rows are matched by data pointer, not by kind or name, so the gun has to be the same object the
// row was given. Null when no row carries it.
TrackWeapon* GunRow(MainCode_Weapon& armory, const GunData* gun) {
    for (TrackWeapon* row : armory.m_MainPanelWeapon.LIST_TRACK)
        if (row && row->GUN_DATA == gun) return row;
    return nullptr;
}

TrackDefense* DefenseRow(MainCode_Weapon& armory, const DefenseData* defense) {
    for (TrackDefense* row : armory.m_MainPanelDefense.LIST_TRACK)
        if (row && row->DEFENSE_DATA == defense) return row;
    return nullptr;
}

TrackSupport* SupportRow(MainCode_Weapon& armory, const SupportData* support) {
    for (TrackSupport* row : armory.m_MainPanelSupport.LIST_TRACK)
        if (row && row->SUPPORT_DATA == support) return row;
    return nullptr;
}

// The screen now, for the report of a stall: the scene, and the popups over it.
std::string ScreenName() {
    const TheUiManager* ui = TheUiManager::Instance();
    std::string name = ui ? std::string(TheUiManager::SceneName(ui->CURRENT_SCENE)) : std::string("no scene");
    for (auto popup : TheEnumManager::Names<POP_UP>()) {
        const auto p = TheEnumManager::FromName<POP_UP>(popup);
        // The loading popup is left out because WatchForStall marks a scene change with a prefix
        // of its own.
        if (p && *p != POP_UP::loading && Showing(*p)) name += " + " + std::string(popup) + " popup";
    }
    if (const auto* map = MainCode_LevelSelection::Instance(); map && map->IsDifficuftPopupShowing())
        name += " + difficulty popup";
    return name;
}

}  // namespace

// ---- life and the report --------------------------------------------------------------------------------------

void CampaignBot::Awake() {
    // Without a plan the upgrade choice, the purchases, the bar and the supports all give up at
    // once. Refill does not read the plan and still buys ammunition.
    _plan = autoplay::ArsenalPlan::Load();
    if (!_plan) Log().warn("no buy plan (Levels/PlausibleArsenal): the armory is left as it is");
    AutoPlay::enabled = true;
    AutoPlay::onFinished = [this](AutoPlay::Result r, const std::string& line) { HandleLevelFinished(r, line); };
}

void CampaignBot::OnDestroy() {
    // The callback holds this bot's pointer, so it must be dropped here; a level that finished
    // later would call into a destroyed object.
    AutoPlay::onFinished = {};
}

// Counts the wins at the target difficulty alone: a level won on easy adds nothing while the
// target is normal.
int CampaignBot::LevelsWon() const {
    int won = 0;
    for (int level = 1; level <= iLevels; ++level)
        if (_won.count({level, static_cast<int>(eDifficulty)})) ++won;
    return won;
}

std::string CampaignBot::Summary() const {
    const ThePlayerData* r = Record();
    return "campaign won " + std::to_string(LevelsWon()) + "/" + std::to_string(iLevels) + " gems " +
           std::to_string(r ? r->iGem : 0) + " stars " + std::to_string(r ? r->GetTotalStar() : 0) + " check-in day " +
           std::to_string(r ? r->iCurrentDay + 1 : 0);
}

// A victory keeps the campaign going: the win is noted and _levelOver lets OnLevel press continue.
// Game over ends the run as such, and every other result ends it as stuck.
void CampaignBot::HandleLevelFinished(AutoPlay::Result result, const std::string& line) {
    if (onLine) onLine(line);
    const ThePlayerData* r = Record();
    if (result == AutoPlay::Result::victory) {
        // The record counts levels from zero and _won from one, so index 4 is stored as level 5.
        if (r) _won.insert({r->iCurrentLevel + 1, static_cast<int>(r->CURRENT_DIFFICUFT)});
        _levelOver = true;
        return;
    }
    Finish(result == AutoPlay::Result::gameover ? Result::gameover : Result::stuck);
}

void CampaignBot::Finish(Result result) {
    // A level result and the stall watch can both end the run; the first one counts and the later
    // call does nothing.
    if (_finished) return;
    _finished = true;
    if (TheDataManager* data = TheDataManager::Instance()) data->SaveDataPlayer();
    if (onLine) onLine(Summary());
    // Comes last, once the progress is saved and the summary line is out, because the receiver may
    // close everything down.
    if (onExit) onExit(result);
}

// ---- the frame ------------------------------------------------------------------------------------------------

void CampaignBot::Update() {
    // Asked for again each frame until there is one. The return below also keeps the handlers from
    // running without a driver, which TapScreen uses unchecked.
    if (!_driver) _driver = AutoPlayDriver::ForCurrentSource();
    if (_finished || !_driver) return;
    // Unscaled time, so the pauses and waits go on when the game's own time is slowed or stopped.
    const float dt = engine::Time::unscaledDeltaTime();
    // A tap is a press in one frame and its release in the next, as a finger gives it.
    if (_pendingRelease) {
        _driver->Release(_releaseAt);
        _pendingRelease = false;
        // The frame ends with the release, so the next decision is made only after the game has
        // had the chance to react to the tap.
        return;
    }
    // Runs ahead of the early returns below, so that a scene change, an account sync or a tutorial
    // step that never ends is also noticed. It may finish the run, hence the second check.
    WatchForStall();
    if (_finished) return;

    const TheUiManager* ui = TheUiManager::Instance();
    AutoPlay* levelBot = nullptr;
    // Looked up anew each frame rather than kept, so no pointer outlives the level it belonged to.
    if (engine::GameObject* obj = gameObject().world().Find("AutoPlay")) levelBot = obj->GetComponent<AutoPlay>();
    if (!ui || ui->bLoadingScene) {
        // Not during the change either: the level's tutorial begins only once the change is done, and a level bot
        // that started at once would have shot the barrel the tutorial points at.
        if (levelBot) levelBot->SetEnabled(false);
        // Each screen starts with fresh counters: the time it has been up, the refusal that stops
        // buying, and the number of buying attempts.
        _onScreen = 0;
        _stopBuying = false;
        _attempts = 0;
        return;
    }
    _onScreen += dt;
    const bool inLevel = ui->CURRENT_SCENE == SCENE::Gameplay;
    // Cleared outside the level, so one victory cannot make OnLevel press continue in the next
    // one.
    if (!inLevel) _levelOver = false;

    // In the armory the account sync may still change what is owned (an NFT gun unlocked or taken off): touch
    // nothing there, not even a tutorial step's start button, until it has been answered or has failed. A sync
    // that never ends is a stall like any other.
    if (const MainCode_Weapon* armory = MainCode_Weapon::Instance();
        armory && ui->CURRENT_SCENE == SCENE::Weapon && armory->m_MainPanelWeapon.IsAccountSyncPending())
        return;

    // The level bot plays only while no tutorial step is shown or pending.
    const bool following = FollowTutorial();
    if (levelBot) levelBot->SetEnabled(inLevel && !following);
    if (following) return;

    // One pause for all screens: after a tap no handler runs until it has passed, which gives the
    // game time to show the result.
    if (_cooldown > 0) {
        _cooldown -= dt;
        return;
    }
    switch (ui->CURRENT_SCENE) {
        case SCENE::Menu:
            OnMenu();
            break;
        case SCENE::LevelSelection:
            OnMap();
            break;
        case SCENE::Upgrade:
            OnUpgrade();
            break;
        case SCENE::Weapon:
            OnArmory();
            break;
        case SCENE::Gameplay:
            OnLevel();
            break;
    }
}

void CampaignBot::WatchForStall() {
    const TheUiManager* ui = TheUiManager::Instance();
    // Time in a level never counts towards a stall, since a fight may go on for long under an
    // unchanged screen name.
    const bool inLevel = ui && !ui->bLoadingScene && ui->CURRENT_SCENE == SCENE::Gameplay;
    // The prefix makes a change of scene a state of its own, so the clock starts again when
    // loading begins and again when it ends.
    const std::string now = (ui && ui->bLoadingScene ? "loading " : "") + ScreenName();
    if (now != _signature || inLevel) {
        _signature = now;
        _unchanged = 0;
        return;
    }
    // Only the scene and its popups are compared. Opening another tab, picking a row or buying
    // something does not start the clock again.
    _unchanged += engine::Time::unscaledDeltaTime();
    if (_unchanged < kStallLimit) return;
    // The 60 s in this text is written by hand; keep it in step with kStallLimit.
    if (onLine) onLine("campaign stuck: nothing changed for 60 s on " + now);
    Finish(Result::stuck);
}

// ---- tutorial steps -------------------------------------------------------------------------------------------

bool CampaignBot::FollowTutorial() {
    // A true result makes Update stop there and keeps the level bot disabled, so nothing but the
    // step's own target is touched.
    TheTutorialManager* tutorial = TheTutorialManager::Instance();
    if (!tutorial) return false;
    if (StepTutorial* step = tutorial->CURRENT_STEP_TUTORIAL) {
        // A player reads the step before touching: the bot lets it fade in and stand a moment.
        if (step != _step) {
            _step = step;
            _stepShownFor = 0;
        }
        _stepShownFor += engine::Time::unscaledDeltaTime();
        // Counted down here as well, because Update returns before its own countdown while a step
        // is up.
        if (_cooldown > 0) _cooldown -= engine::Time::unscaledDeltaTime();
        if (_cooldown > 0 || _stepShownFor < kStepReading) return true;
        // The reading time is not started again after a tap, so a step that stays is tapped again
        // as soon as the pause is over. A step with no target is simply waited out.
        if (step->colTarget) {
            Log().debug("tutorial step: tap its target");
            Tap(&step->colTarget->gameObject());
        }
        return true;
    }
    // A step is due but not yet on screen: holding still keeps what it will point at untouched.
    return tutorial->HasPendingStep();
}

// ---- popups ---------------------------------------------------------------------------------------------------

// The check-in whenever it is offered, every reward popup, and a note (a purchase refused) closed with OK.
bool CampaignBot::TakePopups() {
    // True means a popup holds the screen, even if its object was not found and nothing was
    // tapped, so the callers leave the widgets beneath it alone. With several open, a reward goes
    // before the check-in and the check-in before a note.
    if (Showing(POP_UP::reward)) {
        if (VictoryReward* reward = VictoryReward::Instance()) {
            if (reward->REWARD) Log().info("reward: {}", TheEnumManager::ToName(reward->REWARD->eReward));
            Tap(reward->buReceive);
        }
        return true;
    }
    if (Showing(POP_UP::check_in)) {
        // Of all the days on the board, only the current one has its button tapped.
        if (const CheckIn* c = CheckIn::Instance())
            for (const CheckIn::Track& t : c->LIST_TRACK)
                if (t.iDay == c->iCurrentDay) Tap(ObjectOf(t.buGetReward));
        return true;
    }
    if (Showing(POP_UP::note)) {
        // Stops purchases for the rest of this visit, or the bot would close the note and run into
        // the same refusal again. Update lifts it at the next scene change.
        _stopBuying = true;
        if (Note* note = Note::Instance()) Tap(ObjectOf(note->buDone));
        return true;
    }
    return false;
}

// ---- menu -----------------------------------------------------------------------------------------------------

void CampaignBot::OnMenu() {
    if (_onScreen < 0.3f) return;
    if (TakePopups()) return;
    // Found by its object name: if the scene renames it, the bot waits on the menu until the stall
    // limit ends the run.
    if (engine::GameObject* play = gameObject().world().Find("buPlay")) Tap(play);
}

// ---- level map ------------------------------------------------------------------------------------------------

std::optional<std::pair<int, E::DIFFICUFT>> CampaignBot::NextToPlay() const {
    // Each level is taken through its difficulties before the next one begins: with normal as the
    // target the order is level 1 easy, 1 normal, 2 easy, 2 normal. The casts rely on the
    // difficulties being numbered upwards from easy at 0.
    const ThePlayerData* r = Record();
    for (int level = 1; level <= iLevels; ++level)
        for (int d = 0; d <= static_cast<int>(eDifficulty); ++d) {
            if (_won.count({level, d})) continue;
            auto difficulty = static_cast<E::DIFFICUFT>(d);
            // A difficulty the map still refuses (too few stars on the level): the one below again.
            while (difficulty != E::DIFFICUFT::easy && r && r->GetStar(level - 1) < StarsNeeded(difficulty))
                difficulty = static_cast<E::DIFFICUFT>(static_cast<int>(difficulty) - 1);
            // The result may be a pair already won. With easy and normal won but one star on the
            // level, nightmare still asks for two, so normal is played again to earn more.
            return std::pair{level, difficulty};
        }
    return std::nullopt;
}

// Gives the first upgrade in the plan's order that is not active, whatever it costs. The callers
// compare its price with the free stars, so a dear one is saved for and not passed over for a
// cheaper one behind it.
const UpgradeData* CampaignBot::NextUpgrade() const {
    const TheUpgradeManager* upgrades = TheUpgradeManager::Instance();
    if (!_plan || !upgrades) return nullptr;
    for (E::KIND_OF_UPGRADE kind : _plan->stars) {
        const UpgradeData* u = upgrades->GetUpgrade(kind);
        if (u && !u->bEQUIPED()) return u;
    }
    return nullptr;
}

void CampaignBot::OnMap() {
    MainCode_LevelSelection* map = MainCode_LevelSelection::Instance();
    // The map asks for the check-in half a second after it starts.
    if (!map || _onScreen < 1.0f) return;
    // Popups come first, as they lie over the buttons used below.
    if (TakePopups()) return;
    MainCode_LevelSelection::DifficuftPopup& d = map->m_DifficuftPopup;
    const UpgradeData* upgrade = NextUpgrade();
    // Free stars go to the upgrade screen first, also after the last level.
    const bool spendStars = upgrade && upgrade->iStar <= FreeStars();
    if (spendStars && !map->IsDifficuftPopupShowing()) {
        Tap(ObjectOf(map->buUpgrade));
        return;
    }
    const auto next = NextToPlay();
    // The campaign is won only when no level is left and no planned upgrade can be paid for.
    if (!next && !spendStars) {
        Finish(Result::won);
        return;
    }
    const auto [level, difficulty] = next.value_or(std::pair{1, E::DIFFICUFT::easy});
    const ThePlayerData* r = Record();
    if (map->IsDifficuftPopupShowing()) {
        // The popup belongs to the level last chosen on the map. If that is another level, or
        // stars are to be spent first, it has to be closed before going on.
        if (spendStars || !r || r->iCurrentLevel != level - 1) {
            Tap(ObjectOf(d.buClose));
        } else if (r->CURRENT_DIFFICUFT != difficulty) {
            Tap(ObjectOf(difficulty == E::DIFFICUFT::easy     ? d.buEasy
                         : difficulty == E::DIFFICUFT::normal ? d.buNormal
                                                              : d.buNightmare));
        } else {
            // Reached only when the record already holds the wanted level and difficulty, each set
            // by a tap in an earlier turn.
            Tap(ObjectOf(d.buStart));
        }
        return;
    }
    // With fifteen levels to a board, level 16 gives (16 − 1) / 15 = board 1 and, by the
    // remainder, slot 0.
    const int board = (level - 1) / MainCode_LevelSelection::kLevelsPerBoard;
    if (map->iIndexOfMap != board) {
        // Moves one board per tap; later turns repeat it until the right one is shown.
        Tap(ObjectOf(map->iIndexOfMap < board ? map->buMapNext : map->buMapBack));
        return;
    }
    const ButtonLevel* button = map->LevelButton((level - 1) % MainCode_LevelSelection::kLevelsPerBoard);
    // The index is compared first, so a button that does not carry the wanted level is left alone
    // and looked at again next frame.
    if (button && button->iLevel == level - 1) Tap(ObjectOf(button->buButtonLevel));
}

// ---- upgrade screen -------------------------------------------------------------------------------------------

void CampaignBot::OnUpgrade() {
    MainCode_Upgrade* screen = MainCode_Upgrade::Instance();
    // The board opens on its first upgrade 0.1 s after the screen starts.
    if (!screen || _onScreen < 0.6f) return;
    if (TakePopups()) return;
    const UpgradeData* next = _stopBuying ? nullptr : NextUpgrade();
    // Leaves when the plan is done, when the next upgrade costs more than the free stars, or after
    // a refusal.
    if (!next || next->iStar > FreeStars()) {
        Tap(ObjectOf(screen->buBack));
        return;
    }
    // Buying takes two turns: one tap selects the upgrade, and once the info board holds the same
    // data a later turn taps its upgrade button.
    if (screen->m_BoardInfo.DATA != next) {
        for (ButtonUpgrade* b : screen->LIST_BUTTON_UPGRADE)
            if (b && b->eUpgrade == next->kind()) Tap(ObjectOf(b->buThis));
        return;
    }
    Log().info("upgrade: {} ({} stars)", next->strName, next->iStar);
    Tap(ObjectOf(screen->m_BoardInfo.buUpgrade));
}

// ---- armory ---------------------------------------------------------------------------------------------------

void CampaignBot::OnArmory() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    if (!armory || _onScreen < 0.6f) return;
    if (TakePopups()) return;
    // The order is a priority: planned purchases get the gems first, then the bar is filled, then
    // ammunition and supports use what is left. The first routine that acts ends the turn, and the
    // level starts only when none has anything to do or buying has stopped.
    if (!_stopBuying && (BuyAlongThePlan() || Equip() || Refill() || StockSupports())) return;
    Tap(ObjectOf(armory->buStart));
}

namespace {

using PANEL = MainCode_Weapon::PANEL;

// One step towards a purchase: the tab it is on, then its row picked (tapped when in view, else the arrow key
// towards it), then the button that buys. True when something was tapped or pressed.
struct ArmoryHand {
    MainCode_Weapon& armory;
    AutoPlayDriver& driver;
    std::function<void(engine::GameObject*)> tap;

    // False means the tab is already open and the step may go on. After true the caller ends its
    // turn and comes back later to find the tab changed.
    bool OpenTab(PANEL panel) {
        if (armory.CurrentPanel() == panel) return false;
        // The panel's enum value doubles as its place in the list, so both must keep the same
        // order.
        const auto i = static_cast<size_t>(panel);
        if (i < armory.LIST_PANEL_MANAGER.size()) tap(ObjectOf(armory.LIST_PANEL_MANAGER[i].buPanel));
        return true;
    }
    // `picked` is the row now picked on the tab; `rows` the tab's rows in list order.
    template <class Row>
    bool Pick(Row* row, Row* picked, const std::vector<Row*>& rows) {
        if (!row || row == picked) return false;
        // A row scrolled out of its list cannot be touched, so only a visible one is tapped; the
        // others are reached by key.
        if (row->buThis && engine::IsInsideItsMasks(row->buThis->gameObject())) {
            tap(ObjectOf(row->buThis));
            return true;
        }
        // −1 stands for not found. With nothing picked yet, any row of the list compares as
        // further down and the key is Down.
        int at = -1, from = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == row) at = static_cast<int>(i);
            if (rows[i] == picked) from = static_cast<int>(i);
        }
        // Moves one row per call: for row 1 with row 4 picked, 1 < 4 presses Up, and so on until
        // the row is in view or picked. A key sets no pause, so the next one may follow in the
        // next frame.
        driver.KeyTap(at < from ? engine::Key::Up : engine::Key::Down);
        return true;
    }
};

}  // namespace

// Walks the plan to the first step not yet met and makes a single move towards it. No place in the
// plan is remembered: each call works it out again from what is owned now, so an interrupted
// purchase is taken up where it stood.
bool CampaignBot::BuyAlongThePlan() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    TheWeaponManager* items = TheWeaponManager::Instance();
    if (!_plan || !armory || !items) return false;
    ArmoryHand hand{*armory, *_driver, [this](engine::GameObject* w) { Tap(w); }};
    auto& guns = armory->m_MainPanelWeapon;
    auto& defenses = armory->m_MainPanelDefense;
    for (const autoplay::BuyStep& step : _plan->gems) {
        const std::string key = step.Describe();
        if (step.kind == autoplay::BuyStep::Kind::defenseLevel) {
            DefenseData* def = items->GetDefense(step.defense);
            // An item without data ends the walk instead of being skipped, as the plan's order is
            // strict.
            if (!def || !def->m_Data) return false;
            const bool owned = def->bUNLOCKED();
            if (owned && def->DATA().eLevel >= step.level) continue;
            // An item not yet owned is unlocked first, whatever level the step asks for. A step to
            // a higher level thus takes several turns: the unlock, then one upgrade at a time.
            const int price = owned ? def->GetPriceToUpgrade(def->DATA().eLevel) : def->iPriteToUnlock;
            if (price > Gems()) return false;  // strictly in order: nothing later while this waits
            if (hand.OpenTab(PANEL::defense)) return true;
            if (hand.Pick(DefenseRow(*armory, def), defenses.CURRENT_TRACK, defenses.LIST_TRACK)) return true;
            // Counts the taps meant to change something, in one counter shared by all four armory
            // routines. The 13th try here buys nothing: it sets the flag and returns true, and the
            // next turn starts the level.
            if (++_attempts > 12) return _stopBuying = true;
            Log().info("buy: {} ({} gems)", key, price);
            Tap(ObjectOf(owned ? defenses.buUpgrade : defenses.buUnlockNow));
            return true;
        }
        GunData* gun = items->GetWeapon(step.weapon);
        if (!gun || !gun->m_data) return false;
        const bool owned = gun->bUNLOCKED();
        // An unlock step is met by owning the gun, while a level step also needs the level
        // reached.
        if (owned && (step.kind == autoplay::BuyStep::Kind::unlockGun || gun->DATA().eLevel >= step.level)) continue;
        // Such a gun has no price in gems, so the plan waits here until it is owned.
        if (!owned && gun->bIsOnlyNftUnlock) return false;
        const int price = owned ? gun->GetPriceToUpgrade(gun->DATA().eLevel) : gun->iPriceToUnlock;
        // As with defenses, a step that costs too much holds back everything behind it, and the
        // gems are saved for it.
        if (price > Gems()) return false;
        if (hand.OpenTab(PANEL::weapon)) return true;
        if (hand.Pick(GunRow(*armory, gun), guns.CURRENT_TRACK, guns.LIST_TRACK)) return true;
        if (++_attempts > 12) return _stopBuying = true;
        Log().info("buy: {} ({} gems)", key, price);
        Tap(ObjectOf(owned ? guns.buUpgrade : guns.buUnlockNow));
        return true;
    }
    return false;
}

// The bar: the default gun and the best owned guns of the plan's order, five in all.
bool CampaignBot::Equip() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    TheWeaponManager* items = TheWeaponManager::Instance();
    if (!_plan || !armory || !items) return false;
    // The wanted guns are gathered first, so that the code below can tell which equipped ones may
    // make room.
    std::vector<GunData*> wanted;
    for (const auto& g : items->LIST_WEAPON)
        if (g && g->m_data && g->DATA().bIsDefaultGun) wanted.push_back(g.get());
    for (E::WEAPON w : _plan->bar) {
        GunData* g = items->GetWeapon(w);
        // The search keeps a default gun that is also in the plan from taking two of the five
        // places.
        if (g && g->bUNLOCKED() && wanted.size() < 5 && std::find(wanted.begin(), wanted.end(), g) == wanted.end())
            wanted.push_back(g);
    }
    auto& bar = armory->m_mainEquitpedWeapon;
    int filled = 0;
    for (const auto& slot : bar.LIST_BUTTON_WEAPON_EQUITPED)
        if (slot && slot->_gundata) ++filled;
    ArmoryHand hand{*armory, *_driver, [this](engine::GameObject* w) { Tap(w); }};
    for (GunData* g : wanted) {
        if (g->DATA().bEquiped) continue;
        if (hand.OpenTab(PANEL::weapon)) return true;
        if (filled >= static_cast<int>(bar.LIST_BUTTON_WEAPON_EQUITPED.size())) {
            // Full: take off an equipped gun the plan does not want.
            for (const auto& slot : bar.LIST_BUTTON_WEAPON_EQUITPED)
                if (slot && slot->_gundata && std::find(wanted.begin(), wanted.end(), slot->_gundata) == wanted.end()) {
                    Tap(ObjectOf(slot->_button));
                    return true;
                }
            // Each occupied slot holds a wanted gun, so there is nothing to take off and the bar
            // stays as it is.
            return false;
        }
        TrackWeapon* row = GunRow(*armory, g);
        if (!row || !row->buEquip) continue;
        Log().info("equip: {}", g->strNAME);
        // The equip button sits on the row itself, so a visible row need not be picked; Pick
        // serves here only to scroll towards it.
        if (!engine::IsInsideItsMasks(row->buEquip->gameObject())) {
            if (hand.Pick(row, armory->m_MainPanelWeapon.CURRENT_TRACK, armory->m_MainPanelWeapon.LIST_TRACK))
                return true;
        }
        if (++_attempts > 12) return _stopBuying = true;
        Tap(ObjectOf(row->buEquip));
        return true;
    }
    return false;
}

// Ammunition for every equipped gun that spends it, as far as the gems go.
bool CampaignBot::Refill() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    if (!armory) return false;
    ArmoryHand hand{*armory, *_driver, [this](engine::GameObject* w) { Tap(w); }};
    auto& guns = armory->m_MainPanelWeapon;
    for (TrackWeapon* row : guns.LIST_TRACK) {
        GunData* g = row ? row->GUN_DATA : nullptr;
        // Default guns and those with endless ammunition need no refill, and guns off the bar are
        // not worth gems now.
        if (!g || !g->m_data || !g->DATA().bEquiped || g->DATA().bIsDefaultGun || g->DATA().bIsInfiniteAmmo) continue;
        const int missing = g->iMaxAmmo - g->DATA().iCurrentAmmo;
        // A full gun is passed over, as is one whose ammunition is not sold in lots.
        if (missing <= 0 || g->iAmmoToBuy <= 0) continue;
        // A gap of at least one lot costs the full price, a smaller one its partial price: with
        // lots of 50, 80 missing rounds are charged as a lot and 20 as a part.
        const int price =
            missing >= g->iAmmoToBuy ? g->iPriceToBuyAmmo : MainPanelWeapon::PriceOfPartialRefill(*g, missing);
        // Skipped and not waited for, unlike a plan step: another gun's ammunition may still be
        // within reach.
        if (price > Gems()) continue;
        if (hand.OpenTab(PANEL::weapon)) return true;
        if (hand.Pick(row, guns.CURRENT_TRACK, guns.LIST_TRACK)) return true;
        // The count goes on from the purchases and equips already made on this visit, so fewer
        // than 40 taps may be left.
        if (++_attempts > 40) return _stopBuying = true;
        Tap(ObjectOf(guns.buBuyAmmo));
        return true;
    }
    return false;
}

// Supports topped up to the plan's counts with what is left.
bool CampaignBot::StockSupports() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    TheWeaponManager* items = TheWeaponManager::Instance();
    if (!_plan || !armory || !items) return false;
    ArmoryHand hand{*armory, *_driver, [this](engine::GameObject* w) { Tap(w); }};
    auto& panel = armory->m_MainPanelSupport;
    for (const auto& [kind, count] : _plan->stock) {
        SupportData* s = items->GetSupport(kind);
        if (!s || !s->m_data) continue;
        // The goal never exceeds what can be held: a plan for 10 with a maximum of 5 stops at 5. A
        // support that costs too much is passed over for the next.
        if (s->DATA().iCurrentValue >= std::min(count, s->iMaxValue) || s->iPrice > Gems()) continue;
        if (hand.OpenTab(PANEL::exploisives)) return true;
        if (hand.Pick(SupportRow(*armory, s), panel.CURRENT_TRACK, panel.LIST_TRACK)) return true;
        if (++_attempts > 40) return _stopBuying = true;
        Tap(ObjectOf(panel.buBuy));
        return true;
    }
    return false;
}

// ---- level ----------------------------------------------------------------------------------------------------

// The level bot plays; once it has taken a victory's gems, the victory popup's continue leads back to the map.
void CampaignBot::OnLevel() {
    // Both are needed: the flag says the level bot has reported its victory, and the popup must be
    // up before its button can be tapped.
    if (!_levelOver || !Showing(POP_UP::victory)) return;
    const TheUiManager* ui = TheUiManager::Instance();
    // The list is indexed by the popup's enum value.
    engine::GameObject* popup = ui ? ui->LIST_POP_UP[static_cast<size_t>(POP_UP::victory)].objPopup : nullptr;
    if (Victory* v = popup ? popup->GetComponent<Victory>() : nullptr) Tap(v->buContinue);
}

// ---- taps -----------------------------------------------------------------------------------------------------

void CampaignBot::Tap(engine::GameObject* widget) {
    // A widget that is missing, hidden or not part of the interface gets no tap and sets no pause,
    // so the caller tries again in the next frame.
    if (!widget || !widget->activeInHierarchy() || !widget->GetComponent<engine::RectTransform>()) return;
    TapScreen(engine::RectOf(*widget).ScreenCentre());
}

void CampaignBot::TapScreen(engine::Vector2 screen) {
    // Only the press happens here. Update lets go at the same point in its next frame, and the
    // pause starts to run after that.
    _driver->Press(screen);
    _pendingRelease = true;
    _releaseAt = screen;
    _cooldown = kTapPause;
}
