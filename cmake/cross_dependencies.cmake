# The libraries of a cross build (Windows programs built on Linux).
#
# CLI11, nlohmann-json and toml++ (used as headers only) are headers, so the build machine's Debian
# copies serve the target as well. Only their own folders are put on the
# include path (through links in the build folder), never the build machine's
# whole include folder, whose C library headers would hide the target's.
# GoogleTest is built for the target from Debian's sources.

function(velkaro_host_headers target header)
  find_path(dir ${header} PATHS /usr/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT dir)
    message(FATAL_ERROR "${header} not found; install the Debian package")
  endif()
  string(REGEX REPLACE "/.*" "" top ${header})
  set(links ${CMAKE_BINARY_DIR}/host-headers/${target})
  file(MAKE_DIRECTORY ${links})
  file(CREATE_LINK ${dir}/${top} ${links}/${top} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${links})
  unset(dir CACHE)
endfunction()

velkaro_host_headers(CLI11::CLI11 CLI/CLI.hpp)
velkaro_host_headers(nlohmann_json::nlohmann_json nlohmann/json.hpp)
velkaro_host_headers(tomlplusplus::header toml++/toml.h)

set(VELKARO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources (Debian's libgtest-dev)")
if(NOT EXISTS ${VELKARO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${VELKARO_GOOGLETEST_SOURCE}; "
          "install libgtest-dev")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELKARO_GOOGLETEST_SOURCE}
                 ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
