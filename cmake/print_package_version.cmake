# cmake -DSOURCE_DIR=DIR -P cmake/print_package_version.cmake
#   prints the package version of the source tree DIR.
# cmake -DEPOCH=SECONDS -DHASH=HEX -P cmake/print_package_version.cmake
#   prints the version of a commit made then with that hash.
include(${CMAKE_CURRENT_LIST_DIR}/package_version.cmake)
# The base version as the project states it.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt project_line REGEX "^project\\(")
string(REGEX REPLACE ".* VERSION ([0-9.]+).*" "\\1" base "${project_line}")
if(DEFINED HASH)
  invoicedesk_version_of_commit(${base} ${EPOCH} ${HASH} version)
else()
  invoicedesk_package_version(${base} ${SOURCE_DIR} version epoch)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${version}")
