# Helpers that keep each folder's CMakeLists.txt to its link line.

# qg_library(NAME name [RECURSE] LINKS deps... [PRIVATE_LINKS deps...])
# A static library from every .cpp/.c in the calling folder (and below with RECURSE).
# Its include root is the source root, so headers are included as "engine/base/CQGString.h".
function(qg_library)
  cmake_parse_arguments(A "RECURSE" "NAME" "LINKS;PRIVATE_LINKS" ${ARGN})
  if(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  if(NOT srcs)
    # A folder not written yet still gives a real static library, so link cycles stay legal.
    set(srcs ${PROJECT_BINARY_DIR}/generated/empty.cpp)
  endif()
  add_library(${A_NAME} STATIC ${srcs})
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${A_NAME} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
  set_target_properties(${A_NAME} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
endfunction()

# qg_test(NAME name LINKS deps...)
# One GoogleTest executable from every .cpp in the calling folder, registered with ctest.
function(qg_test)
  cmake_parse_arguments(A "" "NAME" "LINKS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  target_link_libraries(${A_NAME} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${A_NAME} PRIVATE
    QG_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    QG_PROGRAM_DIR="${QG_PROGRAM_DIR}"
    QG_BINARY_DIR="${PROJECT_BINARY_DIR}"
    QG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${A_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
