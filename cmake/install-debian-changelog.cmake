# Install step of the Debian-only component: writes changelog.Debian.gz for
# the release this machine runs. Set before it: TENKARO_SOURCE_DIR,
# TENKARO_BINARY_DIR, TENKARO_VERSION, TENKARO_MAINTAINER, TENKARO_DOC_DIR.
include(${CMAKE_CURRENT_LIST_DIR}/debian-release.cmake)
set(TENKARO_DEBIAN_VERSION ${TENKARO_VERSION}-${TENKARO_DEBIAN_RELEASE})
set(changelog "${TENKARO_BINARY_DIR}/debian/changelog.Debian")
configure_file("${TENKARO_SOURCE_DIR}/packaging/changelog.Debian.in" "${changelog}" @ONLY)
# gzip -9n: no name or timestamp, so that the same sources give the same bytes.
execute_process(COMMAND gzip -9nf "${changelog}" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${changelog}.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${TENKARO_DOC_DIR}")
