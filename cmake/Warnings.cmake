# One interface target carries the warning and sanitizer flags to every target of ours.
add_library(lastline_options INTERFACE)
target_compile_options(lastline_options INTERFACE -Wall -Wextra -Wpedantic)
if(LASTLINE_WERROR)
  target_compile_options(lastline_options INTERFACE -Werror)
endif()
# The float checks are not part of "undefined": a float turned into an int it does not fit (1e30 to int) and a
# division of floats by zero are asked for by name. Nothing recovers, so any report fails the test or the run.
if(LASTLINE_SANITIZE)
  set(_sanitizers address,undefined,float-cast-overflow,float-divide-by-zero)
  target_compile_options(lastline_options INTERFACE -fsanitize=${_sanitizers} -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined,float-cast-overflow,float-divide-by-zero)
  target_link_options(lastline_options INTERFACE -fsanitize=${_sanitizers})
endif()
target_include_directories(lastline_options INTERFACE ${PROJECT_SOURCE_DIR})
