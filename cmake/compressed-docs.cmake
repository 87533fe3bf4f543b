# The man page and the Debian changelog as installed: compressed with gzip -9n,
# without a timestamp, so that the same sources give the same bytes.
set(TENKARO_DEBIAN_VERSION ${PROJECT_VERSION}-1)
# A placeholder address until the project has a mailing list of its own.
set(TENKARO_MAINTAINER "The Tenkaro-13 developers <tenkaro-13@example.org>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")

configure_file(packaging/changelog.Debian.in changelog.Debian @ONLY)
set(TENKARO_MAN_PAGE ${CMAKE_BINARY_DIR}/Tenkaro-13.1.gz)
set(TENKARO_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${TENKARO_MAN_PAGE}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/app/Tenkaro-13.1 > ${TENKARO_MAN_PAGE}
    DEPENDS app/Tenkaro-13.1)
add_custom_command(OUTPUT ${TENKARO_DEBIAN_CHANGELOG}
    COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/changelog.Debian > ${TENKARO_DEBIAN_CHANGELOG}
    DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian)
add_custom_target(tenkaro13_docs ALL DEPENDS ${TENKARO_MAN_PAGE} ${TENKARO_DEBIAN_CHANGELOG})
