# kibbo_add_test(name source...): one GoogleTest executable, registered with CTest.
function(kibbo_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kibbo_test_support kibbo_core GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
