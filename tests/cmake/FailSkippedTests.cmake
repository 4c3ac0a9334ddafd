# Included by CTest after a test program's discovered tests, with their names in
# luxa_discovered_tests. With LUXA_FAIL_SKIPPED_TESTS=1 in the environment (CI) a
# skipped GoogleTest case fails instead of being reported as skipped; the skip's
# reason is in the test's output.
if("$ENV{LUXA_FAIL_SKIPPED_TESTS}" STREQUAL "1")
  foreach(test IN LISTS luxa_discovered_tests)
    set_tests_properties("${test}" PROPERTIES
      SKIP_REGULAR_EXPRESSION ""
      FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endforeach()
endif()
