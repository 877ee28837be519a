// The wallet popup's scene data: the panel in the shared popup style with the wallet emblem, a line on what
// linking does, the link-code field, the error line, Connect / Disconnect with its reminder mark, and the close
// button. Fills the popup's root on the popup canvas.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

void BuildWalletPopup(engine::GameObject* root);

}  // namespace content
