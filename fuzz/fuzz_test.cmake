# A short run of every fuzz target among the tests: about a minute of
# fuzzing in all, after building them with clang in <build>/fuzz. Skipped
# (exit 77) where clang or its libFuzzer runtime is missing. Longer runs:
# ./scripts/fuzz.sh SECONDS.
add_test(NAME fuzz_brief COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh 15)
set_tests_properties(fuzz_brief PROPERTIES
  ENVIRONMENT "VELUMAR_FUZZ_BUILD=${CMAKE_BINARY_DIR}/fuzz"
  SKIP_RETURN_CODE 77
  TIMEOUT 1200
  RUN_SERIAL TRUE)
