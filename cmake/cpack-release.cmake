# Read by cpack for each package it makes (CPACK_PROJECT_CONFIG_FILE): the
# package's release from the Debian release this machine runs.
include(${CMAKE_CURRENT_LIST_DIR}/debian-release.cmake)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TENKARO_DEBIAN_RELEASE})
