# Debian's libgecode-dev ships neither a pkg-config file nor a CMake package:
# locate headers and libraries by hand and wrap them as imported targets.
find_path(GECODE_INCLUDE_DIR NAMES gecode/kernel.hh)
if(NOT GECODE_INCLUDE_DIR)
  message(FATAL_ERROR "Gecode headers not found (apt-get install libgecode-dev)")
endif()
file(STRINGS "${GECODE_INCLUDE_DIR}/gecode/support/config.hpp" _gecode_ver
     REGEX "^#define GECODE_VERSION \"[0-9.]+\"")
string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" GECODE_VERSION "${_gecode_ver}")
if(GECODE_VERSION VERSION_LESS 6.0)
  message(FATAL_ERROR "Gecode ${GECODE_VERSION} found, 6.x required")
endif()
message(STATUS "Gecode ${GECODE_VERSION} in ${GECODE_INCLUDE_DIR}")

foreach(_c support kernel int set float minimodel search driver gist)
  string(TOUPPER ${_c} _C)
  find_library(GECODE_${_C}_LIBRARY NAMES gecode${_c})
  if(NOT GECODE_${_C}_LIBRARY)
    message(FATAL_ERROR "libgecode${_c} not found")
  endif()
  add_library(Gecode::${_c} SHARED IMPORTED)
  set_target_properties(Gecode::${_c} PROPERTIES
    IMPORTED_LOCATION "${GECODE_${_C}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${GECODE_INCLUDE_DIR}")
endforeach()

find_package(Threads REQUIRED)
set_property(TARGET Gecode::support   PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads)
set_property(TARGET Gecode::kernel    PROPERTY INTERFACE_LINK_LIBRARIES Gecode::support)
set_property(TARGET Gecode::int       PROPERTY INTERFACE_LINK_LIBRARIES Gecode::kernel)
set_property(TARGET Gecode::set       PROPERTY INTERFACE_LINK_LIBRARIES Gecode::int)
set_property(TARGET Gecode::float     PROPERTY INTERFACE_LINK_LIBRARIES Gecode::int)
set_property(TARGET Gecode::minimodel PROPERTY INTERFACE_LINK_LIBRARIES
             Gecode::int Gecode::set Gecode::float)
set_property(TARGET Gecode::search    PROPERTY INTERFACE_LINK_LIBRARIES Gecode::kernel)
set_property(TARGET Gecode::gist      PROPERTY INTERFACE_LINK_LIBRARIES Gecode::search)
# driver.hh includes gist.hh (Debian builds with Gist), so every driver user links it
set_property(TARGET Gecode::driver    PROPERTY INTERFACE_LINK_LIBRARIES
             Gecode::gist Gecode::search Gecode::minimodel Gecode::int Gecode::kernel)
