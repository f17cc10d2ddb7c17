# cmake -DZIP=file.zip -DSTAGE=dir [-DFILES=a|b...] [-DFILES_FROM=list] [-DFOLDER=name]
#       -DSOURCE_DATE_EPOCH=seconds -DZIP_PROGRAM=zip -P reproducible_zip.cmake
# Zips the files of STAGE that FILES names and the file FILES_FROM lists (a
# name a line), inside FOLDER/ if given: the same bytes from the same files
# wherever and whenever it runs: the names sorted, every file's time
# SOURCE_DATE_EPOCH (in UTC, as zip's DOS times are local), its mode 644, and
# no owner or other extra fields (zip -X).
string(REPLACE "|" ";" files "${FILES}")
if(FILES_FROM)
  file(STRINGS ${FILES_FROM} listed)
  list(APPEND files ${listed})
endif()
list(SORT files)
set(copy ${ZIP}.files)
set(top ${copy})
set(prefix)
if(FOLDER)
  set(top ${copy}/${FOLDER})
  set(prefix ${FOLDER}/)
endif()
file(REMOVE_RECURSE ${copy})
file(MAKE_DIRECTORY ${top})
set(zipped)
foreach(name IN LISTS files)
  file(COPY_FILE ${STAGE}/${name} ${top}/${name})
  file(CHMOD ${top}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND zipped ${prefix}${name})
endforeach()
execute_process(COMMAND touch -h --date=@${SOURCE_DATE_EPOCH} ${zipped} WORKING_DIRECTORY ${copy}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP_PROGRAM} -X -D -q -9 ${ZIP} ${zipped}
  WORKING_DIRECTORY ${copy} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${copy})
