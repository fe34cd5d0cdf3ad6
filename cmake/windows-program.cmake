# Windows programs: GUI programs (no console window), linked statically (no
# DLL to ship beside them), with the icon made from the PNGs in data/icons
# at build time (icotool, Debian package icoutils) and a version resource.
enable_language(RC)

set(RINGDEX_ICON_SIZES 16 24 32 48)
set(RINGDEX_ICON ${CMAKE_BINARY_DIR}/icons/ringdex.ico)
set(RINGDEX_ICON_SOURCES)
foreach(size ${RINGDEX_ICON_SIZES})
  list(APPEND RINGDEX_ICON_SOURCES ${PROJECT_SOURCE_DIR}/data/icons/ringdex-${size}.png)
endforeach()
set(RINGDEX_ICON_LARGE ${PROJECT_SOURCE_DIR}/data/icons/ringdex-256.png)
if(EXISTS ${RINGDEX_ICON_LARGE})
  find_program(RINGDEX_ICOTOOL icotool REQUIRED)
  # The small sizes as bitmaps, the large one as PNG, as Windows keeps them.
  add_custom_command(OUTPUT ${RINGDEX_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND ${RINGDEX_ICOTOOL} -c -o ${RINGDEX_ICON} ${RINGDEX_ICON_SOURCES} -r ${RINGDEX_ICON_LARGE}
    DEPENDS ${RINGDEX_ICON_SOURCES} ${RINGDEX_ICON_LARGE}
    COMMENT "Windows icon from data/icons")
  add_custom_target(ringdex_icon DEPENDS ${RINGDEX_ICON})
  set(RINGDEX_HAS_ICON ON)
else()
  message(WARNING "data/icons is missing: the Windows programs are built without their icon")
  set(RINGDEX_HAS_ICON OFF)
endif()

# ringdex_windows_program(<target> <description>): the resources and the
# GUI subsystem for one program. <description> is UTF-8 (the resource
# compiler converts it).
function(ringdex_windows_program target description)
  set(RINGDEX_NAME ${target})
  set(RINGDEX_DESCRIPTION "${description}")
  set(RINGDEX_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
  set(RINGDEX_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest)
  if(RINGDEX_HAS_ICON)
    set(RINGDEX_ICON_LINE "1 ICON \"${RINGDEX_ICON}\"")
  else()
    set(RINGDEX_ICON_LINE "")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(RINGDEX_HAS_ICON)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${RINGDEX_ICON};${RINGDEX_MANIFEST}")
    add_dependencies(${target} ringdex_icon)
  endif()
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
