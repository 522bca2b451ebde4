# The Debian package, made by CPack from the same install rules as
# `cmake --install`: the program, its help file, the menu entry and the
# icons come from their own fragments; this one adds what a package
# carries besides (AppStream metainfo, manual page, copyright, changelog)
# and the package's control data. Build it with scripts/package.sh, or with
# `cpack` in the build folder.

set(_velumar_pkg_src ${CMAKE_CURRENT_LIST_DIR})
set(_velumar_pkg_out ${CMAKE_BINARY_DIR}/packaging)

install(FILES ${_velumar_pkg_src}/com.example.velumar.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_velumar_pkg_src}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velumar)

# Debian keeps manual pages and changelogs compressed, without a time stamp
# in the gzip header (-n), so that the same sources give the same package.
find_program(VELUMAR_GZIP gzip REQUIRED)
set(_velumar_gz_files)
foreach(_pair "velumar.1|velumar.1" "changelog|changelog.Debian")
  string(REPLACE "|" ";" _pair "${_pair}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  add_custom_command(
    OUTPUT ${_velumar_pkg_out}/${_to}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${_velumar_pkg_src}/${_from} ${_velumar_pkg_out}/${_to}
    COMMAND ${VELUMAR_GZIP} -9nf ${_velumar_pkg_out}/${_to}
    DEPENDS ${_velumar_pkg_src}/${_from}
    COMMENT "Compressing ${_to}"
    VERBATIM)
  list(APPEND _velumar_gz_files ${_velumar_pkg_out}/${_to}.gz)
endforeach()
add_custom_target(velumar_package_files ALL DEPENDS ${_velumar_gz_files})
install(FILES ${_velumar_pkg_out}/velumar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_velumar_pkg_out}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velumar)

# Control data. The libraries the program links against are found by
# dpkg-shlibdeps in the built binary; what it loads or shows at run time
# without linking is named here: the windows' font, Qt's own texts in
# Portuguese, and Qt's Wayland plugin for Wayland sessions.
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME velumar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Oficina Exemplo Software")
set(CPACK_PACKAGE_CONTACT "Oficina Exemplo Software <contato@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Portuguese greetings and thoughts for cards and letters")
set(CPACK_PACKAGE_DESCRIPTION
"Velumar is a small desktop program for people who write cards, letters and
mails. It carries a catalogue of 104 ready-made Portuguese greetings and
thoughts in 50 categories: browse them, copy the one on show, search the
whole catalogue, and keep a file of messages of your own.

Mensagens e pensamentos prontos para cartões, cartas e e-mails: 104
mensagens em 50 categorias, para copiar e colar, com busca no catálogo e
um arquivo de mensagens próprias.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
# xdg-open hands "Enviar por e-mail" to the desktop's mail program; Qt's
# further image readers open WebP photos for a card.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils, qt6-image-formats-plugins")

include(CPack)
