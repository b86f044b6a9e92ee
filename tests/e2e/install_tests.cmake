# The installed game and its package, run from a temporary prefix with read-only resources and
# per-user folders of their own; and the desktop files checked by the desktop's own validators.
find_program(QN_BASH bash REQUIRED)
add_test(NAME e2e_installed
  COMMAND ${QN_BASH} ${QN_E2E_DIR}/installed_run.sh install ${CMAKE_BINARY_DIR}
    ${QN_E2E_OUT}/installed ${QN_E2E_DIR})
set_tests_properties(e2e_installed PROPERTIES LABELS e2e TIMEOUT 300)

find_program(QN_LINTIAN lintian)
find_program(QN_DPKG_DEB dpkg-deb)
if(QN_LINTIAN AND QN_DPKG_DEB)
  add_test(NAME e2e_package
    COMMAND ${QN_BASH} ${QN_E2E_DIR}/installed_run.sh deb ${CMAKE_BINARY_DIR}
      ${QN_E2E_OUT}/package ${QN_E2E_DIR})
  set_tests_properties(e2e_package PROPERTIES LABELS e2e TIMEOUT 300)
endif()

find_program(QN_DESKTOP_VALIDATE desktop-file-validate)
find_program(QN_APPSTREAMCLI appstreamcli)
if(QN_DESKTOP_VALIDATE AND QN_APPSTREAMCLI)
  add_test(NAME e2e_desktop_entry
    COMMAND ${QN_DESKTOP_VALIDATE} ${CMAKE_SOURCE_DIR}/data/${QN_APP_ID}.desktop)
  add_test(NAME e2e_metainfo
    COMMAND ${QN_APPSTREAMCLI} validate --no-net --strict
      ${CMAKE_SOURCE_DIR}/data/${QN_APP_ID}.metainfo.xml)
  set_tests_properties(e2e_desktop_entry e2e_metainfo PROPERTIES LABELS e2e TIMEOUT 60)
endif()
