include(GNUInstallDirs)

# Where Debian keeps a package's documents; the package is tenkaro-13.
set(TENKARO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tenkaro-13)
set(TENKARO_APP_ID org.tenkaro.tenkaro13)

install(TARGETS tenkaro13 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES app/${TENKARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/${TENKARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at each size a launcher or a software centre asks for, drawn by
# tools/make-icon.py: the design's 32 x 32 picture, its whole multiples, a
# 16 x 16 set by hand and the picture's pixels as SVG.
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES app/tenkaro-13-16.png DESTINATION ${icons}/16x16/apps RENAME ${TENKARO_APP_ID}.png)
install(FILES app/tenkaro-13.png DESTINATION ${icons}/32x32/apps RENAME ${TENKARO_APP_ID}.png)
foreach(size 64 128 256)
    install(FILES app/tenkaro-13-${size}.png
        DESTINATION ${icons}/${size}x${size}/apps RENAME ${TENKARO_APP_ID}.png)
endforeach()
install(FILES app/tenkaro-13.svg DESTINATION ${icons}/scalable/apps RENAME ${TENKARO_APP_ID}.svg)

install(FILES ${TENKARO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES debian/copyright DESTINATION ${TENKARO_DOC_DIR})
