# Run by CPack on the staged files before it packs them: a Debian package carries its manual pages
# compressed (gzip -9n, so the same pages give the same bytes).
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*.6")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
