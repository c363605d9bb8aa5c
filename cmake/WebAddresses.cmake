# The web addresses written into the documents or handed to the desktop.
# The program never fetches them itself. By default they point at
# lorvane-web on this machine (web/); a packager who hosts that site sets
# the public addresses here.
set(LORVANE_WEB_BASE_URL "http://127.0.0.1:8280/lorvane/"
    CACHE STRING "Folder (ending in /) that serves the position icons and the satellite view")
set(LORVANE_MAP_LAYER_SERVICE_URL "http://127.0.0.1:8280"
    CACHE STRING "Scheme and host of the map-layer service, without a trailing /")
set(LORVANE_TILE_SERVER_HOST "tile.openstreetmap.org"
    CACHE STRING "Host name of the OpenStreetMap tile server handed to the map-layer service")
set(LORVANE_OPENSTREETMAP_SITE_URL "https://www.openstreetmap.org/"
    CACHE STRING "Address of the OpenStreetMap project's web site")
set(LORVANE_TARGET_ICON_URL "https://maps.google.com/mapfiles/kml/shapes/target.png"
    CACHE STRING "Target icon of the public KML icon set, used for waypoints")
set(LORVANE_HOMEPAGE_URL "http://127.0.0.1:8280/"
    CACHE STRING "The program's home page, opened from the Help menu")
set(LORVANE_SOURCE_URL ""
    CACHE STRING "Where the source code is published, linked from the home page (empty: the README)")

# The link text of the OpenStreetMap site is its host name.
string(REGEX REPLACE "^[A-Za-z][A-Za-z0-9+.-]*://([^/:]+).*$" "\\1"
       LORVANE_OPENSTREETMAP_SITE_HOST "${LORVANE_OPENSTREETMAP_SITE_URL}")

set(LORVANE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/WebAddresses.h.in
               ${LORVANE_GENERATED_DIR}/lorvane/WebAddresses.h @ONLY)
add_library(lorvane_web_addresses INTERFACE)
target_include_directories(lorvane_web_addresses INTERFACE ${LORVANE_GENERATED_DIR})
