# Builds the standalone fuzz harnesses with clang beside the main build (called by the test "Fuzz.Build"; the
# bounded sessions then run them). Takes CLANG, CLANGXX, SOURCE, BINARY and KEY_DIR.
set(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_C_COMPILER=${CLANG} -DCMAKE_CXX_COMPILER=${CLANGXX}
              -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEY_DIR=${KEY_DIR})
execute_process(COMMAND ${configure} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  # A folder configured by another compiler (or half configured) is made again from nothing.
  file(REMOVE_RECURSE ${BINARY})
  execute_process(COMMAND ${configure} RESULT_VARIABLE rc OUTPUT_QUIET)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz harnesses failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j6 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the fuzz harnesses failed (${rc})")
endif()
