# Included by CTest after a test program's discovered tests, with their names in
# luxa_discovered_tests, the program's labels in luxa_labels and its resource group
# (or nothing) in luxa_resource_groups, and variables of the test's environment (or
# nothing) in luxa_environment.
foreach(test IN LISTS luxa_discovered_tests)
  set_tests_properties("${test}" PROPERTIES LABELS "${luxa_labels}")
  if(luxa_resource_groups)
    set_tests_properties("${test}" PROPERTIES RESOURCE_GROUPS "${luxa_resource_groups}")
  endif()
  if(luxa_environment)
    set_tests_properties("${test}" PROPERTIES ENVIRONMENT "${luxa_environment}")
  endif()
endforeach()
