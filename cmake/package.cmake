# The zip for Windows users: tunevolt.exe and a short readme, flat.
#   cmake --build build/windows --target tunevolt_zip
# gives build/windows/tunevolt-windows.zip.
find_program(TUNEVOLT_ZIP zip REQUIRED)

set(tunevolt_package_dir ${CMAKE_BINARY_DIR}/package)
set(tunevolt_package_zip ${CMAKE_BINARY_DIR}/tunevolt-windows.zip)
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
  COMMENT "Packing tunevolt-windows.zip"
  VERBATIM)
add_custom_target(tunevolt_zip DEPENDS ${tunevolt_package_zip})
