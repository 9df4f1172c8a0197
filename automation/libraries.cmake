# The office-file libraries the automation layer reads and writes through.
# libxlsxwriter, minizip (which reads the .xlsx zip package) and dxflib ship
# no CMake package: find their headers and libraries directly (pkg-config is
# not there on every platform). Included by automation/ and by fuzz/.
#
# QuaZip cannot read the package: Debian's QuaZip exports its own, changed
# copy of minizip under minizip's names, and libxlsxwriter writes through
# minizip. In one program each name binds to one library, so one of the two
# ends up in the other's copy and crashes.
find_path(MINIZIP_INCLUDE_DIR minizip/unzip.h REQUIRED)
find_library(MINIZIP_LIBRARY NAMES minizip REQUIRED)
if(NOT TARGET Minizip::Minizip)
  add_library(Minizip::Minizip UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Minizip::Minizip PROPERTIES
    IMPORTED_LOCATION ${MINIZIP_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${MINIZIP_INCLUDE_DIR})
  # The Windows build links minizip statically, and so zlib beside it.
  if(WIN32)
    find_package(ZLIB REQUIRED)
    set_property(TARGET Minizip::Minizip APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  endif()
endif()
find_path(XLSXWRITER_INCLUDE_DIR xlsxwriter.h REQUIRED)
find_library(XLSXWRITER_LIBRARY NAMES xlsxwriter REQUIRED)
# libxlsxwriter writes through minizip: said as a dependency, so that a static
# link lists minizip after it however often a target names minizip itself.
if(NOT TARGET Xlsxwriter::Xlsxwriter)
  add_library(Xlsxwriter::Xlsxwriter UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Xlsxwriter::Xlsxwriter PROPERTIES
    IMPORTED_LOCATION ${XLSXWRITER_LIBRARY}
    INTERFACE_LINK_LIBRARIES Minizip::Minizip)
endif()
find_path(DXFLIB_INCLUDE_DIR dl_dxf.h PATH_SUFFIXES dxflib REQUIRED)
find_library(DXFLIB_LIBRARY NAMES dxflib REQUIRED)
