# The package version of a source tree, usable from a project and from
# `cmake -P` (cmake/print_package_version.cmake). Every build of one commit
# gets one version, whether it comes from a full clone, a shallow clone or a
# `git archive` tree, and a later commit sorts above it:
#   <base>+git.<YYYYMMDD>.<HHMMSS>.<hash>
# from the committer date in UTC and the commit's first ten hex digits.
# A tree with neither git nor the archive's substitutions is <base>~local,
# which sorts below every git build, so a later git build installs over it.
include_guard(GLOBAL)

# Where `git archive` writes the commit's time and hash (.gitattributes
# export-subst); in a checkout the file holds its placeholders.
set(INVOICEDESK_ARCHIVE_COMMIT_FILE cmake/source-commit.txt)

# The version of the commit made at `epoch` (seconds since 1970, UTC) with
# hash `hash`.
function(invoicedesk_version_of_commit base epoch hash out)
  set(caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
  # string(TIMESTAMP) formats SOURCE_DATE_EPOCH in place of the time now.
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP stamp "%Y%m%d.%H%M%S" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${caller_epoch}")
  string(SUBSTRING "${hash}" 0 10 short)
  set(${out} "${base}+git.${stamp}.${short}" PARENT_SCOPE)
endfunction()

# The commit of the tree at `source_dir`: its time and hash, from git where the
# tree is a repository of its own (not a folder of another), else from the
# archive's substitutions; both empty when there is neither. `git_dir_var`
# gets the repository's folder where it is git's.
function(invoicedesk_source_commit source_dir epoch_var hash_var git_dir_var)
  set(epoch "")
  set(hash "")
  set(git_dir "")
  find_program(INVOICEDESK_GIT git)
  if(INVOICEDESK_GIT)
    execute_process(COMMAND ${INVOICEDESK_GIT} -C ${source_dir} rev-parse --show-toplevel --absolute-git-dir
                    OUTPUT_VARIABLE lines OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed)
      string(REPLACE "\n" ";" lines "${lines}")
      list(GET lines 0 top)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source_dir}" real_source)
      if(top STREQUAL real_source)
        execute_process(COMMAND ${INVOICEDESK_GIT} -C ${source_dir} log -1 --format=%ct%n%H
                        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(commit MATCHES "^([0-9]+)\n([0-9a-f]+)$")
          set(epoch ${CMAKE_MATCH_1})
          set(hash ${CMAKE_MATCH_2})
          list(GET lines 1 git_dir)
        endif()
      endif()
    endif()
  endif()
  if(NOT hash AND EXISTS ${source_dir}/${INVOICEDESK_ARCHIVE_COMMIT_FILE})
    file(READ ${source_dir}/${INVOICEDESK_ARCHIVE_COMMIT_FILE} commit)
    if(commit MATCHES "^([0-9]+) ([0-9a-f]+)")
      set(epoch ${CMAKE_MATCH_1})
      set(hash ${CMAKE_MATCH_2})
    endif()
  endif()
  set(${epoch_var} "${epoch}" PARENT_SCOPE)
  set(${hash_var} "${hash}" PARENT_SCOPE)
  set(${git_dir_var} "${git_dir}" PARENT_SCOPE)
endfunction()

# The version of the tree at `source_dir`; `epoch_var` gets its commit's time
# (empty outside git and an archive).
function(invoicedesk_package_version base source_dir version_var epoch_var)
  invoicedesk_source_commit(${source_dir} epoch hash git_dir)
  if(hash)
    invoicedesk_version_of_commit(${base} ${epoch} ${hash} version)
  else()
    set(version "${base}~local")
  endif()
  set(${version_var} "${version}" PARENT_SCOPE)
  set(${epoch_var} "${epoch}" PARENT_SCOPE)
endfunction()
