# selkirt_add_layer: one static library per folder, from every .cpp in it outside tests/ and bench/.
#   selkirt_add_layer (control DEPENDS selkirt::foundation [LIBRARIES selkirt::dep_zip ...] [EXCLUDE packs ui])
#   EXCLUDE names subfolders that are layers of their own.
# selkirt_add_tests: the folder's GoogleTest executable from tests/*.cpp (not tests/support, tests/data or
#   tests/separate), registered with CTest; nothing when SELKIRT_BUILD_TESTS is off.
# selkirt_add_benchmarks: the folder's Google Benchmark executable from bench/*.cpp; nothing when
#   SELKIRT_BUILD_BENCHMARKS is off.

# The sanitizer options every test runs with (one place for CTest and scripts/test). A sanitizer slows
# everything down several times over: a test's deadlines for the states it waits for are scaled by
# SELKIRT_TEST_TIME_FACTOR, which the environment script sets to this build's factor unless it is set.
set (SELKIRT_TEST_TIME_FACTOR 1)
if (SELKIRT_SANITIZE MATCHES "thread")
    set (SELKIRT_TEST_TIME_FACTOR 5)
elseif (SELKIRT_SANITIZE)
    set (SELKIRT_TEST_TIME_FACTOR 3)
endif()
set (SELKIRT_TEST_ENVIRONMENT "${PROJECT_SOURCE_DIR}/scripts/test-environment")
if (SELKIRT_TEST_TIME_FACTOR GREATER 1)
    list (APPEND SELKIRT_TEST_ENVIRONMENT --time-factor ${SELKIRT_TEST_TIME_FACTOR})
endif()

function (selkirt_add_layer name)
    cmake_parse_arguments (ARG "" "" "DEPENDS;LIBRARIES;EXCLUDE" ${ARGN})
    file (GLOB_RECURSE _relative RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list (FILTER _relative EXCLUDE REGEX "^(tests|bench)/")
    foreach (_excluded IN LISTS ARG_EXCLUDE)
        list (FILTER _relative EXCLUDE REGEX "^${_excluded}/")
    endforeach()
    list (TRANSFORM _relative PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE _sources)
    add_library (selkirt_${name} STATIC ${_sources})
    add_library (selkirt::${name} ALIAS selkirt_${name})
    target_include_directories (selkirt_${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries (selkirt_${name} PUBLIC ${ARG_DEPENDS} selkirt::juce ${ARG_LIBRARIES}
                                          PRIVATE selkirt_warnings)
    set_target_properties (selkirt_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# _selkirt_links_layer (TARGET LAYER RESULT): whether TARGET links selkirt_LAYER, directly or through the
#   layers it links.
function (_selkirt_links_layer target layer result)
    set (_found OFF)
    set (_pending ${target})
    set (_seen "")
    while (_pending AND NOT _found)
        list (POP_FRONT _pending _current)
        if (NOT TARGET ${_current} OR _current IN_LIST _seen)
            continue()
        endif()
        list (APPEND _seen ${_current})
        get_target_property (_aliased ${_current} ALIASED_TARGET)
        if (_aliased)
            set (_current ${_aliased})
        endif()
        if (_current STREQUAL "selkirt_${layer}")
            set (_found ON)
        endif()
        get_target_property (_links ${_current} INTERFACE_LINK_LIBRARIES)
        if (_links)
            list (APPEND _pending ${_links})
        endif()
    endwhile()
    set (${result} ${_found} PARENT_SCOPE)
endfunction()

function (selkirt_add_tests name)
    cmake_parse_arguments (ARG "" "RESOURCE_LOCK" "DEPENDS" ${ARGN})
    if (NOT SELKIRT_BUILD_TESTS)
        return()
    endif()
    file (GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
    # tests/separate/ holds tests that need a process of their own; the folder builds them itself.
    list (FILTER _sources EXCLUDE REGEX "/tests/(support|data|separate)/")
    if (NOT _sources)
        return()
    endif()
    add_executable (selkirt_${name}_tests ${_sources})
    target_link_libraries (selkirt_${name}_tests PRIVATE selkirt::${name} ${ARG_DEPENDS}
                           selkirt::testing GTest::gtest GTest::gmock selkirt_warnings)
    # The DSP back end is chosen before the first test, as the program's start-up chooses it.
    _selkirt_links_layer (selkirt_${name} dsp _uses_dsp)
    if (_uses_dsp AND TARGET selkirt_testing_backend)
        target_sources (selkirt_${name}_tests PRIVATE $<TARGET_OBJECTS:selkirt_testing_backend>)
    endif()
    target_compile_definitions (selkirt_${name}_tests PRIVATE
        SELKIRT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    # Every test process runs with the project's sanitizer options and suppression files
    # (scripts/test-environment) on a display of its own (scripts/own-display).
    set_target_properties (selkirt_${name}_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16
        CROSSCOMPILING_EMULATOR "${SELKIRT_TEST_ENVIRONMENT};${PROJECT_SOURCE_DIR}/scripts/own-display")
    # Tests that take a resource of the machine (a fixed network port, files they count in a shared folder) run
    # one at a time (RESOURCE_LOCK).
    set (_lock)
    if (ARG_RESOURCE_LOCK)
        set (_lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    # A sanitizer slows a test down several times over: the longest (a session rendering minutes of sound
    # at each rate and block size) then needs more than the five minutes a test gets otherwise.
    set (_timeout 300)
    if (SELKIRT_SANITIZE)
        set (_timeout 1200)
    endif()
    gtest_discover_tests (selkirt_${name}_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT ${_timeout} LABELS ${name} ${_lock})
endfunction()

function (selkirt_add_benchmarks name)
    cmake_parse_arguments (ARG "" "" "DEPENDS" ${ARGN})
    if (NOT SELKIRT_BUILD_BENCHMARKS)
        return()
    endif()
    file (GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp")
    list (FILTER _sources EXCLUDE REGEX "/bench/support/")
    if (NOT _sources)
        return()
    endif()
    add_executable (selkirt_${name}_bench ${_sources})
    target_link_libraries (selkirt_${name}_bench PRIVATE selkirt::${name} ${ARG_DEPENDS}
                           selkirt::bench_main benchmark::benchmark selkirt_warnings)
    set_target_properties (selkirt_${name}_bench PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()
