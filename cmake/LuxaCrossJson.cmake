# nlohmann json for the Windows cross build. The library is header-only, so the
# host's Debian package serves mingw as well; but its folder is /usr/include, and
# putting that on a mingw include path would mix the host's C library headers into
# the Windows build. Only the nlohmann folder is exposed, through a link in the
# build tree.
find_path(LUXA_NLOHMANN_INCLUDE_DIR nlohmann/json.hpp
  PATHS /usr/include /usr/local/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT LUXA_NLOHMANN_INCLUDE_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
set(LUXA_CROSS_JSON_DIR ${CMAKE_BINARY_DIR}/cross-json)
file(MAKE_DIRECTORY ${LUXA_CROSS_JSON_DIR})
file(CREATE_LINK ${LUXA_NLOHMANN_INCLUDE_DIR}/nlohmann ${LUXA_CROSS_JSON_DIR}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LUXA_CROSS_JSON_DIR})
