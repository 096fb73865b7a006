# Read by CTest before testing (see qv_suite_tests in QvSuiteTests.cmake).
#
# qv_write_suite_tests(<program> <output> <prefix> <environment> <per-test suites> <e2e suites>)
# Lists a test program's suites and writes to <output> one CTest test per suite, named
# "<prefix>.<suite>", or one per test for the suites named in <per-test suites>; the tests of the
# suites named in <e2e suites> (as their sources name them: "LoginHandOff" covers the instances
# "Codes/LoginHandOff") get the label "e2e". Each test's COST
# is the number of GoogleTest tests it runs, so CTest starts the longest first on a clean build
# too; its time-out grows with that number up to 15 minutes.
function(qv_write_suite_tests program output prefix environment per_test_suites e2e_suites)
  execute_process(COMMAND "${program}" --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${status}):\n${listing}")
  endif()

  # A suite line is "Name." (a parameterised one adds "  # TypeParam = ..."); its tests follow,
  # indented by two spaces, each perhaps with "  # GetParam() = ...".
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(tests_of_${suite} "")
    elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
      list(APPEND tests_of_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  set(names "")
  set(filters "")
  set(counts "")
  set(labels "")
  foreach(suite IN LISTS suites)
    list(LENGTH tests_of_${suite} count)
    if(count EQUAL 0)
      continue()
    endif()
    # A parameterised or typed suite's name has its instance or type before or after a "/".
    # ("none" rather than an empty item, which a CMake list cannot hold.)
    string(REPLACE "/" ";" parts "${suite}")
    set(label none)
    foreach(part IN LISTS parts)
      list(FIND e2e_suites "${part}" e2e)
      if(e2e GREATER -1)
        set(label e2e)
      endif()
    endforeach()
    # (CTest sets no policies, so no IN_LIST here.)
    list(FIND per_test_suites "${suite}" per_test)
    if(per_test GREATER -1)
      foreach(test IN LISTS tests_of_${suite})
        list(APPEND names "${prefix}.${suite}.${test}")
        list(APPEND filters "${suite}.${test}")
        list(APPEND counts 1)
        list(APPEND labels "${label}")
      endforeach()
    else()
      list(APPEND names "${prefix}.${suite}")
      list(APPEND filters "${suite}.*")
      list(APPEND counts ${count})
      list(APPEND labels "${label}")
    endif()
  endforeach()

  set(script "")
  foreach(name filter count label IN ZIP_LISTS names filters counts labels)
    math(EXPR timeout "300 + 30 * (${count} - 1)")
    if(timeout GREATER 900)
      set(timeout 900)
    endif()
    set(labelled "")
    if(NOT label STREQUAL "none")
      set(labelled " LABELS ${label}")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] [==[${program}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES COST ${count} TIMEOUT ${timeout}"
      " ENVIRONMENT [==[${environment}]==]${labelled})\n")
  endforeach()
  file(WRITE "${output}" "${script}")
endfunction()
