# The sources the save loader needs, compiled into the libFuzzer harness itself (with coverage and
# AddressSanitizer) rather than instrumenting the whole game library. Used by both fuzz builds.
# Expects ROOT (the repository) to be set.
set(SAVE_LOADER_FUZZ_SOURCES
  ${ROOT}/tests/fuzz/save_loader_fuzz.cpp
  ${ROOT}/game/data/PlayerSaveFile.cpp
  ${ROOT}/game/data/PlayerDataXml.cpp
  ${ROOT}/game/data/ThePlayerData.cpp
  ${ROOT}/game/data/TheEncryptionManager.cpp
  ${ROOT}/game/data/SaveFileSystem.cpp
  ${ROOT}/game/data/GameClock.cpp
  ${ROOT}/engine/platform/Log.cpp)
