# Helpers shared by every folder's CMakeLists.

# suite_test(NAME name SOURCES ... LIBS ... [SANITIZE] [TIMEOUT s])
# One GoogleTest program, run by CTest offscreen. SANITIZE marks the programs that the
# sanitizer build (SUITE_SANITIZE, see test.sh) builds and runs; that build skips the others.
# A test program's files are compiled eight at a time in every build: they read most of the
# suite's headers, which then are parsed once a batch instead of once a file. Their files keep
# apart what is their own (a helper two of them share lives in the program's header), and a
# build with SUITE_TEST_BATCHES off compiles each of them alone.
option(SUITE_TEST_BATCHES "Compile each test program's files in batches" ON)
if(SUITE_SANITIZE)
  add_custom_target(sanitized_tests)
endif()
# Precompiled headers: the standard and Qt headers most files read are parsed once a build
# instead of once a batch of sources. The libraries, programs, tools and benchmarks share one; the
# test programs, compiled with other options, share another that holds GoogleTest too. Each is
# compiled once and reused by every target of its kind (suite_use_precompiled_headers); GCC warns
# (-Winvalid-pch) where a target's options differ from it and reads the headers as text there. The
# fuzz targets, instrumented otherwise, read the headers as text.
set(SUITE_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <map> <optional> <sstream> <string> <utility> <vector>
  <QDir> <QFile> <QFileInfo> <QImage> <QPainter> <QString> <QTemporaryDir>)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  file(WRITE ${CMAKE_BINARY_DIR}/suite_pch.cpp "// Precompiled headers only.\n")
  # Built against Qt's include folders without the module macros Qt's targets define, which none of
  # these headers reads: a target that links only Qt Core may reuse it.
  add_library(suite_code_pch OBJECT ${CMAKE_BINARY_DIR}/suite_pch.cpp)
  target_link_libraries(suite_code_pch PRIVATE Qt6::Core)
  target_include_directories(suite_code_pch SYSTEM PRIVATE
    $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(suite_code_pch PRIVATE -Winvalid-pch)
  target_precompile_headers(suite_code_pch PRIVATE ${SUITE_PCH_HEADERS})
  add_library(suite_test_pch OBJECT ${CMAKE_BINARY_DIR}/suite_pch.cpp)
  target_link_libraries(suite_test_pch PRIVATE GTest::gtest Qt6::Core Qt6::Gui)
  target_compile_options(suite_test_pch PRIVATE -O0 -Winvalid-pch)
  if(SUITE_SANITIZE)
    target_compile_options(suite_test_pch PRIVATE -fno-sanitize=all)
  endif()
  target_precompile_headers(suite_test_pch PRIVATE <gtest/gtest.h> ${SUITE_PCH_HEADERS})
endif()

# suite_use_precompiled_headers(DIR): every library and program below DIR reuses the precompiled
# headers of its kind (the tests take theirs in suite_test).
function(suite_use_precompiled_headers dir)
  if(NOT TARGET suite_code_pch)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(fuzz ${t} SUITE_FUZZ_TARGET)
    if((type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE") AND NOT reuse AND NOT fuzz)
      target_compile_options(${t} PRIVATE -Winvalid-pch)
      target_precompile_headers(${t} REUSE_FROM suite_code_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    suite_use_precompiled_headers(${sub})
  endforeach()
endfunction()

function(suite_test)
  cmake_parse_arguments(T "SANITIZE" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(SUITE_SANITIZE AND NOT T_SANITIZE)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  if(SUITE_TEST_BATCHES)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # As for the batched libraries (see SUITE_UNITY): GCC's warning of a type from a file's
    # anonymous namespace in a class with linkage comes only from the batch, not from the file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # Each test program runs in an empty home of its own (tests/support/own_home.cpp).
  if(NOT TARGET suite_test_home)
    add_library(suite_test_home OBJECT ${CMAKE_SOURCE_DIR}/tests/support/own_home.cpp)
    target_compile_options(suite_test_home PRIVATE -O0)
    if(SUITE_SANITIZE)
      target_compile_options(suite_test_home PRIVATE -fno-sanitize=all)
    endif()
  endif()
  target_link_libraries(${T_NAME} PRIVATE suite_test_home)
  # The test code itself is not optimised, unlike the code it tests, which keeps its build short.
  # In the sanitizer build it is not instrumented either: the libraries it links are, and they are
  # what the hostile inputs reach; the runtimes still come in through the link options.
  target_compile_options(${T_NAME} PRIVATE -O0)
  if(TARGET suite_test_pch)
    target_compile_options(${T_NAME} PRIVATE -Winvalid-pch)
    target_precompile_headers(${T_NAME} REUSE_FROM suite_test_pch)
  endif()
  if(SUITE_SANITIZE)
    target_compile_options(${T_NAME} PRIVATE -fno-sanitize=all)
  endif()
  if(SUITE_SANITIZE)
    add_dependencies(sanitized_tests ${T_NAME})
  endif()
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Qt6::Core Qt6::Gui)
  target_compile_definitions(${T_NAME} PRIVATE SUITE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# suite_bench(NAME name SOURCES ... LIBS ...): a Google Benchmark program, built but not run by CTest.
function(suite_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()

# suite_fuzz(NAME name SOURCES ... LIBS ... [TIMEOUT seconds]): a libFuzzer target, built only
# by the fuzz build (SUITE_FUZZ with clang, see test.sh), which instruments every library it
# links. Its seed inputs live in tests/data/fuzz/<name>/; it may include the test support
# headers. A run takes an input that runs past TIMEOUT seconds (10 without) for a failure; the
# limit is written beside the target as <name>.timeout for scripts/fuzz_run.sh.
if(SUITE_FUZZ)
  add_custom_target(fuzz_targets)
endif()
function(suite_fuzz)
  cmake_parse_arguments(F "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT SUITE_FUZZ)
    return()
  endif()
  if(F_TIMEOUT)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}.timeout "${F_TIMEOUT}\n")
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  set_property(TARGET ${F_NAME} PROPERTY SUITE_FUZZ_TARGET ON)
  target_include_directories(${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  add_dependencies(fuzz_targets ${F_NAME})
endfunction()

# suite_add_subfolders(): adds every sub-folder of the current folder that has a CMakeLists.txt.
function(suite_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# suite_moc_windows(DIR): moc runs for the window libraries (the ui/ folders), the only ones with
# signals and slots; every other target is spared its scan and its empty moc file.
function(suite_moc_windows dir)
  if(dir MATCHES "/ui$")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
        set_property(TARGET ${t} PROPERTY AUTOMOC ON)
      endif()
    endforeach()
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    suite_moc_windows(${sub})
  endforeach()
endfunction()

# suite_without_false_warning(WARNING file...): compiles the named files (paths from the source
# root) without one GCC warning, for the units where GCC 12 gives it falsely over libstdc++'s
# own inlined code; a pragma around our line does not reach a warning raised in the inlined
# header. Every other unit keeps the warning.
function(suite_without_false_warning warning)
  foreach(file IN LISTS ARGN)
    get_filename_component(folder ${CMAKE_SOURCE_DIR}/${file} DIRECTORY)
    set_property(SOURCE ${CMAKE_SOURCE_DIR}/${file} DIRECTORY ${folder} APPEND
                 PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endforeach()
endfunction()

# suite_keep_apart(TARGET t LIBRARIES lib... INCLUDES prefix...): fails the configure when `t`
# links, directly or through what it links, a library of ours other than LIBRARIES (imported
# libraries, Qt's and the system's, are not ours), or when one of its own sources or headers
# includes a header of ours that starts with none of the INCLUDES prefixes. The references of the
# derived drawings use it: they judge a generator's output, so they must not share its code.
function(suite_keep_apart)
  cmake_parse_arguments(arg "" "TARGET" "LIBRARIES;INCLUDES" ${ARGN})
  set(seen "")
  set(queue ${arg_TARGET})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(more ${t} ${property})
      if(more)
        list(APPEND links ${more})
      endif()
    endforeach()
    foreach(lib IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(NOT TARGET ${lib})
        continue()
      endif()
      get_target_property(imported ${lib} IMPORTED)
      if(imported)
        continue()
      endif()
      if(NOT lib IN_LIST arg_LIBRARIES)
        message(FATAL_ERROR "${arg_TARGET} links ${lib} (through ${t}); it may link only "
                            "${arg_LIBRARIES} of the suite's libraries")
      endif()
      list(APPEND queue ${lib})
    endforeach()
  endwhile()
  get_target_property(dir ${arg_TARGET} SOURCE_DIR)
  get_target_property(sources ${arg_TARGET} SOURCES)
  file(GLOB headers ${dir}/*.h)
  foreach(source IN LISTS sources headers)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${dir}/${source})
    endif()
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      set(allowed OFF)
      foreach(prefix IN LISTS arg_INCLUDES)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed ON)
        endif()
      endforeach()
      if(NOT allowed)
        message(FATAL_ERROR "${source} includes ${header}; ${arg_TARGET} may include only "
                            "${arg_INCLUDES} of the suite's headers")
      endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  endforeach()
endfunction()
