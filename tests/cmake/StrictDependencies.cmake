# cmake -DGAME_ROOT=<repo> -DWORK=<scratch folder> -DGENERATOR=<generator> -P StrictDependencies.cmake
#
# Configures tiny projects that declare targets through cmake/Game.cmake and checks the verdicts: a
# misspelt dependency, one declared after its user and a test source that is missing each stop the
# configure with a message naming them; without window modules a target that needs one (directly or
# through another) is left out and listed, and nothing else is.

file(REMOVE_RECURSE ${WORK})

# Writes a project whose body is aBody and configures it; sets rc and log in the caller.
function(scratch_configure aName aBody aWindow)
  set(dir ${WORK}/${aName})
  file(MAKE_DIRECTORY ${dir}/lib/src ${dir}/lib/include)
  file(WRITE ${dir}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\n"
    "project(Scratch LANGUAGES NONE)\n"
    "option(GAME_WINDOW_MODULES \"\" ON)\n"
    "include(${GAME_ROOT}/cmake/Game.cmake)\n"
    "${aBody}\n"
    "game_report_left_out()\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build -G ${GENERATOR} -DGAME_WINDOW_MODULES=${aWindow}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc ${result} PARENT_SCOPE)
  set(log "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures 0)
function(expect aName aBody aWindow aShouldPass aNeedle)
  scratch_configure(${aName} "${aBody}" ${aWindow})
  if(aShouldPass AND NOT rc EQUAL 0)
    message(SEND_ERROR "${aName}: the configure failed:\n${log}")
  elseif(NOT aShouldPass AND rc EQUAL 0)
    message(SEND_ERROR "${aName}: the configure passed:\n${log}")
  endif()
  string(FIND "${log}" "${aNeedle}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${aName}: no `${aNeedle}` in:\n${log}")
  endif()
endfunction()

set(lib "DIR \${CMAKE_CURRENT_SOURCE_DIR}/lib")

expect(misspelt "add_library(platform_core INTERFACE)\ngame_library(NAME user ${lib} DEPS platform_cor)" ON FALSE
       "user: dependency `platform_cor` is not a target")
# Without window modules a misspelt name is still fatal: only the window targets may be missing.
expect(misspelt_headless "game_library(NAME user ${lib} DEPS platform_cor)" OFF FALSE
       "user: dependency `platform_cor` is not a target")
expect(declared_late "game_library(NAME user ${lib} DEPS later)\ngame_library(NAME later ${lib})" ON FALSE
       "user: dependency `later` is not a target")
expect(window_missing "game_library(NAME painter ${lib} DEPS platform_render)" ON FALSE
       "painter: dependency `platform_render` is not a target")
expect(window_left_out
       "game_library(NAME painter ${lib} DEPS platform_render)\ngame_library(NAME screens ${lib} DEPS painter)\ngame_library(NAME plain ${lib})"
       OFF TRUE "Left out without window modules (2):\n  painter (needs platform_render)\n  screens (needs painter)")
expect(missing_source "game_test(NAME probe_tests LABEL probe SOURCES NotThere.cpp)" ON FALSE
       "test probe_tests: missing source NotThere.cpp")
