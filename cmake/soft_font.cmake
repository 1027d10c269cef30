# The printer soft font "cour07f0.sfl", generated from the screen's own
# glyphs by tools/make_soft_font.cpp and shipped in build/dist.
set(KIRV_SOFT_FONT ${CMAKE_BINARY_DIR}/dist/cour07f0.sfl)
add_custom_command(OUTPUT ${KIRV_SOFT_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND make_soft_font ${KIRV_SOFT_FONT}
  DEPENDS make_soft_font
  COMMENT "Generating the printer soft font cour07f0.sfl")
add_custom_target(soft_font ALL DEPENDS ${KIRV_SOFT_FONT})
add_dependencies(dist soft_font)
