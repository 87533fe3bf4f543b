# The Debian package, made by CPack's DEB generator: cpack -G DEB in the build
# folder. Depends comes from dpkg-shlibdeps, plus what the program loads by
# name at run time: the face its design is drawn in.

# A placeholder address until the project has a mailing list of its own.
set(TENKARO_MAINTAINER "The Tenkaro-13 developers <tenkaro-13@example.org>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")

# What only the package carries, in a component that a plain install leaves
# out: lintian's override (the package is not uploaded to Debian, so its first
# changelog entry closes no ITP bug) and the Debian changelog, which names the
# release this machine runs.
install(FILES packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tenkaro-13
    COMPONENT debian EXCLUDE_FROM_ALL)
install(CODE "
    set(TENKARO_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
    set(TENKARO_BINARY_DIR \"${CMAKE_BINARY_DIR}\")
    set(TENKARO_VERSION ${PROJECT_VERSION})
    set(TENKARO_MAINTAINER \"${TENKARO_MAINTAINER}\")
    set(TENKARO_DOC_DIR ${TENKARO_DOC_DIR})
    include(\"${CMAKE_SOURCE_DIR}/cmake/install-debian-changelog.cmake\")"
    COMPONENT debian EXCLUDE_FROM_ALL)
# The package holds everything a plain install puts in place, and that component.
set(CPACK_INSTALL_CMAKE_PROJECTS
    ${CMAKE_BINARY_DIR} ${PROJECT_NAME} ALL /
    ${CMAKE_BINARY_DIR} ${PROJECT_NAME} debian /)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack-release.cmake)

set(CPACK_PACKAGE_NAME tenkaro-13)
set(CPACK_PACKAGE_VENDOR "The Tenkaro-13 developers")
set(CPACK_PACKAGE_CONTACT ${TENKARO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "crank angle calculator for engine builders")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TENKARO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
# Qt's own texts (an edit box's context menu) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Type the stroke, the connecting-rod length and how far the piston stands
below top dead centre, in millimetres; on OK the window shows the crank
angle from top dead centre to hundredths of a degree, the same on either
side of it. Every step is computed in 80-bit extended precision.
.
The window and its messages are in Hungarian.")

include(CPack)
