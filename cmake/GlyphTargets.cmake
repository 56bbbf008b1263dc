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

# glyph_link_folder(ROOT FOLDER)
# Makes ROOT/FOLDER a link to the source folder FOLDER.
function(glyph_link_folder root folder)
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
endfunction()

# glyph_include_root(TARGET [FOLDER folder])
# Headers are included by their path from the top of the tree
# ("core/level.h"), but no target sees the whole tree: each library exports
# an include root of its own, in the build tree, that holds only its own
# folder (a link to the source folder). A header therefore resolves only for
# targets that link its library, directly or through a declared dependency,
# and an include that climbs a floor fails the build.
function(glyph_include_root target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${ARG_FOLDER})
    message(FATAL_ERROR "${target}: there is no folder ${ARG_FOLDER}")
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  glyph_link_folder(${root} ${ARG_FOLDER})
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# glyph_add_folders(folder...)
# Adds the listed folders in order; a listed folder without a CMakeLists.txt
# is a mistake in the list, not something to skip.
macro(glyph_add_folders)
  foreach(_glyph_folder ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_glyph_folder}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: listed folder ${_glyph_folder} has no CMakeLists.txt")
    endif()
    add_subdirectory(${_glyph_folder})
  endforeach()
endmacro()

# glyph_engine_library(NAME SOURCES file... DEPS target...)
# One engine subsystem as its own static library, so that its tests and its
# users link only what they need. DEPS are the libraries whose headers it
# includes; nothing else is visible to it.
function(glyph_engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  glyph_configure(${name})
  glyph_include_root(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY GLYPH_ENGINE_LIBRARIES ${name})
endfunction()

# glyph_game_library(NAME SOURCES file... DEPS target...)
# One game folder as its own static library, the same way: it sees its own
# folder and the folders of the libraries it declares in DEPS (the floors
# below it), never a floor above.
function(glyph_game_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  glyph_configure(${name})
  glyph_include_root(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# glyph_test(NAME SOURCES file... DEPS target...)
# A GoogleTest binary whose cases are discovered one by one by ctest.
function(glyph_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  glyph_configure(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests share their fixtures (tests/support/, a folder's own helpers) and
  # see the game and engine only through DEPS.
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/include/tests)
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
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/include/tests ${PROJECT_BINARY_DIR}/include/bench)
  target_compile_definitions(${name} PRIVATE GLYPH_ASSET_DIR="${GLYPH_ASSET_DIR}")
endfunction()
