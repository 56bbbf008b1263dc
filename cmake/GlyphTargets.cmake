# Shared target settings: language level, warnings, sanitizers, and small
# helpers so each folder declares its library or test in one call.

function(glyph_configure target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  get_target_property(kind ${target} TYPE)
  if(NOT kind STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                             -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
    # No -Wnull-dereference: at -O2 GCC 12 reports it on inlined reference
    # accessors whose pointers it cannot follow, drowning real warnings.
  endif()
endfunction()

if(GLYPH_SANITIZE)
  string(REPLACE "," ";" _glyph_sanitizers "${GLYPH_SANITIZE}")
  foreach(s IN LISTS _glyph_sanitizers)
    add_compile_options(-fsanitize=${s})
    add_link_options(-fsanitize=${s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=all)
endif()

# glyph_engine_library(NAME SOURCES file... DEPS target...)
# One engine subsystem as its own static library, so that its tests and its
# users link only what they need.
function(glyph_engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  glyph_configure(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY GLYPH_ENGINE_LIBRARIES ${name})
endfunction()

# glyph_test(NAME SOURCES file... DEPS target...)
# A GoogleTest binary whose cases are discovered one by one by ctest.
function(glyph_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  glyph_configure(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE GLYPH_ASSET_DIR="${GLYPH_ASSET_DIR}"
                                             GLYPH_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # No test reaches beyond this machine, whatever the program under test would do.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ENVIRONMENT GLYPH_OFFLINE=1)
endfunction()

# glyph_bench(NAME SOURCES file... DEPS target...)
function(glyph_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  glyph_configure(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE GLYPH_ASSET_DIR="${GLYPH_ASSET_DIR}")
endfunction()
