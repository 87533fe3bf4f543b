# The man page and the Debian changelog as installed: compressed with gzip -9n,
# without a timestamp, so that the same sources give the same bytes.
# The package says the Debian release it is built for, as Debian's own updates
# do: 1.0.0-1+deb12u1 on bookworm sorts before 1.0.0-1+deb13u1 on trixie, so
# an upgrade of the system brings the build made for it.
set(TENKARO_DEBIAN_RELEASE 1)
set(TENKARO_DEBIAN_CODENAME unstable)
if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release os_version_id REGEX "^VERSION_ID=")
    file(STRINGS /etc/os-release os_codename REGEX "^VERSION_CODENAME=")
    string(REGEX REPLACE "^VERSION_ID=\"?([0-9]+).*" "\\1" os_version_id "${os_version_id}")
    string(REGEX REPLACE "^VERSION_CODENAME=" "" os_codename "${os_codename}")
    if(os_version_id MATCHES "^[0-9]+$" AND os_codename)
        set(TENKARO_DEBIAN_RELEASE 1+deb${os_version_id}u1)
        set(TENKARO_DEBIAN_CODENAME ${os_codename})
    endif()
endif()
set(TENKARO_DEBIAN_VERSION ${PROJECT_VERSION}-${TENKARO_DEBIAN_RELEASE})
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
