# ravel_warnings(target): the project's warning set, as errors when RAVEL_WERROR is on.
function(ravel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  # Warnings are errors in our normal (GCC) builds; the clang fuzz build only reports them.
  if(RAVEL_WERROR AND NOT RAVEL_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ravel_module(name DIRS dir... DEPS ...): a static library made of every .cpp file in the dirs.
function(ravel_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer with no code yet still takes part in the dependency chain.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  ravel_warnings(${name})
endfunction()

# ravel_test(name DIRS dir... DEPS ...): one GoogleTest executable of every .cpp in the dirs, run by CTest.
function(ravel_test name)
  cmake_parse_arguments(T "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS T_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    RAVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    RAVEL_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    RAVEL_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/Resources")
  ravel_warnings(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
