# The EXE writer: turns the flat DOS program into dorvane.exe.
add_library(exe_image STATIC ${CMAKE_CURRENT_LIST_DIR}/exe_image.cpp)
target_include_directories(exe_image PUBLIC ${DORVANE_ROOT})

add_executable(exe_writer ${CMAKE_CURRENT_LIST_DIR}/exe_writer.cpp)
target_link_libraries(exe_writer PRIVATE exe_image)
