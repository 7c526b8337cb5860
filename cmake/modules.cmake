# dabble_module(<target> <folder> [RECURSE] [PUBLIC deps...] [PRIVATE deps...])
# A static library of every .cpp in the folder; header-only while the folder has none.
function(dabble_module target folder)
  cmake_parse_arguments(ARG "RECURSE" "" "PUBLIC;PRIVATE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# dabble_tests(<folder under tests/> [REAL_DEVICES] [COST n] <libraries...>): one GoogleTest
# executable per folder. REAL_DEVICES marks suites that open the real GL or sound drivers: the
# drivers unload themselves before the leak report, so their process-lifetime allocations cannot
# be told apart from ours there, and leak detection is off for those suites (address and
# undefined-behaviour checks stay on). COST is ctest's estimate for each of the folder's tests
# until it has timed them: a build folder's first run starts the long ones first, so that they
# do not run alone at its end.
function(dabble_tests folder)
  cmake_parse_arguments(ARG "REAL_DEVICES" "COST" "" ${ARGN})
  set(libraries ${ARG_UNPARSED_ARGUMENTS})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${sources})
  if(DABBLE_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${DABBLE_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${libraries} dabble_test_support GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    DABBLE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    DABBLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(environment "")
  if(ARG_REAL_DEVICES)
    set(environment "ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${name} ENVIRONMENT "${environment}" COST ${ARG_COST})
endfunction()

# dabble_bench(<folder under bench/> <libraries...>): one Google Benchmark executable per folder.
function(dabble_bench folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "bench_${folder}")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} dabble_test_support benchmark::benchmark
                        benchmark::benchmark_main)
endfunction()
