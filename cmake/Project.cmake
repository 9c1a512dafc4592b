# Build helpers shared by every folder.

set(VH_ROOT ${CMAKE_SOURCE_DIR})

# Flags for the project's own code (not for third-party headers).
#
# Every build prints the project's warnings; they stop a build only where the
# project checks its code: `make test` (and so CI) configures its two builds
# with -DVH_WARNINGS_AS_ERRORS=ON, `make run`, `make bench`, `make fuzz` with
# OFF, and a build configured without it (a packager's Release build, say)
# never stops on a warning, whatever the compiler. The switch lives in a file
# of the build folder that the compiler reads (@file) rather than on the
# command lines, so that `make run` and `make test` share build/normal: turning
# it over rebuilds nothing. It is not kept in the cache: each configure that
# names it rewrites the file, and one that does not leaves the file as it is
# (an empty one when there is none yet). An object that compiled with a
# warning while the switch was off is listed (cmake/note-warnings.sh, the
# compiler launcher) and removed when the switch is turned on, so that the
# checked build compiles it again and fails on its warning.
set(VH_WARNINGS_SWITCH_FILE ${CMAKE_BINARY_DIR}/warnings-as-errors.rsp)
set(VH_WARNED_OBJECTS ${CMAKE_BINARY_DIR}/warned-objects.txt)
if(DEFINED VH_WARNINGS_AS_ERRORS)
  if(VH_WARNINGS_AS_ERRORS)
    set(vh_switch "-Werror\n")
    if(EXISTS ${VH_WARNED_OBJECTS})
      file(STRINGS ${VH_WARNED_OBJECTS} vh_warned)
      foreach(object IN LISTS vh_warned)
        get_filename_component(object ${object} ABSOLUTE BASE_DIR ${CMAKE_BINARY_DIR})
        string(FIND "${object}" "${CMAKE_BINARY_DIR}/" at)
        if(at EQUAL 0 AND object MATCHES "\\.o$")
          file(REMOVE ${object})
        endif()
      endforeach()
      file(REMOVE ${VH_WARNED_OBJECTS})
    endif()
  else()
    set(vh_switch "")
  endif()
  file(WRITE ${VH_WARNINGS_SWITCH_FILE} "${vh_switch}")
  unset(VH_WARNINGS_AS_ERRORS CACHE)
elseif(NOT EXISTS ${VH_WARNINGS_SWITCH_FILE})
  file(WRITE ${VH_WARNINGS_SWITCH_FILE} "")
endif()
set(VH_WARNINGS -Wall -Wextra @${VH_WARNINGS_SWITCH_FILE})
# A unity build includes every .cpp into a generated file, so gcc takes each
# type in an anonymous namespace (a test's fixture, say) for one in a header.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VH_WARNINGS -Wno-subobject-linkage)
endif()

# Linking the many test programs is a large part of a build: use the fastest
# linker installed (mold, then lld), else the compiler's default.
find_program(VH_MOLD NAMES ld.mold mold)
find_program(VH_LLD NAMES ld.lld)
if(VH_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(VH_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A compiler cache speeds up repeated builds on one machine; a first build
# runs as fast without it.
find_program(VH_CCACHE ccache)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(vh_launcher bash ${VH_ROOT}/cmake/note-warnings.sh ${VH_WARNED_OBJECTS})
  if(VH_CCACHE)
    list(APPEND vh_launcher ${VH_CCACHE})
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${vh_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${vh_launcher})
endif()

if(VH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  # With clang: optimised a little, which makes the sanitized suite much
  # faster than at -O0, and line tables only, all the reports need.
  add_compile_options("$<$<CXX_COMPILER_ID:Clang>:-O1;-gline-tables-only>")
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(VH_SANITIZE=1)
endif()
if(VH_FUZZ)
  # Instrument everything for coverage; the fuzz targets add -fsanitize=fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# vh_library(<name> [DEPS <targets...>] [SOURCES <extra...>] [RECURSE]
#            [EXCLUDE <files...>] [NOGLOB])
# A static library from every .cpp of the calling folder but the EXCLUDE'd
# ones (names relative to the folder); with NOGLOB, from SOURCES only.
function(vh_library name)
  cmake_parse_arguments(A "RECURSE;NOGLOB" "" "DEPS;SOURCES;EXCLUDE" ${ARGN})
  if(A_NOGLOB)
    set(srcs)
  elseif(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(excluded ${A_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${srcs} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${VH_ROOT})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VH_LIBRARIES ${name})
endfunction()

# vh_executable(<name> SOURCES <files...> [DEPS <targets...>])
function(vh_executable name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${VH_ROOT})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VH_PROGRAMS ${name})
endfunction()

# vh_runtime_needs(<target> <needs...>): what a test program needs when it
# runs (programs it starts, tools it calls, the game's content: "content" and
# "content_archive" stand for the whole generated data) is built before the
# program is linked, while its sources compile without waiting for it.
function(vh_runtime_needs target)
  foreach(need IN LISTS ARGN)
    if(need STREQUAL "content" OR need STREQUAL "content_archive")
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VH_CONTENT_FILES})
    else()
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${need}>)
    endif()
  endforeach()
endfunction()

# vh_test(<name> [WINDOW] [MANUAL] [SOURCES <files...>] [DEPS <targets...>] [LABELS <labels...>]
#         [FILTER <gtest filter>] [TIMEOUT <seconds>] [COST <seconds>])
# A GoogleTest binary; without SOURCES it takes every .cpp of the calling folder.
# Its tests are discovered into CTest one by one. WINDOW: every test of it runs on
# an X server of its own (tests/support/XServer) and carries the label "window",
# so that `ctest -L window` (or -LE window) runs them alone (or leaves them out).
# MANUAL: the calling folder registers the program's tests itself (add_test), one
# entry each in every build, so that each may carry properties of its own
# (fixtures, an order, an environment).
# COST marks long tests, which CTest starts first (window tests: their time
# limit; the content build's reproducibility test has 1000).
# Where a test program's start costs more than most of its tests (the
# sanitizer build: about 0.3 s of CPU each start, thousands of tests),
# CTest runs it in shards of about VH_TEST_SHARD_SIZE tests (gtest's own
# sharding: each shard a process running every n-th test) instead of one
# process a test. 0 registers every test on its own, as the normal build does.
if(VH_SANITIZE)
  set(VH_TEST_SHARD_SIZE 16 CACHE STRING "tests a CTest entry runs in one process (0: one a test)")
else()
  set(VH_TEST_SHARD_SIZE 0 CACHE STRING "tests a CTest entry runs in one process (0: one a test)")
endif()

# Registers <name>.<i>of<n>: the shards of test program <name>, as many as its
# sources' test macros make of VH_TEST_SHARD_SIZE. Each keeps the program's
# filter and properties; its time limit covers its tests together. Under CI a
# shard fails when one of its tests skips itself, as a lone test fails its
# suite there (scripts/test.sh).
function(vh_register_test_shards name filter sources props)
  set(count 0)
  foreach(src ${sources})
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(STRINGS ${src} macros REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH macros n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "(${count} + ${VH_TEST_SHARD_SIZE} - 1) / ${VH_TEST_SHARD_SIZE}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  set(args "")
  if(filter)
    set(args "--gtest_filter=${filter}")
  endif()
  cmake_parse_arguments(P "" "TIMEOUT" "" ${props})
  math(EXPR timeout "${P_TIMEOUT} * 3")
  set(ci "$ENV{CI}")
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    set(test ${name}.${n}of${shards})
    add_test(NAME ${test} COMMAND ${name} ${args} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${test} PROPERTIES ${props} TIMEOUT ${timeout}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
    if(ci AND NOT ci STREQUAL "false" AND NOT ci STREQUAL "0")
      set_tests_properties(${test} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
  endforeach()
endfunction()

function(vh_test name)
  cmake_parse_arguments(A "WINDOW;MANUAL" "FILTER;TIMEOUT;COST" "DEPS;SOURCES;LABELS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${VH_ROOT} ${VH_ROOT}/tests)
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # A test program's own code is glue around the libraries it tests, whose
  # code does the work: it compiles unoptimised, in two thirds of the time of
  # -O1 (a third with the sanitizers), which the suites do not feel.
  target_compile_options(${name} PRIVATE -O0)
  target_compile_definitions(${name} PRIVATE
    VH_SOURCE_DIR="${VH_ROOT}" VH_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_property(GLOBAL APPEND PROPERTY VH_TEST_PROGRAMS ${name})
  if(A_MANUAL)
    return()
  endif()
  set(props TIMEOUT 300)
  if(A_TIMEOUT)
    set(props TIMEOUT ${A_TIMEOUT})
  endif()
  if(A_WINDOW)
    list(APPEND A_LABELS window)
    list(GET props 1 A_COST)
  endif()
  if(A_COST)
    # CTest starts the costliest first, so that none of the long ones is left
    # to run alone at the end.
    list(APPEND props COST ${A_COST})
  endif()
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  if(VH_TEST_SHARD_SIZE AND NOT A_WINDOW)
    vh_register_test_shards(${name} "${A_FILTER}" "${A_SOURCES}" "${props}")
    return()
  endif()
  # FILTER (a gtest filter) registers only the tests it matches.
  set(filter "")
  if(A_FILTER)
    set(filter TEST_FILTER "${A_FILTER}")
  endif()
  gtest_discover_tests(${name}
    ${filter}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
