# The package build (CMAKE_BUILD_TYPE Release, as the README's package route
# and cpack have it) is built as Debian builds its packages: with the flags of
# dpkg-buildflags, every hardening feature on (on Debian 12 that is
# _FORTIFY_SOURCE=2, -fstack-protector-strong, -Wformat -Werror=format-security,
# PIE, -z relro and -z now), and with the build's folders mapped away, so that
# two builds of one commit in two folders give the same bytes. Other build
# types (the developer's RelWithDebInfo, the sanitizer's Debug) keep the
# compiler's defaults and the folders' real names for the debugger.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()
find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
if(DPKG_BUILDFLAGS_EXECUTABLE)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
                    OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE)
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${debian_LDFLAGS}")
  message(STATUS "Release build with the flags of dpkg-buildflags (hardening=+all)")
else()
  message(STATUS "Release build without dpkg-buildflags: the compiler's default flags")
endif()
# The source and build folders out of the binaries (the failure places' file
# names, the debug information) and out of the generated sources.
# The build folder last, so that it wins where it lies inside the source folder.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
# The Qt resources without the files' modification times, which differ from
# checkout to checkout (format 1 of rcc holds none).
set(CMAKE_AUTORCC_OPTIONS --format-version 1)
