# The package version: 1.0.0+git<commits since the first>.<YYYYMMDD of the
# commit>.<short hash>, so that a build of a later commit is a later version
# and installs over an earlier one; 1.0.0+local outside git (or without git).
# A new commit or checkout makes CMake compute it again.
set(INVOICEDESK_PACKAGE_VERSION "${PROJECT_VERSION}+local")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
                  OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_failed ERROR_QUIET)
  # Only the project's own repository counts, not one it happens to lie in.
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT git_failed AND git_top)
    file(REAL_PATH "${git_top}" git_top)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
  endif()
  if(NOT git_failed AND git_top AND git_top STREQUAL source_dir)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-list --count HEAD
                    OUTPUT_VARIABLE commits OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%cd --date=format:%Y%m%d
                    OUTPUT_VARIABLE day OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(commits MATCHES "^[0-9]+$" AND day MATCHES "^[0-9]+$" AND hash MATCHES "^[0-9a-f]+$")
      math(EXPR since_first "${commits} - 1")
      set(INVOICEDESK_PACKAGE_VERSION "${PROJECT_VERSION}+git${since_first}.${day}.${hash}")
    endif()
    foreach(moved HEAD logs/HEAD)
      if(EXISTS "${git_dir}/${moved}")
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/${moved}")
      endif()
    endforeach()
  endif()
endif()
message(STATUS "Invoice Desk package version ${INVOICEDESK_PACKAGE_VERSION}")
