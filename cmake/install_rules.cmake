# make install and make package: the two programs, the player's media module
# in a library folder of its own, the manual pages, the manuals and the
# example show. `programs` builds just what is installed.
include(GNUInstallDirs)

# Installing and packaging build `programs` alone, not every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(programs)
add_dependencies(programs example_show vkplayer_media)
foreach(program vkplayer vkix)
  if(TARGET ${program})
    add_dependencies(programs ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/docs/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
install(TARGETS vkplayer_media LIBRARY DESTINATION ${VK_MEDIA_MODULE_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/script.md ${CMAKE_SOURCE_DIR}/docs/architecture.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${VK_EXAMPLE_SHOW_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vkplayer/examples/show)

# The Debian package, vkplayer_VERSION_ARCH.deb: its library dependencies are
# read from the binaries, which it holds stripped, their debug symbols going
# into vkplayer-dbgsym_VERSION_ARCH.ddeb. What the binaries load at run time
# (SDL2_mixer when sound starts, the GL and EGL libraries through libepoxy and
# SDL) is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vkplayer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "vkplayer developers <vkplayer@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for scripted real-time 3D shows")
set(CPACK_PACKAGE_DESCRIPTION
  "vkplayer plays scripted real-time 3D shows: animated scenes, 2D overlays, text and music, driven by a small script language, full screen, in a window or headless, and records them to video files. vkix makes its scene files and shows from 3D Studio, glTF and OBJ models.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
