# The browser build (make web): the editor alone, compiled by Emscripten
# into kirvanto.js and kirvanto.wasm, with the distribution's data files in
# kirvanto.data (drive C:, /c) and the page (web/). The platform is the
# desktop's without SDL, libpng, zlib and cairo: the web display
# (platform/display/web, with the window's idle rules), no PNG files, PDF
# pages run-length coded alone. The data files come from a desktop build's
# dist directory (KIRV_HOST_DIST), where SYMRAST made the printer rasters.
set(KIRV_HOST_DIST "${CMAKE_SOURCE_DIR}/build/dist" CACHE PATH
    "A desktop build's dist directory: the symbol library, rasters, help text and soft font")

set(KIRV_WEB_FOLDERS platform platform/display platform/display/headless platform/display/web
    platform/files platform/graphics platform/input platform/clock platform/printer
    platform/textscreen pcl common editor/model editor/ui editor/render editor/schematic
    editor/printing editor/files editor/shell)
set(KIRV_WEB_SOURCES ${CMAKE_SOURCE_DIR}/editor/main.cpp
    ${CMAKE_SOURCE_DIR}/platform/display/sdl/display_sdl_rules.cpp)
foreach(folder ${KIRV_WEB_FOLDERS})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  list(APPEND KIRV_WEB_SOURCES ${srcs})
endforeach()
include_directories(${CMAKE_SOURCE_DIR})
add_compile_options(-Wall -Wextra)
if(KIRV_WERROR)
  add_compile_options(-Werror)
endif()

# The distribution's files as a user receives them, staged for the packager.
set(KIRV_WEB_STAGE ${CMAKE_BINARY_DIR}/stage)
file(GLOB KIRV_WEB_DATA CONFIGURE_DEPENDS ${KIRV_HOST_DIST}/*.scr ${KIRV_HOST_DIST}/*.ptr
     ${KIRV_HOST_DIST}/*.idx ${KIRV_HOST_DIST}/help.doc ${KIRV_HOST_DIST}/*.sfl ${KIRV_HOST_DIST}/kirv.cfg)
if(NOT KIRV_WEB_DATA)
  message(FATAL_ERROR "No distribution files in ${KIRV_HOST_DIST}: build the desktop first (make web does)")
endif()
set(KIRV_WEB_STAMP ${CMAKE_BINARY_DIR}/stage.stamp)
add_custom_command(OUTPUT ${KIRV_WEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KIRV_WEB_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KIRV_WEB_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${KIRV_WEB_DATA} ${KIRV_WEB_STAGE}/
  COMMAND ${CMAKE_COMMAND} -E touch ${KIRV_WEB_STAMP}
  DEPENDS ${KIRV_WEB_DATA}
  COMMENT "Staging the distribution's files for kirvanto.data")
add_custom_target(web_stage DEPENDS ${KIRV_WEB_STAMP})

set(KIRV_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/web/kirv_library.js)
set(KIRV_WEB_PRE ${CMAKE_SOURCE_DIR}/web/kirv_pre.js)
add_executable(kirvanto ${KIRV_WEB_SOURCES})
add_dependencies(kirvanto web_stage)
set_target_properties(kirvanto PROPERTIES SUFFIX ".js" LINK_DEPENDS "${KIRV_WEB_LIBRARY};${KIRV_WEB_PRE};${KIRV_WEB_STAMP}")
target_compile_definitions(kirvanto PRIVATE KIRV_WEB)
target_compile_options(kirvanto PRIVATE -Os)
# Every poll may sleep (Asyncify), so the design's modal loops run as they
# are; the imports that sleep are named, so only what can reach them is
# instrumented. A sleep keeps the frames of every dialog open around it:
# room for the deepest (a save's store inside the quit menu's prompt).
target_link_options(kirvanto PRIVATE
  -Os
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['kirv_web_wait','kirv_web_store']"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_kirv_web_key','_kirv_web_move_to','_kirv_web_move_by','_kirv_web_button','_kirv_web_exposed']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  --js-library ${KIRV_WEB_LIBRARY}
  --pre-js ${KIRV_WEB_PRE}
  --preload-file ${KIRV_WEB_STAGE}@/c)

# The page beside the program.
set(KIRV_WEB_PAGE_FILES index.html kirv-page.js kirv.css)
set(KIRV_WEB_PAGE_OUTPUTS)
foreach(f ${KIRV_WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f})
  list(APPEND KIRV_WEB_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/${f})
endforeach()
add_custom_target(web_page ALL DEPENDS ${KIRV_WEB_PAGE_OUTPUTS})
