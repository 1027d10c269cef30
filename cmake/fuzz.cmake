# Coverage-guided fuzz targets (libFuzzer, clang only), one per reader of
# outside input: fuzz/NAME_fuzz.cpp -> fuzz_NAME. Off by default; they are
# run by hand, e.g.
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKIRV_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_all
#   build-fuzz/fuzz/fuzz_pcl -rss_limit_mb=1024 build-fuzz/corpus/pcl fuzz/seeds/pcl
# Inputs that once failed are replayed by the normal tests (tests/fuzz_corpus).
option(KIRV_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(KIRV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KIRV_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # The libraries carry the coverage counters and the sanitizers; every
  # program that links them gets the sanitizer runtimes.
  set(fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                 -fno-omit-frame-pointer)
  foreach(lib kirv_platform kirv_common kirv_editor kirv_symrast kirv_install)
    target_compile_options(${lib} PRIVATE ${fuzz_flags})
  endforeach()
  target_link_options(kirv_platform INTERFACE -fsanitize=address,undefined)

  add_custom_target(fuzz_all)
  file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(src ${fuzz_srcs})
    get_filename_component(n ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" n ${n})
    add_executable(fuzz_${n} ${src})
    set_target_properties(fuzz_${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_compile_options(fuzz_${n} PRIVATE ${fuzz_flags})
    target_link_options(fuzz_${n} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${n} PRIVATE kirv_symrast kirv_editor kirv_common kirv_platform)
    add_dependencies(fuzz_all fuzz_${n})
  endforeach()
endif()
