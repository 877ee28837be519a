// Sections: lifecycle · clicks and keys · connect and disconnect · the stored state · the link's answer
#include "game/online/WalletConnect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/online/ApiManager.hpp"

namespace {
constexpr const char* kWalletKey = "Wallet";
constexpr const char* kLinkedText = "Wallet linked";
constexpr const char* kFieldSprite = "sprites/ui/input_field";
constexpr const char* kFieldFocusedSprite = "sprites/ui/input_field_focused";

spdlog::logger& Log() {
    return engine::Log("Wallet");
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

// ---------------------------------------------------------------------------
// lifecycle

void WalletConnect::Awake() {
    if (!RegisterInstance(this)) return;
    // Bound here rather than in Start: the popup wakes when it is first shown, and a tap in that same frame
    // is dispatched before any Start runs.
    for (engine::Button* b : {buClose, buCncctWal})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
    if (WalletAddress) WalletAddress->characterLimit = kCodeLimit;
}

void WalletConnect::Start() {
    SetText(errorMsg, "");
}

void WalletConnect::OnEnable() {
    SetText(errorMsg, "");
    InvokeRepeating(&WalletConnect::SetUp, kFirstSetUp, kSetUpInterval);
    // The field takes the keyboard at once (on a phone the on-screen keyboard comes up): typing the code is
    // the one thing to do here.
    if (WalletAddress && !IsLinked()) engine::EventSystem::SetSelected(WalletAddress);
}

void WalletConnect::OnDisable() {
    CancelInvoke(&WalletConnect::SetUp);
    if (WalletAddress) WalletAddress->EndEdit();
}

void WalletConnect::Update() {
    const ApiManager* api = ApiManager::Instance();
    const bool busy = api && api->linkInFlight();
    if (objBusy && objBusy->activeSelf() != busy) objBusy->SetActive(busy);
    if (imaField) {
        const bool focused = WalletAddress && WalletAddress->isFocused() && !WalletAddress->readOnly;
        imaField->sprite = engine::LoadSprite(focused ? kFieldFocusedSprite : kFieldSprite);
    }
    HandleKeys();
}

// ---------------------------------------------------------------------------
// clicks and keys

void WalletConnect::SetButton(engine::Button* button) {
    if (button == buClose) {
        Services().PlaySound("ui_click_next");
        Services().HidePopup(GameServices::POP_UP::wallet_connect);
        Services().updateNoteIcon();
    } else if (button == buCncctWal) {
        Services().PlaySound("ui_click_next");
        Save();
    }
}

// Return connects; Escape (the phone's back key) closes through the popup manager, which taps buClose. Return
// never disconnects: unlinking is a deliberate tap, not a key that also ends the typing. The keys belong to the
// popup on top, so nothing here while another popup is up over this one.
void WalletConnect::HandleKeys() {
    using engine::Input;
    using engine::Key;
    for (int i = 0; i < scene_kinds::kPopupCount; ++i) {
        const auto p = static_cast<GameServices::POP_UP>(i);
        if (p != GameServices::POP_UP::wallet_connect && p != GameServices::POP_UP::loading &&
            Services().IsPopupShowing(p))
            return;
    }
    if (Input::GetKeyDown(Key::Return) && !IsLinked()) {
        SetButton(buCncctWal);
        // The event system ended the edit on Return; keep the keyboard in the field for a retry.
        if (WalletAddress) engine::EventSystem::SetSelected(WalletAddress);
    }
}

// ---------------------------------------------------------------------------
// connect and disconnect

void WalletConnect::Save() {
    SetText(errorMsg, "");
    if (!IsLinked()) {
        const std::string code = WalletAddress ? WalletAddress->text() : std::string();
        if (!code.empty()) {
            if (ApiManager* api = ApiManager::Instance()) {
                api->connectWallet(
                    code,
                    [](const walletResponse& res) {
                        if (WalletConnect* popup = Instance()) popup->walletConnectSuccess(res);
                    },
                    [] {
                        if (WalletConnect* popup = Instance()) popup->walletConnectFail();
                    });
            } else {
                walletConnectFail();
            }
        }
    } else {
        engine::Prefs::SetString(kWalletKey, "");
        engine::Prefs::Save();
        if (ApiManager* api = ApiManager::Instance()) {
            api->SetToken("");
            api->RemoveWalletInfo();
        }
        if (WalletAddress) WalletAddress->SetText("");
        Log().info("the account is unlinked");
        SetUp();
    }
    Services().updateNoteIcon();
}

// ---------------------------------------------------------------------------
// the stored state

bool WalletConnect::IsLinked() {
    return !engine::Prefs::GetString(kWalletKey).empty();
}

engine::Text* WalletConnect::ButtonLabel() const {
    if (!buCncctWal) return nullptr;
    for (engine::Transform* child : buCncctWal->transform().children())
        if (auto* text = child->gameObject().GetComponent<engine::Text>()) return text;
    return nullptr;
}

void WalletConnect::SetUp() {
    if (!buCncctWal) return;
    if (auto* image = buCncctWal->gameObject().GetComponent<engine::Image>()) image->color = engine::Color::white();
    engine::Transform* note = buCncctWal->transform().Find("NOTE");
    engine::Text* label = ButtonLabel();
    const bool linked = IsLinked();
    if (note) note->gameObject().SetActive(!linked);
    if (label) {
        label->text = linked ? "Disconnect" : "Connect";
        label->fontSize = linked ? kDisconnectFontSize : kConnectFontSize;
    }
    if (!WalletAddress) return;
    WalletAddress->readOnly = linked;
    if (linked) {
        WalletAddress->EndEdit();
        WalletAddress->SetText(kLinkedText);
    }
}

// ---------------------------------------------------------------------------
// the link's answer

void WalletConnect::walletConnectSuccess(const walletResponse& res) {
    if (!res.success) {
        SetText(errorMsg, res.message.empty() ? kNetworkError : res.message);
        return;
    }
    // A "success" without an account or a token cannot link anything: the account request would have nothing
    // to send. Said like a failed request rather than shown as linked and then quietly failing in the armory.
    if (res.accountId.empty() || res.token.empty()) {
        Log().warn("the link answer has no {}; not linked", res.accountId.empty() ? "account id" : "token");
        SetText(errorMsg, kNetworkError);
        return;
    }
    ApiManager* api = ApiManager::Instance();
    if (!api) {
        SetText(errorMsg, kNetworkError);
        return;
    }
    // The token first, "Wallet" once it is in the store: a run that ends in between leaves a token without a
    // linked account, which the next start deletes, never a linked account without its token.
    api->SetToken(res.token, [accountId = res.accountId](bool persistent) {
        if (WalletConnect* popup = Instance())
            popup->FinishLink(accountId, persistent);
        else {
            engine::Prefs::SetString(kWalletKey, accountId);
            engine::Prefs::Save();
            Services().updateNoteIcon();
        }
    });
}

void WalletConnect::FinishLink(const std::string& accountId, bool persistent) {
    engine::Prefs::SetString(kWalletKey, accountId);
    engine::Prefs::Save();
    Log().info("the account is linked{}", persistent ? "" : " for this run only");
    if (!persistent) SetText(errorMsg, kLinkNotKept);
    Services().updateNoteIcon();
}

void WalletConnect::walletConnectFail() {
    SetText(errorMsg, kNetworkError);
}
