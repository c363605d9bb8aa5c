# The Debian package (`make package`): everything `cmake --install` puts in
# place, under /usr, with its dependencies worked out by dpkg-shlibdeps from
# the programs themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kestrow)
set(CPACK_PACKAGE_CONTACT "Kestrow <lorvane@kestrow.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn GPS logs into KML documents for Google Earth")
set(CPACK_PACKAGE_DESCRIPTION
    "Lorvane reads the NMEA 0183 log that a GPS receiver writes, or the log of a\n"
    "navigation device, and writes a KML document for Google Earth: every\n"
    "position an icon on a stalk whose height shows speed or altitude, two\n"
    "tracks, the waypoints, statistics and an OpenStreetMap layer.\n"
    "\n"
    "The package holds the window (lorvane), the command-line converter\n"
    "(lorvane-convert) and the web site that the documents link to\n"
    "(lorvane-web), started on the first request by a user socket unit that\n"
    "the package turns on for every user.")
# The summary is the description's first line; this is the rest.
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kestrow.net/lorvane/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window hands documents to the desktop through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The maintainer scripts turn the web site's user socket on for every user
# and forget it with the package.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/debian/postinst;${PROJECT_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR OFF)
include(CPack)
