# Helpers that keep every folder's build file to one line.

set(QM_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# The .cpp files below the calling folder, less those of subfolders that build their own target.
function(qm_own_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    string(LENGTH "${dir}/" dir_length)
    set(kept)
    foreach(source IN LISTS sources)
      string(SUBSTRING "${source}" 0 ${dir_length} prefix)
      if(NOT prefix STREQUAL "${dir}/")
        list(APPEND kept ${source})
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# qm_library(<target> [PUBLIC deps...]): a static library of every .cpp below the calling folder.
function(qm_library target)
  qm_own_sources(sources)
  if(NOT sources)
    # A folder whose sources are not written yet still configures.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${placeholder} "// no sources yet\n")
    set(sources ${placeholder})
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${target} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QM_LIBRARIES ${target})
endfunction()

# qm_tests(<target> deps...): one GoogleTest executable of every .cpp below the calling folder.
function(qm_tests target)
  qm_own_sources(sources)
  if(NOT sources)
    return()  # tests not written yet
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARGN} qm_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE QM_CONTENT_DIR="${QM_CONTENT_DIR}")
  # A folder whose tests play whole battles sets QM_TEST_TIMEOUT (seconds) before the call.
  if(NOT DEFINED QM_TEST_TIMEOUT)
    set(QM_TEST_TIMEOUT 120)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${QM_TEST_TIMEOUT}
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt, in name order.
function(qm_add_subfolders)
  file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(child ${list_file} DIRECTORY)
    add_subdirectory(${child})
  endforeach()
endfunction()

# qm_header_library(<target> deps...): interfaces and plain records only, no sources.
function(qm_header_library target)
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} INTERFACE ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QM_LIBRARIES ${target})
endfunction()
