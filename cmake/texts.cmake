# The programs' texts: every folder with texts keeps them in a table
# (texts.txt, UTF-8, one row a text), which the build makes into a header of
# CP932 constants in the build tree, included as before ("ringdex/texts.h").
#   ringdex_texts(<target> TABLE <table> HEADER <include path> NAMESPACE <namespace>)
# makes the header from the table of the current folder and the INTERFACE
# library <target> that gives it: code that includes the header links it.
# Every table is also listed in the global property RINGDEX_TEXTS_TABLES as
# "<table below the source folder>|<namespace>|<index include>|<target>",
# for the texts test.
include_guard(GLOBAL)

get_filename_component(RINGDEX_TEXTS_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(RINGDEX_TEXTS_INCLUDE_DIR "${CMAKE_BINARY_DIR}/texts")

# The maker (tools/texts-header) runs on the build machine. A build for this
# machine simply builds it as one of its programs. A cross-build cannot run
# its own programs here, so it builds the maker as a project of its own with
# the build machine's compiler (the one on the PATH, never the toolchain's):
# an external project, built first, again at every build (a no-op unless its
# sources changed).
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  find_program(RINGDEX_HOST_CXX NAMES c++ g++ REQUIRED)
  set(RINGDEX_TEXTS_HEADER_TOOL "${CMAKE_BINARY_DIR}/texts-header-host/texts-header")
  ExternalProject_Add(texts_header_host
    SOURCE_DIR "${RINGDEX_TEXTS_ROOT}/tools/texts-header"
    BINARY_DIR "${CMAKE_BINARY_DIR}/texts-header-host"
    CMAKE_ARGS "-DCMAKE_CXX_COMPILER=${RINGDEX_HOST_CXX}" -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${RINGDEX_TEXTS_HEADER_TOOL}")
  set(RINGDEX_TEXTS_HEADER_DEPENDS texts_header_host "${RINGDEX_TEXTS_HEADER_TOOL}")
else()
  add_subdirectory("${RINGDEX_TEXTS_ROOT}/tools/texts-header" "${CMAKE_BINARY_DIR}/texts-header")
  set(RINGDEX_TEXTS_HEADER_TOOL "$<TARGET_FILE:texts_header>")
  set(RINGDEX_TEXTS_HEADER_DEPENDS texts_header)
endif()

function(ringdex_texts target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TABLE;HEADER;NAMESPACE" "")
  if(NOT arg_TABLE OR NOT arg_HEADER OR NOT arg_NAMESPACE OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ringdex_texts(${target} TABLE <table> HEADER <include path> NAMESPACE <namespace>)")
  endif()
  get_filename_component(table "${arg_TABLE}" ABSOLUTE)
  file(RELATIVE_PATH table_name "${RINGDEX_TEXTS_ROOT}" "${table}")
  string(REGEX REPLACE "\\.h$" "_by_name.h" index_include "${arg_HEADER}")
  # A folder of its own for each header, so that code that includes it
  # without linking its library fails at once, not only when the header
  # happens to be made before it.
  set(include_dir "${RINGDEX_TEXTS_INCLUDE_DIR}/${target}")
  set(header "${include_dir}/${arg_HEADER}")
  set(index "${include_dir}/${index_include}")
  add_custom_command(
    OUTPUT "${header}" "${index}"
    COMMAND "${RINGDEX_TEXTS_HEADER_TOOL}" "${table}" "${table_name}" "${arg_HEADER}" "${arg_NAMESPACE}"
            "${header}" "${index}"
    DEPENDS "${table}" ${RINGDEX_TEXTS_HEADER_DEPENDS}
    COMMENT "Making ${arg_HEADER} from ${table_name}"
    VERBATIM)
  # An INTERFACE library with the headers as its sources: what links it
  # waits for them.
  add_library(${target} INTERFACE "${header}" "${index}")
  target_include_directories(${target} INTERFACE "${include_dir}")
  set_property(GLOBAL APPEND PROPERTY RINGDEX_TEXTS_TABLES
               "${table_name}|${arg_NAMESPACE}|${index_include}|${target}")
endfunction()
