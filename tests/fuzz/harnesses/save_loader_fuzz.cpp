// Fuzzes the save loader: file text → Base64 → decipher → XML → record.
//
// A fuzzer cannot get past AES by mutating cipher text, so the first byte picks what the rest is:
//   'B'   the file's text itself (exercises Base64 and the cipher's refusals)
//   else  plain XML, which the harness enciphers with the build's pass phrase first, so the mutations reach
//         the XML reader through the whole load path
// Whatever comes in, the loader must not crash, and a record it accepts must survive being written and
// read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/PlayerDataXml.hpp"
#include "game/data/PlayerSaveFile.hpp"
#include "game/data/TheEncryptionManager.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string fileText = data[0] == 'B' ? payload : TheEncryptionManager::EncryptData(payload);

    PlayerSaveFile file("fuzz/PlayerData.xml");
    const auto decoded = file.Decode(fileText);
    if (decoded.status != PlayerSaveFile::Decoded::Status::Ok) return 0;

    const std::string written = PlayerDataXml::Write(decoded.record);
    PlayerDataXmlReport report;
    const ThePlayerData again = PlayerDataXml::Read(written, &report);
    if (report.damaged() || !(again == decoded.record) || PlayerDataXml::Write(again) != written)
        fuzz::Broken("what loads is what a save writes and the next start loads");
    const auto back = file.Decode(file.Encode(decoded.record));
    if (back.status != PlayerSaveFile::Decoded::Status::Ok || !(back.record == decoded.record))
        fuzz::Broken("a saved record loads back");
    return 0;
}
