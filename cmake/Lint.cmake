# The `lint` target: clang-tidy with the checks of .clang-tidy over every source file of ours that this build
# compiles (engine, game, app, tools, server, tests, bench, packaging), from this build's compile_commands.json.
# Any finding fails it (the checks are errors).
#   cmake --build --preset lint            (or: cmake --build build/default --target lint)
# clang-tidy 16 is the one used: the engine's std::source_location needs clang 15 or later with this standard
# library, and it matches the clang of the fuzz build. LASTLINE_LINT_JOBS sets how many files run at once.
find_program(LASTLINE_CLANG_TIDY NAMES clang-tidy-16)
find_program(LASTLINE_RUN_CLANG_TIDY NAMES run-clang-tidy-16 run-clang-tidy-16.py)

include(ProcessorCount)
ProcessorCount(_lint_cpus)
if(_lint_cpus EQUAL 0)
  set(_lint_cpus 4)
endif()
set(LASTLINE_LINT_JOBS ${_lint_cpus} CACHE STRING "How many files the lint target checks at once")

if(LASTLINE_CLANG_TIDY AND LASTLINE_RUN_CLANG_TIDY)
  # Only files under the source tree's own folders: not the build's generated sources, not third-party code.
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" _lint_root "${PROJECT_SOURCE_DIR}")
  add_custom_target(lint
    COMMAND ${LASTLINE_RUN_CLANG_TIDY} -quiet -clang-tidy-binary ${LASTLINE_CLANG_TIDY} -p ${CMAKE_BINARY_DIR}
            -j ${LASTLINE_LINT_JOBS}
            # GCC's own optimisation flags (World.cpp's) mean nothing to clang: not a finding.
            -extra-arg=-Wno-ignored-optimization-argument -extra-arg=-Wno-unknown-warning-option
            "^${_lint_root}/(engine|game|app|tools|server|tests|bench|packaging)/"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "clang-tidy over the tree (${LASTLINE_LINT_JOBS} at once)"
    USES_TERMINAL VERBATIM)
else()
  add_custom_target(lint
    COMMAND ${CMAKE_COMMAND} -E echo "lint: clang-tidy-16 and run-clang-tidy-16 are needed (scripts/bootstrap installs them)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
