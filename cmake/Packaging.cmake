# Where `cmake --install` puts things, and the Debian package CPack makes of
# them (docs/packaging.md). Included before the folders so that their
# install() rules see the DESK_*_INSTALL_DIR variables.
include(GNUInstallDirs)

# The module is private to the host: a folder of its own under the multiarch
# library folder, never the linker's search path.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(DESK_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
else()
  set(DESK_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
endif()
set(DESK_PACKAGE_NAME desk-host)
set(DESK_MODULE_INSTALL_DIR "${DESK_LIBDIR}/${DESK_PACKAGE_NAME}")
set(DESK_SCHEMA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/${DESK_PACKAGE_NAME}/schema")
set(DESK_DOC_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/doc/${DESK_PACKAGE_NAME}")
# The host finds the module relative to its own folder, so that any prefix works.
file(RELATIVE_PATH DESK_MODULE_FROM_BINDIR
  "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${DESK_MODULE_INSTALL_DIR}")

set(DESK_PACKAGE_MAINTAINER "Delivery desk maintainers <maintainers@delivery-desk.example>"
  CACHE STRING "Maintainer field of the Debian package")
set(DESK_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the package")

set(CPACK_PACKAGE_NAME ${DESK_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Delivery desk maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DESK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "delivery order desk of a restaurant till")
set(CPACK_PACKAGE_DESCRIPTION
  "The delivery order desk of a restaurant point-of-sale system: an attendant\n\
takes an order by telephone, the desk finds the caller, shows their last\n\
orders and opens a delivery, pickup, eat-in or scheduled order.\n\
\n\
This package holds the reference till program desk-host with the desk\n\
module it loads, the database schema scripts for SQLite and PostgreSQL,\n\
and the tools deskdb (create, fill and check a database) and tillfile\n\
(till files from and to CSV). On its first start desk-host prepares an\n\
embedded demo database and demo till files in the user's data folder.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME ${DESK_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DESK_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DESK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps; the display plugins Qt loads at run time are
# no link dependency, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")

include(CPack)

add_subdirectory(packaging)
