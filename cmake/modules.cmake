# Each folder of the core is a library of its own, so that the layering
# (data at the bottom, app at the top) is checked by the linker.
function(invoicedesk_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(invoicedesk_${name} STATIC ${sources})
    target_include_directories(invoicedesk_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(invoicedesk_${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(invoicedesk_${name} INTERFACE)
    target_include_directories(invoicedesk_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(invoicedesk_${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# A test executable from every *_test.cpp of the calling folder, run by ctest
# as one test, or with EACH_TEST as one ctest test per test of the program,
# each in a process of its own (named NAME.Suite.Test; `ctest -R NAME` runs them).
function(invoicedesk_tests name)
  cmake_parse_arguments(ARG "NO_SUPPORT;EACH_TEST" "TIMEOUT" "DEPENDS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  if(ARG_NO_SUPPORT)
    target_link_libraries(${name}_tests PRIVATE ${ARG_DEPENDS} GTest::gtest_main)
  else()
    target_link_libraries(${name}_tests PRIVATE ${ARG_DEPENDS} invoicedesk_test_support GTest::gtest_main)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ARG_EACH_TEST)
    # The tests are listed when ctest runs, not at build time, so that a
    # build never starts the program it builds. gtest_discover_tests reads
    # PROPERTIES as a flat list three times over: each separator of the
    # environment is escaped for all three, or only its first variable is set.
    string(REPLACE ";" [[\\\\\\\;]] environment "LC_ALL=C;${ARG_ENVIRONMENT}")
    gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST
                         PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
  else()
    add_test(NAME ${name} COMMAND ${name}_tests)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "LC_ALL=C;${ARG_ENVIRONMENT}")
  endif()
endfunction()
