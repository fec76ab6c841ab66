# Every tests/<dir>/test_*.cpp becomes one GoogleTest executable registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

# Qt makes a runtime directory in TMPDIR for a program started without one, and leaves it
# there: the tests, and every program they start, use this one in the build tree instead.
set(QUONDEL_TEST_RUNTIME_DIR "${CMAKE_BINARY_DIR}/tests/runtime")
file(MAKE_DIRECTORY "${QUONDEL_TEST_RUNTIME_DIR}")
file(CHMOD "${QUONDEL_TEST_RUNTIME_DIR}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# quondel_add_gtests(<dir-prefix> LIBS <targets...>): one executable per test_*.cpp in the
# calling directory, linked with the given targets and GoogleTest's main (and listed in the
# global property QUONDEL_GTEST_TARGETS).
function(quondel_add_gtests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  foreach(source IN LISTS test_sources)
    get_filename_component(name "${source}" NAME_WE)
    set(target "${prefix}_${name}")
    add_executable(${target} "${source}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target} PRIVATE QUONDEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120
                         ENVIRONMENT "XDG_RUNTIME_DIR=${QUONDEL_TEST_RUNTIME_DIR}")
    set_property(GLOBAL APPEND PROPERTY QUONDEL_GTEST_TARGETS ${target})
  endforeach()
endfunction()

# quondel_add_qttests(<dir-prefix> LIBS <targets...>): one QtTest executable per test_*.cpp
# in the calling directory, run on the offscreen platform with a HOME and XDG directories
# of its own under the build directory (tests that write settings also make temporary ones).
function(quondel_add_qttests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  foreach(source IN LISTS test_sources)
    get_filename_component(name "${source}" NAME_WE)
    set(target "${prefix}_${name}")
    set(home "${CMAKE_CURRENT_BINARY_DIR}/${target}.home")
    file(MAKE_DIRECTORY "${home}/.config" "${home}/.local/share" "${home}/.cache")
    add_executable(${target} "${source}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} Qt6::Test)
    target_compile_definitions(${target} PRIVATE QUONDEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT 120 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_RUNTIME_DIR=${QUONDEL_TEST_RUNTIME_DIR};TDIR=")
  endforeach()
endfunction()
