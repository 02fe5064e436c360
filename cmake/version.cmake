# The package version, INVOICEDESK_PACKAGE_VERSION (see package_version.cmake),
# and the time every time stamp of the build is taken from,
# INVOICEDESK_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH where the caller sets it,
# else the commit's time, else (outside git and an archive) now. A new commit
# or checkout makes CMake compute them again.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/package_version.cmake)
invoicedesk_package_version(${PROJECT_VERSION} ${PROJECT_SOURCE_DIR} INVOICEDESK_PACKAGE_VERSION commit_epoch)
invoicedesk_source_commit(${PROJECT_SOURCE_DIR} commit_epoch commit_hash git_dir)
if(git_dir)
  foreach(moved HEAD logs/HEAD)
    if(EXISTS "${git_dir}/${moved}")
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/${moved}")
    endif()
  endforeach()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(INVOICEDESK_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
elseif(commit_epoch)
  set(INVOICEDESK_SOURCE_DATE_EPOCH "${commit_epoch}")
else()
  string(TIMESTAMP INVOICEDESK_SOURCE_DATE_EPOCH "%s" UTC)
endif()
# Kept for cpack (cmake/packaging.cmake) and for a second build that must give the same bytes.
set(INVOICEDESK_SOURCE_DATE_EPOCH "${INVOICEDESK_SOURCE_DATE_EPOCH}" CACHE INTERNAL "")
if(INVOICEDESK_PACKAGE_VERSION MATCHES "~local$")
  message(STATUS "Invoice Desk package version ${INVOICEDESK_PACKAGE_VERSION}: this tree is neither a git "
                 "clone nor a `git archive` of one, so its package sorts below every build of a commit")
else()
  message(STATUS "Invoice Desk package version ${INVOICEDESK_PACKAGE_VERSION}")
endif()

# `format` (string(TIMESTAMP)'s) of INVOICEDESK_SOURCE_DATE_EPOCH, in UTC.
function(invoicedesk_timestamp out format)
  set(caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${INVOICEDESK_SOURCE_DATE_EPOCH}")
  string(TIMESTAMP stamp "${format}" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${caller_epoch}")
  set(${out} "${stamp}" PARENT_SCOPE)
endfunction()
