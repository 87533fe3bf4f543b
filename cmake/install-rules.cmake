include(GNUInstallDirs)

install(TARGETS tenkaro13 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES app/org.tenkaro.tenkaro13.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/org.tenkaro.tenkaro13.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES app/tenkaro-13.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME org.tenkaro.tenkaro13.png)
install(FILES app/Tenkaro-13.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
