# The icon-export tool and the theme icons it draws at build time.
# Included from the top-level CMakeLists.

add_executable(velumar_render_icons ${CMAKE_CURRENT_LIST_DIR}/render_icons.cpp)
target_link_libraries(velumar_render_icons PRIVATE velumar_pictures)
target_compile_options(velumar_render_icons PRIVATE -Wall -Wextra)

set(VELUMAR_ICON_SIZES 16 22 24 32 48 64 128 256)
string(JOIN " " _velumar_icon_size_text ${VELUMAR_ICON_SIZES})
set(_velumar_icon_root ${CMAKE_BINARY_DIR}/icons/hicolor)
set(_velumar_icon_files)
foreach(_n IN LISTS VELUMAR_ICON_SIZES)
  list(APPEND _velumar_icon_files ${_velumar_icon_root}/${_n}x${_n}/apps/velumar.png)
endforeach()

add_custom_command(
  OUTPUT ${_velumar_icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:velumar_render_icons> ${_velumar_icon_root} ${VELUMAR_ICON_SIZES}
  DEPENDS velumar_render_icons
  COMMENT "Drawing the program's icon at ${_velumar_icon_size_text} pixels"
  VERBATIM)
add_custom_target(velumar_icons ALL DEPENDS ${_velumar_icon_files})

foreach(_n IN LISTS VELUMAR_ICON_SIZES)
  install(FILES ${_velumar_icon_root}/${_n}x${_n}/apps/velumar.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_n}x${_n}/apps)
endforeach()
