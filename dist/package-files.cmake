# Run by CPack on the staged files before it packs them, to give what Debian packages carry: the
# manual pages and the changelog compressed (gzip -9n, so the same files give the same bytes), and the
# programs stripped of the compiler's notes as well as their symbols.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB compressed "${root}/share/man/man6/*.6" "${root}/share/doc/vek/changelog")
foreach(file IN LISTS compressed)
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB programs "${root}/games/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_VEK_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
