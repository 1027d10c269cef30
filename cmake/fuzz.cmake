# One fuzz target per reader of outside input: fuzz/NAME_fuzz.cpp.
#
# Every build makes each of them a replay program, build/fuzz/replay_NAME
# (fuzz/replay_main.cpp feeds it the files of the folders it is given), and
# ctest replays fuzz/seeds/NAME and tests/fuzz_corpus/NAME through it, so the
# targets build and pass with any compiler.
#
# With clang and -DKIRV_FUZZ=ON they are also coverage-guided libFuzzer
# programs, build/fuzz/fuzz_NAME, run by hand, e.g.
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKIRV_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_all
#   build-fuzz/fuzz/fuzz_pcl -rss_limit_mb=1024 build-fuzz/corpus/pcl fuzz/seeds/pcl
# Inputs that once failed go into tests/fuzz_corpus/NAME.
option(KIRV_FUZZ "Build the libFuzzer targets (clang)" OFF)

set(kirv_fuzz_libraries kirv_export kirv_symrast kirv_editor kirv_common kirv_platform)
file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)

if(KIRV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KIRV_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # The libraries carry the coverage counters and the sanitizers; every
  # program that links them gets the sanitizer runtimes.
  # Optimised whatever the build type (none by default): without it every
  # target runs a few times slower, and a ten-minute run reaches fewer inputs.
  # fuzz/uncounted.txt names the functions that paint or code dots: they
  # count no coverage either (below). Its checksum is part of the flags, so
  # a change of the list compiles the libraries again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/uncounted.txt)
  file(MD5 ${CMAKE_SOURCE_DIR}/fuzz/uncounted.txt uncounted_list)
  set(fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                 -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/uncounted.txt
                 -DKIRV_UNCOUNTED_LIST=${uncounted_list} -fno-omit-frame-pointer -O2 -g)
  # Only the libraries that read some target's input count coverage: the
  # DOS file view, the script, the PCL interpreter, the text and record
  # readers, the colour settings, the raster files and the print job,
  # SYMRAST and krvexport. The others (the pixels, the screen, the window and
  # the input, the outline drawing and redraw, the editing, the printer's
  # sinks and the vector pages) carry the sanitizers but no coverage: which
  # pixel a fill paints or which way a redraw goes tells the fuzzer nothing
  # of its input, and counting them took most of a fill's time and a sixth
  # of the symbol library target's.
  set(counted_libraries kirv_platform_files kirv_platform_headless kirv_pcl kirv_common kirv_editor_model
                        kirv_editor_files kirv_editor_printing kirv_symrast kirv_install kirv_export)
  set(uncounted_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O2 -g)
  foreach(lib kirv_platform ${KIRV_PLATFORM_LIBRARIES} kirv_common ${KIRV_EDITOR_LIBRARIES}
              kirv_symrast kirv_install kirv_export)
    if(lib IN_LIST counted_libraries)
      target_compile_options(${lib} PRIVATE ${fuzz_flags})
    else()
      target_compile_options(${lib} PRIVATE ${uncounted_flags})
    endif()
  endforeach()
  target_link_options(kirv_platform INTERFACE -fsanitize=address,undefined)

  add_custom_target(fuzz_all)
  foreach(src ${fuzz_srcs})
    get_filename_component(n ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" n ${n})
    add_executable(fuzz_${n} ${src} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_start.cpp)
    set_target_properties(fuzz_${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_compile_options(fuzz_${n} PRIVATE ${fuzz_flags})
    target_link_options(fuzz_${n} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${n} PRIVATE ${kirv_fuzz_libraries})
    add_dependencies(fuzz_all fuzz_${n})
  endforeach()
endif()

foreach(src ${fuzz_srcs})
  get_filename_component(n ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" n ${n})
  add_executable(replay_${n} ${src} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  set_target_properties(replay_${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(replay_${n} PRIVATE ${kirv_fuzz_libraries})
  set(inputs)
  foreach(dir fuzz/seeds/${n} tests/fuzz_corpus/${n})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/${dir})
    endif()
  endforeach()
  if(inputs)
    add_test(NAME fuzz_replay_${n} COMMAND replay_${n} ${inputs})
  endif()
endforeach()
