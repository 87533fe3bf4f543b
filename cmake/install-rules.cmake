include(GNUInstallDirs)

# Where Debian keeps a package's documents; the package is tenkaro-13.
set(TENKARO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tenkaro-13)

install(TARGETS tenkaro13 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES app/org.tenkaro.tenkaro13.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/org.tenkaro.tenkaro13.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES app/tenkaro-13.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME org.tenkaro.tenkaro13.png)
install(FILES ${TENKARO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${TENKARO_DEBIAN_CHANGELOG} DESTINATION ${TENKARO_DOC_DIR})
