# What Windows users get, both named with the version:
#   cmake --build build/windows --target tunevolt_zip
# gives build/windows/tunevolt-<version>-windows.zip (tunevolt.exe and a short
# readme, flat), and
#   cmake --build build/windows --target tunevolt_installer
# gives build/windows/tunevolt-<version>-setup.exe, a per-user installer.
find_program(TUNEVOLT_ZIP zip REQUIRED)

set(tunevolt_package_dir ${CMAKE_BINARY_DIR}/package)
set(tunevolt_package_zip ${CMAKE_BINARY_DIR}/tunevolt-${PROJECT_VERSION}-windows.zip)
# Windows line ends, so Notepad of any age shows the lines.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt.in ${tunevolt_package_dir}/README.txt
  @ONLY NEWLINE_STYLE CRLF)

add_custom_command(OUTPUT ${tunevolt_package_zip}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tunevolt> ${tunevolt_package_dir}/tunevolt.exe
  # Users need no debug information; the build folder keeps it.
  COMMAND ${CMAKE_STRIP} ${tunevolt_package_dir}/tunevolt.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${tunevolt_package_zip}
  COMMAND ${TUNEVOLT_ZIP} -q -j -X ${tunevolt_package_zip}
    ${tunevolt_package_dir}/tunevolt.exe ${tunevolt_package_dir}/README.txt
  DEPENDS tunevolt ${tunevolt_package_dir}/README.txt
  COMMENT "Packing tunevolt-${PROJECT_VERSION}-windows.zip"
  VERBATIM)
add_custom_target(tunevolt_zip DEPENDS ${tunevolt_package_zip})

# The installer, by NSIS's makensis when it is there (Debian's package nsis).
find_program(TUNEVOLT_MAKENSIS makensis)
if(TUNEVOLT_MAKENSIS)
  set(tunevolt_installer ${CMAKE_BINARY_DIR}/tunevolt-${PROJECT_VERSION}-setup.exe)
  set(tunevolt_exe ${tunevolt_package_dir}/tunevolt.exe)
  set(tunevolt_readme ${tunevolt_package_dir}/README.txt)
  set(tunevolt_icon ${PROJECT_SOURCE_DIR}/src/res/tunevolt.ico)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/installer.nsi.in ${tunevolt_package_dir}/installer.nsi @ONLY)
  add_custom_command(OUTPUT ${tunevolt_installer}
    COMMAND ${TUNEVOLT_MAKENSIS} -V2 ${tunevolt_package_dir}/installer.nsi
    DEPENDS ${tunevolt_package_zip} ${tunevolt_package_dir}/installer.nsi ${tunevolt_icon}
    COMMENT "Building tunevolt-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
  add_custom_target(tunevolt_installer DEPENDS ${tunevolt_installer})
endif()
