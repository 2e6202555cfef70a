# Build helpers shared by every module folder.

set(KESTRUNE_WIN32 OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(KESTRUNE_WIN32 ON)
endif()

add_compile_options(-Wall -Wextra)
if(KESTRUNE_WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
if(KESTRUNE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KESTRUNE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every sub-folder of <dir> that has a CMakeLists.txt.
function(kestrune_add_subdirs dir)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt AND NOT child IN_LIST KESTRUNE_SKIP_MODULES)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# kestrune_library(<name> SOURCES ... [WIN32_SOURCES ...] [DEPS ...] [WIN32_LIBS ...])
# A static library of one module. WIN32_SOURCES and WIN32_LIBS are used only by the win build.
function(kestrune_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;WIN32_SOURCES;DEPS;WIN32_LIBS;LIBS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(KESTRUNE_WIN32)
    list(APPEND sources ${ARG_WIN32_SOURCES})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_LIBS})
  if(KESTRUNE_WIN32)
    target_link_libraries(${name} PUBLIC ${ARG_WIN32_LIBS})
  else()
    find_package(Threads REQUIRED)
    target_link_libraries(${name} PUBLIC Threads::Threads)
  endif()
endfunction()

# kestrune_count_heap(<target>): the target's malloc, calloc, realloc and free (and so operator new and delete)
# are counted in the program's heap counter (base/heap_count.h). Windows build only; does nothing elsewhere.
function(kestrune_count_heap target)
  if(NOT KESTRUNE_WIN32)
    return()
  endif()
  # An object library: its hooks are linked whatever order the archives that call malloc come in.
  target_link_libraries(${target} PRIVATE kestrune_heap_hooks)
  target_link_options(${target} PRIVATE -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free)
endfunction()

# The CTest resource lock of every test that takes ports of the servers' range, 9100 to 9110 (directly, through a
# server that picks the first free one, or through Kestrune.exe): under ctest -j two of them would otherwise take
# each other's ports. Tests that run in a network namespace of their own do not need it.
set(KESTRUNE_PORT_RANGE_LOCK server_ports_9100_9110)

# The CTest resource lock of every suite that shows windows under wine: they share one X display, where another
# suite's window can take the keyboard focus, a pointer move can reach a window that holds the mouse capture, and a
# window on top changes what a screen capture reads.
if(KESTRUNE_WIN32)
  set(KESTRUNE_DISPLAY_LOCK x_display)
else()
  set(KESTRUNE_DISPLAY_LOCK "")
endif()

# kestrune_test(<name> SOURCES ... [DEPS ...] [TIMEOUT s] [LABELS ...] [RESOURCE_LOCK ...])
# One GoogleTest executable per module folder, registered as one ctest test.
# The test's working directory is its fixture folder, tests/<module>/data, when it exists.
function(kestrune_test name)
  if(NOT KESTRUNE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} gmock gtest_main)
  target_compile_definitions(${name} PRIVATE
    KESTRUNE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KESTRUNE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KESTRUNE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
endfunction()

# kestrune_fuzzer(<name> SOURCES ... DEPS ...): a libFuzzer target, built only in the fuzz build.
function(kestrune_fuzzer name)
  if(NOT KESTRUNE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY KESTRUNE_FUZZERS ${name})
endfunction()

# kestrune_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program, built only in the bench build.
function(kestrune_bench name)
  if(NOT KESTRUNE_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE KESTRUNE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
