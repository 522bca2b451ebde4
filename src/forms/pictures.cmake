# The pictures are drawn by a library of their own, so that the tool that
# draws the icons and the banner at build time needs none of the windows.
add_library(velumar_pictures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pictures.h ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp)
target_include_directories(velumar_pictures PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_options(velumar_pictures PRIVATE -Wall -Wextra)
target_link_libraries(velumar_pictures PUBLIC Qt6::Gui)
target_link_libraries(velumar_gui PUBLIC velumar_pictures)

# The banner, drawn once at build time by the same code (see banner.cpp).
set(_velumar_banner_source ${CMAKE_CURRENT_BINARY_DIR}/banner_png.cpp)
add_custom_command(
  OUTPUT ${_velumar_banner_source}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:velumar_render_icons> --banner-source ${_velumar_banner_source}
  DEPENDS velumar_render_icons
  COMMENT "Drawing the banner"
  VERBATIM)
target_sources(velumar_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/banner.cpp ${_velumar_banner_source})
