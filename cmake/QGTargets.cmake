# Helpers that keep each folder's CMakeLists.txt to its link line.

# qg_library(NAME name [RECURSE] [OWN_PCH] [FOLDERS folders...] LINKS deps... [PRIVATE_LINKS deps...])
# A static library from every .cpp/.c in the calling folder (and below with RECURSE), or in the
# given folders (paths from the source root) when FOLDERS is given. Its include root is the
# source root, so headers are included as "engine/base/CQGString.h". The link lines of these
# libraries form the project's library graph, which a test keeps free of cycles. The standard
# headers come precompiled, from the shared copy unless the library's own flags (OWN_PCH) differ.
function(qg_library)
  cmake_parse_arguments(A "RECURSE;OWN_PCH" "NAME" "FOLDERS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_FOLDERS)
    list(TRANSFORM A_FOLDERS PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE folders)
  endif()
  set(srcs)
  foreach(folder ${folders})
    if(A_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
    endif()
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    # A folder not written yet still gives a real static library.
    set(srcs ${PROJECT_BINARY_DIR}/generated/empty.cpp)
  endif()
  add_library(${A_NAME} STATIC ${srcs})
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${A_NAME} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
  if(QG_PCH AND A_OWN_PCH)
    target_precompile_headers(${A_NAME} PRIVATE ${QG_PCH_HEADERS})
  elseif(QG_PCH)
    target_precompile_headers(${A_NAME} REUSE_FROM qg_pch)
  endif()
  # The folders whose headers belong to the library, for the graph check.
  set_property(TARGET ${A_NAME} PROPERTY QG_FOLDERS ${folders})
  set_property(GLOBAL APPEND PROPERTY QG_LIBRARIES ${A_NAME})
endfunction()

# Test labels, so that ctest -L picks a group: unit (one library at a time, faked machine),
# end-to-end (the real program or the whole game played through), real-display (on an X server
# of its own) and fuzz-corpus (each fuzz target over its corpus).
# qg_label_tests(): labels, once the calling folder is read, the tests add_test made there that
# have none, by name (gtest_discover_tests gives its own).
function(qg_label_tests)
  get_property(done DIRECTORY PROPERTY QG_LABELS_DEFERRED)
  if(NOT done)
    set_property(DIRECTORY PROPERTY QG_LABELS_DEFERRED ON)
    cmake_language(DEFER CALL qg_label_folder_tests)
  endif()
endfunction()
function(qg_label_folder_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t ${tests})
    get_test_property(${t} LABELS have)
    if(have)
      continue()
    endif()
    if(t MATCHES "OnARealDisplay$")
      set(label real-display)
    elseif(t MATCHES "^fuzz[.]")
      set(label fuzz-corpus)
    elseif(t MATCHES "^(Playthrough|Packaging)[.]")
      set(label end-to-end)
    else()
      set(label unit)
    endif()
    set_tests_properties(${t} PROPERTIES LABELS ${label})
  endforeach()
endfunction()

# qg_test(NAME name [PLAIN_MAIN] [RECURSE] [SDL] [LABEL label] [COST n] LINKS deps...)
# One GoogleTest executable from every .cpp in the calling folder (and below with RECURSE, whose
# files may include the folder's fixtures by their bare names), registered with ctest. Its
# main installs the layer content first (tests/ModulesTestMain.cpp); PLAIN_MAIN takes GoogleTest's
# own main, for tests below the layers. SDL: the tests call SDL themselves (push its events).
# COST: tests that take long start first under ctest -j, rather than last on one core.
function(qg_test)
  cmake_parse_arguments(A "PLAIN_MAIN;RECURSE;SDL" "NAME;LABEL;COST" "LINKS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  qg_label_tests()
  if(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  if(A_RECURSE)
    target_include_directories(${A_NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(A_PLAIN_MAIN)
    set(main GTest::gtest_main)
  else()
    set(main qg_test_main)
  endif()
  target_link_libraries(${A_NAME} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock ${main})
  set(pch qg_test_pch)
  if(A_SDL)
    target_link_libraries(${A_NAME} PRIVATE PkgConfig::SDL2)
    # SDL's flags define a macro the shared headers were not compiled with.
    set(pch qg_test_pch_sdl)
  endif()
  if(TARGET ${pch})
    target_precompile_headers(${A_NAME} REUSE_FROM ${pch})
  endif()
  target_compile_definitions(${A_NAME} PRIVATE
    QG_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    QG_PROGRAM_DIR="${QG_PROGRAM_DIR}"
    QG_BINARY_DIR="${PROJECT_BINARY_DIR}"
    QG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(cost)
  if(A_COST)
    set(cost COST ${A_COST})
  endif()
  gtest_discover_tests(${A_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" ${cost})
endfunction()

# qg_write_library_graph(file)
# Writes, for every qg_library, its direct links among those libraries and its folders, as
# CMake set() lines the graph check reads. Called once, after every library is defined.
function(qg_write_library_graph file)
  get_property(libraries GLOBAL PROPERTY QG_LIBRARIES)
  set(text "set(QG_LIBRARIES ${libraries})\n")
  foreach(library ${libraries})
    get_target_property(links ${library} LINK_LIBRARIES)
    get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
    set(deps)
    foreach(link ${links} ${interface})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link IN_LIST libraries AND NOT link IN_LIST deps)
        list(APPEND deps ${link})
      endif()
    endforeach()
    get_target_property(folders ${library} QG_FOLDERS)
    string(APPEND text "set(QG_LINKS_${library} ${deps})\nset(QG_FOLDERS_${library} ${folders})\n")
  endforeach()
  file(WRITE ${file}.new "${text}")
  # Unchanged content keeps the file's time, so nothing depending on it reruns.
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

# qg_keep_same_binary(target): a relink of the executable that gives the same bytes (a library
# changed in parts it does not use) leaves the file as it was, so the content it made is not
# made again. The copy it compares with is a byproduct, which has the link step restat.
function(qg_keep_same_binary target)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.last-link)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/keep-same-binary.sh $<TARGET_FILE:${target}> ${copy}
    BYPRODUCTS ${copy} VERBATIM)
endfunction()
