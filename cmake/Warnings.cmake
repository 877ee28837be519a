# One interface target carries the warning and sanitizer flags to every target of ours.
add_library(lastline_options INTERFACE)
target_compile_options(lastline_options INTERFACE -Wall -Wextra -Wpedantic)
if(LASTLINE_WERROR)
  target_compile_options(lastline_options INTERFACE -Werror)
endif()
if(LASTLINE_SANITIZE)
  target_compile_options(lastline_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
  target_link_options(lastline_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(lastline_options INTERFACE ${PROJECT_SOURCE_DIR})
