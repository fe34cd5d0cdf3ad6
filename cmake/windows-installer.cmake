# The Windows Installer package (MSI), built on Linux with wixl from
# data/windows/yobelo.wxs (Debian packages wixl and msitools).
#
# wixl keeps its strings in the code page of its locale and marks none in
# the package: WINDOWS_LANGUAGE=ja gives it code page 932 for the Japanese
# names (the Start menu's "Yobelo設定プログラム"), and the package is then
# marked as code page 932 with msibuild, so that Windows reads them right
# whatever its own code page.
find_program(RINGDEX_WIXL wixl REQUIRED)
find_program(RINGDEX_MSIBUILD msibuild REQUIRED)

# The folder the packages are made from: Yobelo/ is the program folder as
# installed (the zip holds it too), ringdex.ico the icon of the list of
# installed programs and of the shortcuts.
set(RINGDEX_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(RINGDEX_INSTALLER_SOURCE ${PROJECT_SOURCE_DIR}/data/windows/yobelo.wxs)
# The product's identity for Windows Installer across all its versions: an
# upgrade finds the installed version by it. Never to be changed.
set(RINGDEX_UPGRADE_CODE BC9CFF9F-7A33-4F43-BBC4-6F4B05AB416F)

# ringdex_windows_installer(<target> <msi file> <version x.y.z>): builds the
# package of that version from the package folder, which target
# windows_package_files fills.
function(ringdex_windows_installer target msi version)
  # Every installed version below the next patch level is replaced, this
  # version's rebuilds too (wixl takes no inclusive maximum).
  string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" parts "${version}")
  if(NOT parts)
    message(FATAL_ERROR "installer version ${version}: x.y.z expected")
  endif()
  math(EXPR next_patch "${CMAKE_MATCH_3} + 1")
  set(upgrade_below "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_patch}")
  set(codepage ${RINGDEX_PACKAGE_DIR}/_ForceCodepage.idt)
  if(NOT EXISTS ${codepage})
    file(WRITE ${codepage} "\r\n\r\n932\t_ForceCodepage\r\n")
  endif()
  add_custom_command(OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -E env WINDOWS_LANGUAGE=ja
            ${RINGDEX_WIXL} -a x64 -D Version=${version}
            -D UpgradeBelow=${upgrade_below} -D UpgradeCode=${RINGDEX_UPGRADE_CODE}
            -o ${msi}.part ${RINGDEX_INSTALLER_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E env WINDOWS_LANGUAGE=ja ${RINGDEX_MSIBUILD} ${msi}.part -i ${codepage}
    COMMAND ${CMAKE_COMMAND} -E rename ${msi}.part ${msi}
    WORKING_DIRECTORY ${RINGDEX_PACKAGE_DIR}
    DEPENDS ${RINGDEX_INSTALLER_SOURCE} windows_package_files ${RINGDEX_PACKAGE_DIR}/stamp
    COMMENT "Windows Installer package ${msi}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${msi})
endfunction()
