# Velumar for Windows: what goes beside velumar.exe in its folder, and the
# two ways a user gets it, made by CPack from the same install rules:
#   velumar-2.5-win64.exe   an installer (NSIS), per user, in Portuguese
#   velumar-2.5-win64.zip   the same folder, to run from wherever it is put
# Build both with scripts/windows/build.sh --package.

set(_velumar_win_src ${CMAKE_CURRENT_LIST_DIR}/windows)

# Qt as shared DLLs, so that its LGPL parts stay replaceable; the platform
# plugin and the native style; Qt's own texts in Brazilian Portuguese; a
# qt.conf that tells Qt where those are.
set(_qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(_qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
install(FILES ${_qt_bin}/Qt6Core.dll ${_qt_bin}/Qt6Gui.dll ${_qt_bin}/Qt6Widgets.dll DESTINATION .)
install(FILES ${_qt_plugins}/platforms/qwindows.dll DESTINATION plugins/platforms)
install(FILES ${_qt_plugins}/styles/qwindowsvistastyle.dll DESTINATION plugins/styles)
# Cards on paper and on photos: Qt's printing (in Qt 6 the Windows printers
# are reached by Qt6PrintSupport.dll itself, with no plugin of their own),
# and the readers of JPEG and GIF photos (PNG and BMP are Qt6Gui's own).
install(FILES ${_qt_bin}/Qt6PrintSupport.dll DESTINATION .)
install(FILES ${_qt_plugins}/imageformats/qjpeg.dll ${_qt_plugins}/imageformats/qgif.dll
  DESTINATION plugins/imageformats)
install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_pt_BR.qm DESTINATION translations)
install(FILES ${_velumar_win_src}/qt.conf DESTINATION .)
# What of others' work ships here, and under which licences (Debian keeps
# the full texts of the common ones on every system).
install(FILES ${_velumar_win_src}/terceiros.txt DESTINATION licencas)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licencas RENAME LGPL-3.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licencas RENAME GPL-3.txt)
# The licence of the faces embedded in velumar.exe.
install(FILES ${PROJECT_SOURCE_DIR}/resources/fonts/OFL.txt DESTINATION licencas RENAME OFL-1.1.txt)

# The compiler's run-time DLLs, which Qt and the program both use.
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
    message(FATAL_ERROR "The compiler's ${_dll} was not found (${_path})")
  endif()
  install(FILES ${_path} DESTINATION .)
endforeach()

set(CPACK_PACKAGE_NAME "Velumar")
set(CPACK_PACKAGE_VENDOR "Oficina Exemplo Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mensagens e Pensamentos para diversas ocasiões!")
set(VELUMAR_WINDOWS_PACKAGE "velumar-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_FILE_NAME ${VELUMAR_WINDOWS_PACKAGE})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Velumar")
set(CPACK_GENERATOR "NSIS;ZIP")
# The zip holds the program's folder itself, with the program at its top.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Our own installer script (per user, Portuguese); CPack fills in the files.
list(PREPEND CMAKE_MODULE_PATH ${_velumar_win_src})
set(CPACK_NSIS_PACKAGE_NAME "Velumar ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Velumar ${PROJECT_VERSION}")
if(VELUMAR_ICO_FILE)
  set(CPACK_NSIS_MUI_ICON ${VELUMAR_ICO_FILE})
  set(CPACK_NSIS_MUI_UNIICON ${VELUMAR_ICO_FILE})
else()
  set(CPACK_NSIS_MUI_ICON "\${NSISDIR}/Contrib/Graphics/Icons/modern-install.ico")
  set(CPACK_NSIS_MUI_UNIICON "\${NSISDIR}/Contrib/Graphics/Icons/modern-uninstall.ico")
endif()
include(CPack)
