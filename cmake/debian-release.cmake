# The Debian release this machine runs, for the package's version: read when
# the package is made (by CPack and by the Debian-only install step), never
# when the build is configured.
#
# The package says the Debian release it is built for, as Debian's own updates
# do: 1.0.0-1+deb12u1 on bookworm sorts before 1.0.0-1+deb13u1 on trixie, so
# an upgrade of the system brings the build made for it. Elsewhere it is plain
# revision 1 for unstable.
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
