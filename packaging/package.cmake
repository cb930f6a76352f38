# Installation into the freedesktop places and a Debian package made with CPack:
#     cmake --install build --prefix /usr       # or DESTDIR=/tmp/root cmake --install build
#     cpack --config build/CPackConfig.cmake -B /tmp/deb
# The program itself is installed to bin/ by app/CMakeLists.txt.
include(GNUInstallDirs)

# The desktop entry names the icon "double-pipe-u"; the launcher finds it in the hicolor theme.
install(FILES ${PROJECT_SOURCE_DIR}/app/double-pipe-u.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/double-pipe-u.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
# The case files' type, so that a double-click on a .dpu file opens it here; the package's
# installation updates the MIME database through shared-mime-info's trigger.
install(FILES ${PROJECT_SOURCE_DIR}/app/double-pipe-u-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME double-pipe-u.xml)
# Software centres look the metainfo up by its component id.
install(FILES ${PROJECT_SOURCE_DIR}/app/double-pipe-u.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.doublepipeu.DoublePipeU.metainfo.xml)
# Installed into /usr beside the system's Qt: no run path of its own.
set_target_properties(double-pipe-u PROPERTIES INSTALL_RPATH "")
# The sanitizer build's own libraries are shared (DPU_LIBRARY_TYPE): its package, which only
# package_test installs, carries them in a folder of the program's own, found from where the
# program and each library are.
if(DPU_LIBRARY_TYPE STREQUAL "SHARED")
    set(libraries ${DPU_WINDOW_LIBRARIES} thermal cases pictures)
    install(TARGETS ${libraries} LIBRARY DESTINATION lib/double-pipe-u)
    set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
    set_target_properties(double-pipe-u PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/double-pipe-u")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME double-pipe-u)
set(CPACK_PACKAGE_VENDOR "Double Pipe U developers")
set(CPACK_PACKAGE_CONTACT "Double Pipe U developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "overall heat-transfer coefficient of a double-pipe heat exchanger")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build carries debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Double Pipe U developers")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary above this as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Double Pipe U is a desktop calculator for the overall heat-transfer
coefficient U of a double-pipe heat exchanger, with air or water in the
inner tube and in the annulus around it. From lengths, roughness,
temperatures, velocities and diameters it evaluates the fluid properties,
the convection coefficient on each side, the steel wall and the fouling
resistances, and shows Ui and Uo beside the formulas used.")
# The libraries come from dpkg-shlibdeps (dpkg-dev); the window's Times-compatible font
# (Nimbus Roman) is found through fontconfig at run time, so no linker sees it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-urw-base35)

include(CPack)
