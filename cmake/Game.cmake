# Build helpers shared by every folder.
#
#   game_library(NAME <target> [DIR <dir>] [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
#     Sources: <dir>/src/**/*.cpp; public headers: <dir>/include. Skipped (with a status line) when a
#     dependency target does not exist, e.g. window modules in the arm64 build.
#
#   game_test(NAME <exe> LABEL <label> SOURCES <files...> [LIBS <targets...>])
#     A GoogleTest executable registered with CTest under <label>; skipped when a library is missing.
#
#   game_bench(NAME <exe> SOURCES <files...> [LIBS <targets...>])

set(GAME_WARNINGS -Wall -Wextra)
if(GAME_WERROR)
  list(APPEND GAME_WARNINGS -Werror)
endif()
if(GAME_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

function(_game_all_targets_exist out)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      set(${out} ${t} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(game_library)
  cmake_parse_arguments(L "" "NAME;DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  _game_all_targets_exist(missing ${L_DEPS} ${L_PRIVATE_DEPS})
  if(missing)
    message(STATUS "Skipping ${L_NAME}: needs ${missing}")
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${L_DIR}/src/*.cpp ${L_DIR}/src/*.c)
  if(srcs)
    add_library(${L_NAME} STATIC ${srcs})
    target_include_directories(${L_NAME} PUBLIC ${L_DIR}/include PRIVATE ${L_DIR}/src)
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    target_compile_options(${L_NAME} PRIVATE ${GAME_WARNINGS})
  else()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${L_DIR}/include)
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS} ${L_PRIVATE_DEPS})
  endif()
endfunction()

function(game_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  _game_all_targets_exist(missing ${T_LIBS})
  if(missing)
    message(STATUS "Skipping test ${T_NAME}: needs ${missing}")
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${T_NAME} PRIVATE ${GAME_WARNINGS})
  target_compile_definitions(${T_NAME} PRIVATE
    GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GAME_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

function(game_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT GAME_BENCH OR NOT TARGET benchmark::benchmark)
    return()
  endif()
  _game_all_targets_exist(missing ${B_LIBS})
  if(missing)
    message(STATUS "Skipping bench ${B_NAME}: needs ${missing}")
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_options(${B_NAME} PRIVATE ${GAME_WARNINGS})
endfunction()
