# cmake -DZIP=file.zip -DSTAGE=dir [-DFOLDER=name] -DSOURCE_DATE_EPOCH=seconds
#       -DZIP_PROGRAM=zip -P reproducible_zip.cmake
# Zips every file under STAGE (inside FOLDER/ if given), the same bytes from
# the same files wherever and whenever it runs: the names sorted, every
# file's time SOURCE_DATE_EPOCH (in UTC, as zip's DOS times are local), its
# mode 644, and no owner or other extra fields (zip -X).
set(copy ${ZIP}.files)
set(top ${copy})
if(FOLDER)
  set(top ${copy}/${FOLDER})
endif()
file(REMOVE_RECURSE ${copy})
file(MAKE_DIRECTORY ${top})
file(COPY ${STAGE}/ DESTINATION ${top} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${copy} ${copy}/*)
list(SORT files)
execute_process(COMMAND touch -h --date=@${SOURCE_DATE_EPOCH} ${files} WORKING_DIRECTORY ${copy}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP_PROGRAM} -X -D -q -9 ${ZIP} ${files}
  WORKING_DIRECTORY ${copy} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${copy})
