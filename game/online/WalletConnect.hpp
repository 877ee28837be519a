// The wallet popup (`wallet_connect`): links the game to the player's online account by a link code and
// unlinks it. The player types the code into the field and presses Connect (or Return); the code goes to the
// account service as typed, and a successful answer stores the account id under "Wallet" and the bearer token in
// the protected credential store. While linked, the field reads "Wallet linked" and the button Disconnect,
// which forgets both at once and sends nothing.
//
// Owned by the popup canvas (it lives on the popup's root, so it is enabled exactly while the popup shows);
// the level map opens it. The link answer arrives on a later frame through ApiManager and goes to whatever
// Instance() is then.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"
#include "game/online/wire/WireRecords.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

class WalletConnect : public engine::Component, public engine::Singleton<WalletConnect> {
public:
    engine::Button* buClose = nullptr;
    engine::Button* buCncctWal = nullptr;         // Connect / Disconnect; children "NOTE" and its label
    engine::InputField* WalletAddress = nullptr;  // the link code; "Wallet linked" while linked
    engine::Text* errorMsg = nullptr;

    // Shown while a link request is out (it can take up to the client's 15 s): "CONNECTING...".
    engine::GameObject* objBusy = nullptr;
    // The field's frame, gold-rimmed while the field has the keyboard.
    engine::Image* imaField = nullptr;

    static constexpr int kCodeLimit = 64;  // characters the field takes
    static constexpr float kFirstSetUp = 0.1f;
    static constexpr float kSetUpInterval = 1.0f;
    static constexpr int kConnectFontSize = 38;
    static constexpr int kDisconnectFontSize = 32;
    static constexpr const char* kNetworkError = "Network Error";
    // The error line after a link that only this run keeps: no protected store answered for the token.
    static constexpr const char* kLinkNotKept =
        "Linked for this session only: no keyring keeps the link after a restart";

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetButton(engine::Button* button);
    // Connect (not linked: sends the field's text, if any) or Disconnect (linked).
    void Save();
    // Shows the stored state on the button and the field.
    void SetUp();

    // The link request's answer (read and well-formed) and its failure, from ApiManager.
    void walletConnectSuccess(const walletResponse& res);
    void walletConnectFail();

    // "Wallet" holds an account id.
    static bool IsLinked();

private:
    void HandleKeys();
    // The token is in the store: now the account counts as linked.
    void FinishLink(const std::string& accountId, bool persistent);
    engine::Text* ButtonLabel() const;
};
