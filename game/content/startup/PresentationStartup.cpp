/*
 * Registers the menu content, opens the popup asked for on the command line and saves the player
 * record on certain lifecycle events. The popup's name passes through three stages: parsing stores
 * it, configure checks it with PopupOption::Check, and start hands it to a PopupOnStart object
 * that waits for a usable scene. Check and PopupOnStart split the name in the same way, so a
 * change to the format must be made in both.
 */
#include "game/content/startup/PresentationStartup.hpp"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/Note.hpp"
#include "game/screens/VictoryReward.hpp"
#include "game/services/TheUiManager.hpp"

namespace content {

namespace {

void ShowSampleReward(const std::string& name) {
    using R = TheEnumManager::REWARD;
    // An empty name picks the day-one gem; any other name is looked up and may give no value.
    const auto kind = name.empty() ? std::optional<R>(R::check_in_d1_gem) : TheEnumManager::FromName<R>(name);
    TheDataManager* data = TheDataManager::Instance();
    // The condition groups as (kind && data) ? ... : nullptr, so an unknown name, an absent data
    // manager and a reward missing from the catalogue all end in the warning.
    if (RewardData* reward = kind && data ? data->GetReward(*kind) : nullptr)
        VictoryReward::SetReward(reward);
    else
        engine::Log("App").warn("--popup reward:{}: the item catalogue has no such reward", name);
}

// Opens the --popup popup once the first scene runs and no scene change is under way, then goes.
class PopupOnStart : public engine::Component {
public:
    std::string popupName;
    void Update() override {
        TheUiManager* ui = TheUiManager::Instance();
        // Returning without destroying the object means the next Update tries again.
        if (!ui || ui->bLoadingScene) return;
        std::string kind = popupName, note;
        // Splits at the first colon: "reward:check_in_d3_grenade" gives kind "reward" and note
        // "check_in_d3_grenade", while "pause" leaves the note empty. The note is copied before
        // resize cuts it off.
        if (const auto colon = kind.find(':'); colon != std::string::npos) {
            note = kind.substr(colon + 1);
            kind.resize(colon);
        }
        const auto popup = TheEnumManager::FromName<TheUiManager::POP_UP>(kind);
        if (popup) {
            ui->ShowPopup(*popup);
            if (!ui->isShowing(*popup))
                engine::Log("App").warn("--popup {}: this popup does not show in the {} scene", kind,
                                        TheUiManager::SceneName(ui->CURRENT_SCENE));
            if (*popup == TheUiManager::POP_UP::note) Note::SetNote(note.empty() ? "no_gem" : note);
            // The reward popup shows what the game hands it; opened alone it would be an empty frame, so it
            // shows a reward of the catalogue (taking it gives it, as in play).
            if (*popup == TheUiManager::POP_UP::reward) ShowSampleReward(note);
        }
        // Runs whether or not the popup showed, so there is one attempt and no repeat.
        engine::Destroy(&gameObject());
    }
};

}  // namespace

StartupStep PresentationStep() {
    auto popup = std::make_shared<PopupOption>();
    return {
        .addOptions =
            [popup](CLI::App& cli) {
                cli.add_option("--popup", popup->name,
                               "Open a popup over the first scene: setting, pause, note, about_us, rate, ... "
                               "(note:<name> picks the note, e.g. note:reset_game; reward:<name> the reward, e.g. "
                               "reward:check_in_d3_grenade)")
                    ->group(engine::kOptionGroupRun);
            },
        .configure = [popup](const engine::AppOptions&) { return PopupOption::Check(popup->name); },
        .start =
            [popup](engine::World& world) {
                // Comes before the early return, because the menu is needed with or without
                // --popup.
                RegisterMenuContent();
                if (popup->name.empty()) return;
                engine::GameObject* obj = world.CreateObject("PopupOnStart");
                obj->AddComponent<PopupOnStart>()->popupName = popup->name;
                // Keeps the waiting object alive across a scene change, so its Update can still
                // run in the scene that follows.
                world.DontDestroyOnLoad(obj);
            },
        .firstScene = {},
        .onLifecycle = SaveOnLifecycle,
    };
}
void SaveOnLifecycle(engine::LifecycleEvent e) {
    using E = engine::LifecycleEvent;
    // One departure can bring more than one of these events, for instance focus loss and then
    // quit; each saves again.
    if (e != E::FocusLost && e != E::WillEnterBackground && e != E::Quit) return;
    if (TheDataManager* data = TheDataManager::Instance()) data->SaveDataPlayer();
}

std::string PopupOption::Check(const std::string& name) {
    if (name.empty()) return {};
    std::string kind = name, note;
    if (const auto colon = kind.find(':'); colon != std::string::npos) {
        note = kind.substr(colon + 1);
        kind.resize(colon);
    }
    // Refuses an unknown kind and lists the known names, separated by commas.
    if (!TheEnumManager::FromName<TheUiManager::POP_UP>(kind)) {
        std::string known;
        for (auto n : TheEnumManager::Names<TheUiManager::POP_UP>())
            known += (known.empty() ? "" : ", ") + std::string(n);
        return "--popup: unknown popup '" + kind + "' (one of: " + known + ")";
    }
    if (!note.empty() && kind == "reward") {
        // Checks the name against the enum only; whether the catalogue holds that reward is found
        // out later, in ShowSampleReward.
        if (TheEnumManager::FromName<TheEnumManager::REWARD>(note)) return {};
        return "--popup: '" + name + "': no such reward (e.g. reward:check_in_d3_grenade, reward:unlock_gun_ak47)";
    }
    // "pause:no_gem" is refused because only note takes a note, and "note:" with nothing after it
    // passes and later shows no_gem.
    if (!note.empty() && (kind != "note" || !Note::Message(note)))
        return "--popup: '" + name +
               "': only the note popup takes a note, one of no_gem, reset_game, "
               "no_enought_star, no_enought_star_to_upgrade, buy_nft (and the reward popup a reward)";
    return {};
}

}  // namespace content
