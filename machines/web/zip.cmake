# cmake -DPAGE_DIR=... -DPAGE_FILES=a|b|... -DZIP=.../dorvane-<version>-web.zip -P zip.cmake
# Zips the page's files of PAGE_DIR as one folder named like the zip.
get_filename_component(folder ${ZIP} NAME_WLE)
get_filename_component(zip_dir ${ZIP} DIRECTORY)
set(staging ${zip_dir}/${folder})
file(REMOVE_RECURSE ${staging})
string(REPLACE "|" ";" page_files "${PAGE_FILES}")
list(TRANSFORM page_files PREPEND ${PAGE_DIR}/)
file(COPY ${page_files} DESTINATION ${staging})
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${folder}
  WORKING_DIRECTORY ${zip_dir} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${staging})
