# The fuzz harnesses of every loader of outside data, and what they need. Used by the fuzz preset, by the
# standalone clang build the other presets' bounded tests make, and by the seed checks. Expects ROOT (the
# repository).
#
#   harness            what it reads                                   seeds (besides corpus/<harness>/)
#   save_loader        PlayerData.xml: Base64, cipher, XML              -
#   level_config       Levels/Configs/Level_<n>.json                    four levels and the default
#   zombie_catalogue   Zombies/<kind>.json                              a walker, a dog, a flyer, a boss
#   item_catalogue     Data/*.json (every reader gets every input)      the whole catalogue
#   prefs              prefs.json, opened, saved and opened again       -
#   music_lists        Music/playlists.json                             the playlists
#   audio_files        sound headers (WAV, Ogg) and sound sources       two sounds' and one track's sources
#   rig                sprites/**/rig.json                              a zombie's, the soldier's, an effect's
#   animation          sprites/**/anims.json, against a walker's rig    the same three
#   svg_header         the root <svg> element of a sprite               a part, a full-view layer, a UI icon
#   raster_cache       raster-cache/*.raster                            -
set(LASTLINE_FUZZ_HARNESSES save_loader level_config zombie_catalogue item_catalogue prefs music_lists audio_files
                            rig animation svg_header raster_cache)

# The loaders themselves and what they call, compiled once into a library with the fuzzer's coverage and the
# sanitizers; a harness links only what it uses.
set(LASTLINE_FUZZ_LOADER_SOURCES
  ${ROOT}/engine/platform/Log.cpp
  ${ROOT}/engine/platform/Json.cpp
  ${ROOT}/engine/platform/Files.cpp
  ${ROOT}/engine/platform/Paths.cpp
  ${ROOT}/engine/platform/Prefs.cpp
  ${ROOT}/engine/platform/Random.cpp
  ${ROOT}/engine/core/Math.cpp
  ${ROOT}/engine/core/Resources.cpp
  ${ROOT}/engine/audio/AudioLength.cpp
  ${ROOT}/engine/render/Animation.cpp
  ${ROOT}/engine/render/SvgHeader.cpp
  ${ROOT}/engine/render/RasterFile.cpp
  ${ROOT}/game/core/GameServices.cpp
  ${ROOT}/game/data/PlayerSaveFile.cpp
  ${ROOT}/game/data/PlayerDataXml.cpp
  ${ROOT}/game/data/ThePlayerData.cpp
  ${ROOT}/game/data/TheEncryptionManager.cpp
  ${ROOT}/game/data/SaveFileSystem.cpp
  ${ROOT}/game/data/GameClock.cpp
  ${ROOT}/game/data/CatalogueLoader.cpp
  ${ROOT}/game/level/LevelData.cpp
  ${ROOT}/game/level/ZombieData.cpp
  ${ROOT}/game/services/Playlists.cpp
  ${ROOT}/tools/audio/source_reader.cpp
  ${ROOT}/tools/audio/sfx.cpp
  ${ROOT}/tools/audio/music.cpp)

set(LASTLINE_FUZZ_SEEDS_level_config
  assets/Levels/Configs/Level_1.json assets/Levels/Configs/Level_15.json assets/Levels/Configs/Level_23.json
  assets/Levels/Configs/Level_45.json assets/Levels/Configs/Level_default.json)
set(LASTLINE_FUZZ_SEEDS_zombie_catalogue
  assets/Zombies/zombie_1.json assets/Zombies/dog.json assets/Zombies/ruoi.json assets/Zombies/boss_mug.json)
set(LASTLINE_FUZZ_SEEDS_item_catalogue
  assets/Data/Guns.json assets/Data/Defenses.json assets/Data/Supports.json assets/Data/Upgrades.json
  assets/Data/Rewards.json assets/Data/InfoGame.json assets/Data/PriceUnitConfig.json)
set(LASTLINE_FUZZ_SEEDS_music_lists assets/Music/playlists.json)
set(LASTLINE_FUZZ_SEEDS_audio_files
  assets/Sounds/ui_click_next.json assets/Sounds/sfx_gun_ak.json assets/Music/victory_dawn.json)
set(LASTLINE_FUZZ_SEEDS_rig
  assets/sprites/zombies/zombie_1/rig.json assets/sprites/characters/soldier/rig.json
  assets/sprites/effects/hp_bar/rig.json)
set(LASTLINE_FUZZ_SEEDS_animation
  assets/sprites/zombies/zombie_1/anims.json assets/sprites/characters/soldier/anims.json
  assets/sprites/effects/blood_burst/anims.json)
set(LASTLINE_FUZZ_SEEDS_svg_header
  assets/sprites/zombies/zombie_1/torso.svg assets/sprites/effects/white_flash/flash.svg
  assets/sprites/ui/icons/settings.svg)

# Fills <folder>/<harness>/ with the harness's seeds: its committed corpus and its files from the real assets
# (named by their path, so two rig.json files do not collide). At configure time, which re-runs when they change.
function(lastline_fuzz_seed_folders folder)
  foreach(h ${LASTLINE_FUZZ_HARNESSES})
    file(MAKE_DIRECTORY ${folder}/${h})
    file(GLOB committed ${ROOT}/tests/fuzz/corpus/${h}/*)
    foreach(f ${committed})
      get_filename_component(name ${f} NAME)
      configure_file(${f} ${folder}/${h}/${name} COPYONLY)
    endforeach()
    foreach(f ${LASTLINE_FUZZ_SEEDS_${h}})
      string(REPLACE "/" "_" name ${f})
      configure_file(${ROOT}/${f} ${folder}/${h}/${name} COPYONLY)
    endforeach()
  endforeach()
endfunction()

# The instrumented loader library and one libFuzzer program per harness, <harness>_fuzz. KEY_DIR holds the
# build's generated pass phrase header (the save loader enciphers with it).
function(lastline_add_fuzz_harnesses key_dir)
  set(flags -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow,float-divide-by-zero
            -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_library(lastline_fuzz_loaders STATIC ${LASTLINE_FUZZ_LOADER_SOURCES})
  target_include_directories(lastline_fuzz_loaders PUBLIC ${ROOT} ${key_dir})
  target_compile_options(lastline_fuzz_loaders PUBLIC ${flags})
  target_link_libraries(lastline_fuzz_loaders PUBLIC SDL2::SDL2 pugixml::pugixml OpenSSL::Crypto spdlog::spdlog
                                                     fmt::fmt nlohmann_json::nlohmann_json)
  foreach(h ${LASTLINE_FUZZ_HARNESSES})
    add_executable(${h}_fuzz ${ROOT}/tests/fuzz/harnesses/${h}_fuzz.cpp)
    target_link_libraries(${h}_fuzz PRIVATE lastline_fuzz_loaders)
    target_compile_options(${h}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${h}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined,float-cast-overflow,float-divide-by-zero)
  endforeach()
endfunction()

# The arguments of a bounded session: a few thousand inputs grown from the seeds, the same ones every time.
set(LASTLINE_FUZZ_BOUNDED_ARGS -seed=1 -max_len=16384 -timeout=20 -rss_limit_mb=2048)
