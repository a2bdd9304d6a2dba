# Writes one ctest entry per GoogleTest suite of TEST_EXECUTABLE into CTEST_FILE. Each entry runs its
# suite's tests in one process; GoogleTest's output names every test that fails or crashes, and
# `ctest --output-on-failure` shows it. Run after every link of the test binary.
#
# Variables: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE, TEST_ENVIRONMENT (a list of NAME=VALUE).
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env ${TEST_ENVIRONMENT} ASAN_OPTIONS=detect_leaks=0
          "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${TEST_EXECUTABLE} (${result}):\n${listing}${errors}")
endif()

# Suites are the lines that start without a space ("Suite." or "Prefix/Suite.  # TypeParam = ...");
# comments can hold any character, names only letters, digits, '_' and '/'.
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\. *$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
      " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
