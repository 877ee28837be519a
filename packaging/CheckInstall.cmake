# Installs the build into a scratch prefix and checks that the desktop integration files are where launchers
# and software centres look for them, and that every PNG icon has the size its folder names.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
include(GNUInstallDirs)
set(share "${PREFIX}/${CMAKE_INSTALL_DATADIR}")
set(expected
    "${PREFIX}/${CMAKE_INSTALL_BINDIR}/lastline"
    "${share}/applications/${APP_ID}.desktop"
    "${share}/metainfo/${APP_ID}.metainfo.xml"
    "${share}/icons/hicolor/scalable/apps/${APP_ID}.svg"
    "${share}/lastline/sprites/ui/app_icon.svg"
    "${share}/lastline/Music/playlists.json")
foreach(size ${SIZES})
  list(APPEND expected "${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# PNG: the width and height are the big-endian words at bytes 16 and 20 of the IHDR chunk.
foreach(size ${SIZES})
  file(READ "${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 magic)
  string(SUBSTRING "${head}" 32 8 w)
  string(SUBSTRING "${head}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL size OR NOT h EQUAL size)
    message(FATAL_ERROR "icon ${size}x${size} is not a ${size}x${size} PNG (magic ${magic}, ${w}x${h})")
  endif()
endforeach()
file(STRINGS "${share}/applications/${APP_ID}.desktop" icon_line REGEX "^Icon=")
if(NOT icon_line STREQUAL "Icon=${APP_ID}")
  message(FATAL_ERROR "the desktop file names icon '${icon_line}', not ${APP_ID}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
