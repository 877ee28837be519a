// The online account through the game's own screens, with the reference service as a real process on loopback:
// the level map, the wallet popup (the code typed by scripted keys), the armory's sync, the save file. The game
// runs in this process with its persistent managers and real scenes, stepped frame by frame until each exchange
// ends; the service is set up by its operator commands. Then a service that comes up while the map is open.
// Every fault of the exchange (refused, silent, 500, garbage, 10 MB, untrusted) is met in online_tests, against
// the same client and the screens' failure paths; a real process adds nothing to those.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "ServerTestSupport.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/CurlHttpClient.hpp"
#include "engine/net/TestServer.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/levelselection/LevelSelectionScene.hpp"
#include "game/content/weapon/WeaponScene.hpp"
#include "game/data/GunData.hpp"
#include "game/online/ApiManager.hpp"
#include "game/online/WalletConnect.hpp"
#include "game/screens/MainCode_LevelSelection.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/TrackWeapon.hpp"
#include "game/services/PresentationWorld.hpp"
#include "support/UiTaps.hpp"

namespace {

using accounts::testing::ChildProcess;
using accounts::testing::RunProcess;
using W = TheEnumManager::WEAPON;
using LEVEL = TheEnumManager::ITEM_LEVEL;
using SCENE = TheUiManager::SCENE;
using POP_UP = TheUiManager::POP_UP;

class AccountGameE2E : public presentation_test::PresentationWorld {
protected:
    void SetUp() override {
        PresentationWorld::SetUp();
        graphics = std::make_unique<engine::Graphics>(std::make_unique<engine::NullRenderBackend>());
        graphics->Install(*world);
        engine::EventSystem::Reset();
        engine::Input::SetScreenSize(1920, 1080);
        db = (service_dir.path() / "accounts.sqlite").string();
        auto store = std::make_unique<engine::MemoryCredentialStore>();
        tokens = store.get();
        engine::Credentials::SetStore(std::move(store));
        content::RegisterMenuContent();
        content::RegisterLevelSelectionContent();
        content::RegisterWeaponContent();
    }
    void TearDown() override {
        PresentationWorld::TearDown();
        graphics.reset();
        engine::Http::SetClient(nullptr);
        engine::Credentials::SetStore(nullptr);
        ApiManager::GameApi::SetUrl("");
        StopService();
    }

    // ---- the service ------------------------------------------------------------------------------------------
    // `lastline-accounts serve` on loopback (a given port, or any free one); returns its base address.
    std::string StartService(int port = 0) {
        service = std::make_unique<ChildProcess>(std::vector<std::string>{
            LASTLINE_ACCOUNTS_EXE, "serve", "--listen", "127.0.0.1:" + std::to_string(port), "--database", db});
        // "lastline-accounts: listening on http://127.0.0.1:PORT/api/v1"
        std::string line = service->ReadLine();
        const auto at = line.find("http://");
        EXPECT_NE(at, std::string::npos) << line;
        if (at == std::string::npos) return {};
        line = line.substr(at);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        return line;
    }
    void StopService() {
        if (!service) return;
        service->Signal(SIGTERM);
        service->Wait();
        service.reset();
    }
    std::string Operator(std::vector<std::string> args) {
        args.insert(args.begin(), LASTLINE_ACCOUNTS_EXE);
        args.push_back("--database");
        args.push_back(db);
        auto r = RunProcess(args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return r.LastLine();
    }

    // ---- the game -----------------------------------------------------------------------------------------------
    // The game as it starts with this service address: the client, the persistent managers (the account client
    // asks for the marketplace link at once), and a player who has won a few levels and taken today's check-in,
    // so the map opens with nothing over it.
    void StartGame(const std::string& url) {
        std::string problem;
        auto client = engine::CurlHttpClient::Create({}, &problem);
        ASSERT_TRUE(client) << problem;
        engine::Http::SetClient(std::move(client));
        ASSERT_TRUE(ApiManager::GameApi::SetUrl(url)) << url;
        world->BeginBuild();
        content::BuildPersistentManagers(*world);
        world->EndBuild();
        Step();
        ui = TheUiManager::Instance();
        api = ApiManager::Instance();
        ThePlayerData& r = TheDataManager::Instance()->thisPlayerData;
        r.LIST_STAR = {3, 3, 2};
        const CalendarDate today = GameClock::Today();
        r.iCurrentDay = 0;
        r.iCheckInDay = today.day;
        r.iCheckInMonth = today.month;
        r.iCheckInYear = today.year;
    }
    void Load(SCENE scene) {
        ui->LoadScene(scene);
        for (int i = 0; i < 120 && ui->bLoadingScene; ++i)
            Step();
        StepSeconds(1);  // the screen has settled
    }
    MainCode_LevelSelection* OpenMap() {
        Load(SCENE::LevelSelection);
        return MainCode_LevelSelection::Instance();
    }
    // The armory, once its account request has ended (it always does, within the client's limits).
    MainCode_Weapon* OpenArmory() {
        Load(SCENE::Weapon);
        MainCode_Weapon* armory = MainCode_Weapon::Instance();
        EXPECT_NE(armory, nullptr);
        if (!armory) return nullptr;
        EXPECT_TRUE(StepUntil([&] { return !armory->m_MainPanelWeapon.IsAccountSyncPending(); }));
        Step();
        return armory;
    }
    void Tap(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        const engine::Vector2 p = testing_support::ScreenCentre(b->gameObject());
        input->Press(p);
        Step();
        input->Release(p);
        Step();
    }
    void Key(engine::Key k) {
        input->KeyTap(k);
        Step(2);
    }
    // Opens the wallet popup from the map, types the code key by key and presses Return; steps until the link
    // request has ended and its outcome is stored.
    WalletConnect* LinkWithCode(MainCode_LevelSelection* map, const std::string& code) {
        Tap(map->buWalletConnect);
        EXPECT_TRUE(ui->isShowing(POP_UP::wallet_connect));
        WalletConnect* popup = WalletConnect::Instance();
        StepSeconds(0.2f);
        for (char c : code) {
            engine::EventSystem::PushText(std::string(1, c));
            Step();
        }
        Key(engine::Key::Return);
        EXPECT_TRUE(StepUntil([&] { return !api->linkInFlight(); }));
        StepSeconds(1.1f);  // the token stored, and the popup's next look
        return popup;
    }
    static std::string LabelOf(engine::Button* b) {
        auto* t = b->gameObject().GetComponentInChildren<engine::Text>(true);
        return t ? t->text : std::string();
    }
    GunData* Gun(W w) { return TheWeaponManager::Instance()->GetWeapon(w); }
    std::string Token() { return tokens->LoadNow("Token").value; }
    ThePlayerData SavedRecord() {
        PlayerSaveFile file(dir.File("PlayerData.xml"));
        const auto bytes = SaveFileSystem::Real().Read(dir.File("PlayerData.xml"));
        EXPECT_TRUE(bytes.has_value()) << "no save file in " << dir.path();
        if (!bytes) return {};
        auto loaded = file.Decode(*bytes);
        EXPECT_EQ(loaded.status, PlayerSaveFile::Decoded::Status::Ok);
        return loaded.record;
    }

    accounts::testing::TempDir service_dir;
    std::string db;
    std::unique_ptr<ChildProcess> service;
    std::unique_ptr<engine::Graphics> graphics;
    ApiManager* api = nullptr;
    engine::MemoryCredentialStore* tokens = nullptr;
};

TEST_F(AccountGameE2E, LinkInThePopupSyncInTheArmoryRevokeAndDisconnect) {
    const std::string account = Operator({"create-account", "soldier@example.org"});
    Operator({"grant-nft", account, "Bazooka", "5", "--infinite-ammo"});
    Operator({"set-market-link", "https://market.example.org/last-line"});
    const std::string code = Operator({"issue-code", account});
    StartGame(StartService());
    ASSERT_TRUE(StepUntil([&] { return api->isNetLive && api->isNFTLive; }));

    MainCode_LevelSelection* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(LabelOf(map->buShop), "Shop");
    EXPECT_EQ(LabelOf(map->buWalletConnect), "Connect Wallet");
    EXPECT_TRUE(map->buWalletConnect->transform().Find("NOTE2")->gameObject().activeSelf());

    // Before linking, the armory locks the NFT guns.
    MainCode_Weapon* armory = OpenArmory();
    ASSERT_NE(armory, nullptr);
    EXPECT_FALSE(Gun(W::bazoka)->bUNLOCKED());

    map = OpenMap();
    ASSERT_NE(map, nullptr);
    WalletConnect* popup = LinkWithCode(map, code);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(engine::Prefs::GetString("Wallet"), account);
    EXPECT_EQ(Token().size(), 64u);
    EXPECT_EQ(LabelOf(popup->buCncctWal), "Disconnect");
    EXPECT_EQ(popup->WalletAddress->text(), "Wallet linked");
    // This test's store is memory only, and the popup says so.
    EXPECT_EQ(popup->errorMsg->text, WalletConnect::kLinkNotKept);
    EXPECT_FALSE(map->buWalletConnect->transform().Find("NOTE2")->gameObject().activeSelf());
    Tap(popup->buClose);

    // The armory's sync unlocks the bazooka at level 5 with infinite ammunition; equipped by keys (down to its
    // row, Return), its slot shows "∞".
    armory = OpenArmory();
    ASSERT_NE(armory, nullptr);
    EXPECT_TRUE(Gun(W::bazoka)->bUNLOCKED());
    EXPECT_EQ(Gun(W::bazoka)->DATA().eLevel, LEVEL::level_5);
    EXPECT_TRUE(Gun(W::bazoka)->DATA().bIsInfiniteAmmo);
    MainPanelWeapon& panel = armory->m_MainPanelWeapon;
    for (int i = 0; i < 10 && (!panel.CURRENT_TRACK || panel.CURRENT_TRACK->GUN_DATA != Gun(W::bazoka)); ++i)
        Key(engine::Key::Down);
    ASSERT_EQ(panel.CURRENT_TRACK->GUN_DATA, Gun(W::bazoka));
    EXPECT_EQ(panel.txtAmmo->text, "∞");
    Key(engine::Key::Return);
    MainEquipedWeapon::SubWeapon* slot = armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(W::bazoka));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->txtAmmo->text, "∞");

    // Leaving saves it.
    ASSERT_NE(OpenMap(), nullptr);
    {
        const ThePlayerData saved = SavedRecord();
        const WeData* bazooka = saved.GetWeapon(W::bazoka);
        ASSERT_NE(bazooka, nullptr);
        EXPECT_TRUE(bazooka->bUnlocked);
        EXPECT_TRUE(bazooka->bEquiped);
        EXPECT_EQ(bazooka->eLevel, LEVEL::level_5);
        EXPECT_TRUE(bazooka->bIsInfiniteAmmo);
    }

    // The NFT revoked: the next visit locks the bazooka and takes it off.
    Operator({"revoke-nft", account, "Bazooka"});
    armory = OpenArmory();
    ASSERT_NE(armory, nullptr);
    EXPECT_FALSE(Gun(W::bazoka)->bUNLOCKED());
    EXPECT_FALSE(Gun(W::bazoka)->DATA().bEquiped);
    EXPECT_EQ(Gun(W::bazoka)->DATA().eLevel, LEVEL::level_1);
    EXPECT_EQ(armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(W::bazoka)), nullptr);
    const auto& equipped = TheWeaponManager::Instance()->LIST_EQUIPED_WEAPON;
    EXPECT_EQ(std::count(equipped.begin(), equipped.end(), Gun(W::bazoka)), 0);

    // Disconnect forgets both.
    map = OpenMap();
    ASSERT_NE(map, nullptr);
    Tap(map->buWalletConnect);
    popup = WalletConnect::Instance();
    StepSeconds(0.2f);
    ASSERT_EQ(LabelOf(popup->buCncctWal), "Disconnect");
    Tap(popup->buCncctWal);
    Step(3);
    EXPECT_EQ(engine::Prefs::GetString("Wallet"), "");
    EXPECT_EQ(Token(), "");
    EXPECT_EQ(LabelOf(popup->buCncctWal), "Connect");
    EXPECT_TRUE(map->buWalletConnect->transform().Find("NOTE2")->gameObject().activeSelf());
}

// The service is down when the game starts: the map says so, and once the service is started it shows "Shop"
// within a minute of game time. The worst moment to start it is just after the client's ask has failed, a whole
// minute before the next; the map, opened half a minute after the start, looks on its own minute as well, and
// must not add its own wait to the client's.
TEST_F(AccountGameE2E, AServiceThatComesUpIsShownWithinAMinute) {
    Operator({"set-market-link", "https://market.example.org/last-line"});
    const int port = net_testing::UnusedPort();
    engine::LogCapture log;
    auto failedAsks = [&] {
        const auto lines = log.Lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("[Api] Fail! the account service cannot be reached") != std::string::npos;
        });
    };
    StartGame("http://127.0.0.1:" + std::to_string(port) + "/api/v1");
    ASSERT_TRUE(StepUntil([&] { return failedAsks() == 1; }));
    StepSeconds(30);
    MainCode_LevelSelection* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(LabelOf(map->buShop), "Disconnected");
    EXPECT_EQ(LabelOf(map->buWalletConnect), "Disconnected");
    Tap(map->buWalletConnect);  // offline: the popup does not open
    EXPECT_FALSE(ui->isShowing(POP_UP::wallet_connect));

    ASSERT_TRUE(StepUntil([&] { return failedAsks() == 2; }));
    ASSERT_FALSE(StartService(port).empty());
    const double started = engine::Time::time();
    // Real time passes between the frames too, for the exchange that goes out meanwhile; while one is in flight
    // no frame is stepped, so the time a loaded machine's loopback takes to answer is not counted as the
    // game's own wait (the test is about when the game asks, not how fast this machine answers).
    while (LabelOf(map->buShop) != "Shop" && engine::Time::time() - started < 121) {
        for (int waited = 0; waited < 5000 && engine::Http::Client().InFlight() > 0; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(LabelOf(map->buShop), "Shop");
    EXPECT_LE(engine::Time::time() - started, 60.5);
    EXPECT_EQ(LabelOf(map->buWalletConnect), "Connect Wallet");
}

}  // namespace
