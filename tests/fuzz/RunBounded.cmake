# Builds the standalone fuzz harness with clang and runs a bounded session. Called by ctest.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_CXX_COMPILER=${CLANGXX}
                        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEY_DIR=${KEY_DIR}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz harness failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j8 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the fuzz harness failed (${rc})")
endif()
execute_process(COMMAND ${BINARY}/save_loader_fuzz -runs=${RUNS} -seed=1 -max_len=16384 -timeout=20 ${WORK} ${SEEDS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fuzz harness found a failing input (${rc}); it is saved as crash-* in the test's folder")
endif()
