# qv_suite_tests(<test program> PREFIX <area> [ENVIRONMENT <VAR=value>...]
#                [PER_TEST_SUITES <suite>...] [E2E_SUITES <suite>...])
# Registers a GoogleTest program's tests with CTest, one CTest test per suite: a process starts
# once a suite rather than once a test, and under the sanitizers that start is what a short test
# costs most. A suite whose tests each need a process of their own is named in PER_TEST_SUITES.
# The suites named in E2E_SUITES run the real programs: their tests get the label "e2e".
# As with gtest_discover_tests' PRE_TEST mode, the program is asked for its tests when CTest runs
# and it (or this registration) has changed since it was last asked.
function(qv_suite_tests target)
  cmake_parse_arguments(ARG "" "PREFIX" "ENVIRONMENT;PER_TEST_SUITES;E2E_SUITES" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT "\
set(program [==[$<TARGET_FILE:${target}>]==])
set(list [==[${base}_suites.cmake]==])
if(NOT EXISTS \"\${list}\" OR \"\${program}\" IS_NEWER_THAN \"\${list}\"
   OR \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${list}\")
  include([==[${QV_SUITE_TESTS_SCAN}]==])
  qv_write_suite_tests(\"\${program}\" \"\${list}\" [==[${ARG_PREFIX}]==]
    [==[${ARG_ENVIRONMENT}]==] [==[${ARG_PER_TEST_SUITES}]==] [==[${ARG_E2E_SUITES}]==])
endif()
include(\"\${list}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()
set(QV_SUITE_TESTS_SCAN ${CMAKE_CURRENT_LIST_DIR}/QvSuiteTestsScan.cmake)
