// The wallet popup over the real level map, linking through the real account client against a local service:
// its look unlinked and linked, the code typed and sent as typed (64 characters at most), the linked look within
// a second, Disconnect forgetting both stores and sending nothing, every refusal and failure on the error line
// with nothing stored, a link the keyring cannot keep, the keys, and the map's reminder following "Wallet".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/net/CurlHttpClient.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "game/online/ApiManager.hpp"
#include "game/online/FakeService.hpp"
#include "game/online/WalletConnect.hpp"
#include "game/screens/MapWorld.hpp"

namespace {

using online_testing::FakeService;

// A keyring stand-in: entries in memory, reported as kept across restarts, as the Secret Service's are.
class KeyringStandIn final : public engine::CredentialStore {
public:
    engine::Pending<engine::CredentialResult> Load(std::string key) override { return Kept(_memory.LoadNow(key)); }
    engine::Pending<engine::CredentialResult> Save(std::string key, std::string value) override {
        return Kept(_memory.SaveNow(key, std::move(value)));
    }
    engine::Pending<engine::CredentialResult> Delete(std::string key) override { return Kept(_memory.DeleteNow(key)); }
    bool persistent() const override { return true; }
    std::string Peek(const std::string& key) { return _memory.LoadNow(key).value; }

private:
    static engine::Pending<engine::CredentialResult> Kept(engine::CredentialResult r) {
        r.persistent = true;
        return engine::Pending<engine::CredentialResult>::Ready(std::move(r));
    }
    engine::MemoryCredentialStore _memory;
};

class WalletPopup : public map_test::MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        auto store = std::make_unique<KeyringStandIn>();
        keyring = store.get();
        engine::Credentials::SetStore(std::move(store));
        engine::CurlHttpSettings s;
        s.totalTimeoutMs = 1500;  // the silent service; the real 15 s would only make the test slow
        std::string problem;
        engine::Http::SetClient(engine::CurlHttpClient::Create(s, &problem));
        ASSERT_TRUE(ApiManager::GameApi::SetUrl(service.url()));
        mapServices.netLive = mapServices.nftLive = true;
        CheckedInToday();
        OpenMap();
    }
    void TearDown() override {
        MapWorld::TearDown();
        engine::Http::SetClient(nullptr);
        engine::Credentials::SetStore(nullptr);
        ApiManager::GameApi::SetUrl("");
    }

    // Opens the popup from the map's wallet button and lets its first look come (0.1 s).
    void OpenPopup() {
        Tap(map->buWalletConnect);
        ASSERT_TRUE(Showing(POP_UP::wallet_connect));
        popup = WalletConnect::Instance();
        ASSERT_NE(popup, nullptr);
        StepSeconds(0.15f);
    }
    void Type(const std::string& text) {
        engine::EventSystem::PushText(text);
        Step();
    }
    // Presses Connect and steps until the link request has ended (and its token is stored).
    void ConnectAndWait() {
        const size_t before = service.Count("/connectAccount");
        Tap(popup->buCncctWal);
        ASSERT_TRUE(StepUntil(
            [&] { return service.Count("/connectAccount") > before && !ApiManager::Instance()->linkInFlight(); }));
        Step(3);
    }

    std::string Label() const { return LabelOf(popup->buCncctWal)->text; }
    int LabelSize() const { return LabelOf(popup->buCncctWal)->fontSize; }
    static engine::Text* LabelOf(engine::Button* b) {
        return b->transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    }
    bool Note() const { return popup->buCncctWal->transform().Find("NOTE")->gameObject().activeSelf(); }
    bool MapNote() const { return map->buWalletConnect->transform().Find("NOTE2")->gameObject().activeSelf(); }
    std::string Error() const { return popup->errorMsg->text; }
    std::string Field() const { return popup->WalletAddress->text(); }
    bool OnDisk(const std::string& text) {
        std::ifstream file(dir.File("prefs.json"));
        std::stringstream all;
        all << file.rdbuf();
        return all.str().find(text) != std::string::npos;
    }
    void ExpectUnlinkedLook() {
        EXPECT_EQ(Label(), "Connect");
        EXPECT_EQ(LabelSize(), 38);
        EXPECT_TRUE(Note());
        EXPECT_FALSE(popup->WalletAddress->readOnly);
        EXPECT_TRUE(MapNote());
        EXPECT_EQ(engine::Prefs::GetString("Wallet"), "");
        EXPECT_EQ(keyring->Peek("Token"), "");
    }

    FakeService service;
    KeyringStandIn* keyring = nullptr;
    WalletConnect* popup = nullptr;
};

TEST_F(WalletPopup, UnlinkedItOffersConnectAndAnEmptyFieldSendsNothing) {
    EXPECT_TRUE(MapNote());  // no account yet: the map asks for a look
    OpenPopup();
    ExpectUnlinkedLook();
    EXPECT_EQ(Error(), "");
    EXPECT_TRUE(popup->WalletAddress->isFocused());  // the keyboard goes to the field at once
    EXPECT_FLOAT_EQ(popup->buCncctWal->gameObject().GetComponent<engine::Image>()->color.g, 1.0f);
    Sounds();

    Tap(popup->buCncctWal);
    StepSeconds(0.5f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click_next"});
    EXPECT_EQ(service.Count("/connectAccount"), 0u);
    EXPECT_EQ(Error(), "");
    ExpectUnlinkedLook();
}

// Typed and sent as typed, spaces and letter case included (the service tidies it); Return connects. The
// linked look follows within a second, without reopening the popup, and the map's reminder goes at once.
TEST_F(WalletPopup, ACodeTypedAndReturnLinkAndTheLinkedLookFollowsWithinASecond) {
    OpenPopup();
    Type(" ab12");
    Type("cd34 ");
    EXPECT_EQ(Field(), " ab12cd34 ");
    KeyTap(engine::Key::Return);
    ASSERT_TRUE(StepUntil([&] { return !engine::Prefs::GetString("Wallet").empty(); }));
    EXPECT_EQ(service.Last("/connectAccount").body, R"({"code":" ab12cd34 "})");
    EXPECT_EQ(engine::Prefs::GetString("Wallet"), "acc-1");
    EXPECT_TRUE(OnDisk("acc-1"));  // flushed
    EXPECT_EQ(keyring->Peek("Token"), "tok-link-5150");
    EXPECT_FALSE(OnDisk("tok-link-5150"));  // the token never goes to the preference file
    EXPECT_FALSE(MapNote());
    EXPECT_EQ(Error(), "");

    StepSeconds(1.0f);
    EXPECT_EQ(Label(), "Disconnect");
    EXPECT_EQ(LabelSize(), 32);
    EXPECT_FALSE(Note());
    EXPECT_EQ(Field(), "Wallet linked");
    EXPECT_TRUE(popup->WalletAddress->readOnly);
    // Read-only: a click and typing change nothing, and Return does not unlink.
    Tap(popup->WalletAddress->gameObject());
    Type("XYZ");
    KeyTap(engine::Key::Return);
    EXPECT_EQ(Field(), "Wallet linked");
    EXPECT_EQ(engine::Prefs::GetString("Wallet"), "acc-1");
    EXPECT_EQ(service.Count("/connectAccount"), 1u);
}

// Disconnect forgets both at once, sends nothing, and gives back an empty field to type into.
TEST_F(WalletPopup, DisconnectClearsWalletAndTokenAndSendsNothing) {
    OpenPopup();
    Type("AB12CD34");
    ConnectAndWait();
    StepSeconds(1.0f);
    ASSERT_EQ(Label(), "Disconnect");
    const size_t sent = service.seen.size();

    Tap(popup->buCncctWal);
    Step(3);
    EXPECT_EQ(Field(), "");
    ExpectUnlinkedLook();
    EXPECT_FALSE(OnDisk("acc-1"));
    StepSeconds(2);
    EXPECT_EQ(service.seen.size(), sent);
    Type("NEW1");
    EXPECT_EQ(Field(), "");  // the field is editable again, but the keyboard went with the edit
    Tap(popup->WalletAddress->gameObject());
    Type("NEW1");
    EXPECT_EQ(Field(), "NEW1");
}

TEST_F(WalletPopup, TheFieldTakesAtMostSixtyFourCharacters) {
    OpenPopup();
    Type(std::string(60, 'A'));
    Type("BCDEFGHIJK");  // a paste that runs past the limit is cut there
    EXPECT_EQ(Field(), std::string(60, 'A') + "BCDE");
    Type("Z");
    EXPECT_EQ(Field().size(), 64u);
    ConnectAndWait();
    EXPECT_EQ(service.Last("/connectAccount").body, R"({"code":")" + std::string(60, 'A') + R"(BCDE"})");
}

// Refused or failed, the error line says why, nothing is stored, and Connect can be pressed again.
TEST_F(WalletPopup, RefusalsAndFailuresShowOnTheErrorLineAndStoreNothing) {
    const struct {
        const char* name;
        int status;
        std::string answer;
        std::string error;
    } cases[] = {
        {"the service's message", 200, R"({"success":false,"message":"This code has expired"})",
         "This code has expired"},
        {"a refusal without a message", 200, R"({"success":false,"message":""})", "Network Error"},
        {"status 500", 500, R"({"success":true,"accountId":"acc-1","token":"t"})", "Network Error"},
        {"not the service's answer", 200, "<html>portal</html>", "Network Error"},
        {"success without a token", 200, R"({"success":true,"accountId":"acc-1","token":""})", "Network Error"},
    };
    OpenPopup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.Set(c.status);
        {
            std::lock_guard lock(service.mutex);
            service.link = c.answer;
        }
        popup->WalletAddress->SetText("AB12CD34");
        ConnectAndWait();
        EXPECT_EQ(Error(), c.error);
        StepSeconds(1.0f);
        ExpectUnlinkedLook();
    }
}

TEST_F(WalletPopup, ALinkThatOnlyThisRunKeepsSaysSoOnTheErrorLine) {
    engine::Credentials::SetStore(std::make_unique<engine::MemoryCredentialStore>());
    OpenPopup();
    Type("AB12CD34");
    ConnectAndWait();
    EXPECT_EQ(engine::Prefs::GetString("Wallet"), "acc-1");
    EXPECT_EQ(Error(), WalletConnect::kLinkNotKept);
    StepSeconds(1.0f);
    EXPECT_EQ(Label(), "Disconnect");
}

// A service that never answers: "CONNECTING..." while the request is out, a second press sends nothing, and
// the client's time limit ends it as a failed request.
TEST_F(WalletPopup, ALinkInFlightShowsItAndEndsAsANetworkError) {
    net_testing::SilentListener silent;
    ASSERT_TRUE(ApiManager::GameApi::SetUrl("http://127.0.0.1:" + std::to_string(silent.port()) + "/api/v1"));
    OpenPopup();
    Type("AB12CD34");
    Tap(popup->buCncctWal);
    EXPECT_TRUE(popup->objBusy->activeSelf());
    EXPECT_EQ(Error(), "");
    Tap(popup->buCncctWal);  // ignored while the first is out
    EXPECT_EQ(engine::Http::Client().InFlight(), 1u);
    ASSERT_TRUE(StepUntil([&] { return !ApiManager::Instance()->linkInFlight(); }));
    Step();
    EXPECT_FALSE(popup->objBusy->activeSelf());
    EXPECT_EQ(Error(), "Network Error");
    ExpectUnlinkedLook();
}

// Escape closes (with the same sound as the close button), the repeated look-up stops with it, and the map's
// reminder is refreshed; opening again starts the look-up again with an empty error line.
TEST_F(WalletPopup, EscapeClosesAndTheLookUpRunsOnlyWhileShown) {
    OpenPopup();
    popup->errorMsg->text = "Network Error";
    EXPECT_TRUE(popup->IsInvoking(&WalletConnect::SetUp));
    Sounds();
    KeyTap(engine::Key::Escape);
    EXPECT_FALSE(Showing(POP_UP::wallet_connect));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click_next"});
    EXPECT_FALSE(popup->IsInvoking(&WalletConnect::SetUp));

    // Linked meanwhile (another run, say): the next opening shows it 0.1 s in.
    engine::Prefs::SetString("Wallet", "acc-9");
    Tap(map->buWalletConnect);
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Label(), "Connect");
    StepSeconds(0.15f);
    EXPECT_EQ(Label(), "Disconnect");
    // The close button does what Escape does.
    Tap(popup->buClose);
    EXPECT_FALSE(Showing(POP_UP::wallet_connect));
    EXPECT_FALSE(MapNote());
}

}  // namespace
