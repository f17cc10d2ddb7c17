# The font drawing's parser and the compiler that turns it into BiosFont.
add_library(font_drawing STATIC ${CMAKE_CURRENT_LIST_DIR}/font_drawing.cpp)
target_include_directories(font_drawing PUBLIC ${DORVANE_ROOT})

add_executable(font_compiler ${CMAKE_CURRENT_LIST_DIR}/font_compiler.cpp)
target_link_libraries(font_compiler PRIVATE font_drawing)
