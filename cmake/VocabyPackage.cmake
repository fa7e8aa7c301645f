# The Debian package of everything `cmake --install` puts in place: `make deb`
# (cpack -G DEB in the build folder) writes build/vocaby_<version>-1_<arch>.deb.
# The libraries it needs come from dpkg-shlibdeps; the QML modules the pages
# import and the data the server reads at run time are named here, as no
# library link shows them.
set(VOCABY_PACKAGE_MAINTAINER "Vocaby maintainers <maintainers@vocaby.example.org>" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vocaby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VOCABY_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer with flashcards and exams, and its server")
# The body under the summary line, which CPack takes from the summary above.
set(CPACK_PACKAGE_DESCRIPTION "Vocaby keeps the words you learn in sets, with their meanings, pictures and
pronunciation, and trains them with flashcards, exams and spaced review. The
interface speaks 24 languages.
.
The package holds the desktop application (vocaby) and the application server
(vocaby-server) with its offline assistant data, and a systemd user unit for a
personal server on this computer: systemctl --user enable --now vocaby-server")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libApp sits in a private folder; dpkg-shlibdeps looks there for it and its needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
  # the QML modules the pages import (QtQuick, Controls with the Material style,
  # Layouts, Shapes, QtQml, Qt5Compat.GraphicalEffects) and the ones they pull in
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qtquick-window
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qt5compat-graphicaleffects
  # the import dialog's file chooser: QtQuick.Dialogs, whose own Qt Quick dialog
  # lists folders with Qt.labs.folderlistmodel and starts in the home folder
  # (QtCore's StandardPaths); Qt's translations of its buttons
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtcore qt6-translations-l10n
  # the plugins that draw the pages' SVG pictures and icons (loaded, not linked)
  libqt6svg6
  # the icon theme the icon is installed in; WordNet for the server's dictionary
  hicolor-icon-theme wordnet-base)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS
  # sound of the pronunciations; Wayland; fonts of the scripts the languages use
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good qt6-wayland fonts-noto-core fonts-noto-cjk)
# The server's translations between languages: the FreeDict dictionaries that
# scripts/bootstrap installs for a build (about 250 MB in all), suggested only.
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/bootstrap VOCABY_BOOTSTRAP_LINES REGEX "dict-freedict-")
string(REGEX MATCHALL "dict-freedict-[a-z]+-[a-z]+" VOCABY_FREEDICT_PACKAGES "${VOCABY_BOOTSTRAP_LINES}")
string(JOIN ", " CPACK_DEBIAN_PACKAGE_SUGGESTS ${VOCABY_FREEDICT_PACKAGES})
include(CPack)
