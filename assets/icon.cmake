# The program's icon: painted from assets/icon/scene.txt with the picture's
# letters, as dorvane-SIZE.png in ICON_DIR for each of ICON_SIZES (the
# desktop's icon theme, the page; target icon) and, WINDOW_ICON_SIZE pixels
# square, as the library window_icon for the window.
set(ICON_SCENE ${CMAKE_CURRENT_LIST_DIR}/icon/scene.txt)
set(ICON_LETTERS ${CMAKE_CURRENT_LIST_DIR}/picture/letters.txt)
file(MAKE_DIRECTORY ${ICON_DIR})
set(icon_files)
foreach(size IN LISTS ICON_SIZES)
  add_custom_command(OUTPUT ${ICON_DIR}/dorvane-${size}.png
    COMMAND make_icon ${ICON_LETTERS} ${ICON_SCENE} ${size} ${ICON_DIR}/dorvane-${size}.png
    DEPENDS make_icon ${ICON_SCENE} ${ICON_LETTERS}
    COMMENT "Painting the ${size}-pixel icon")
  list(APPEND icon_files ${ICON_DIR}/dorvane-${size}.png)
endforeach()
add_custom_target(icon ALL DEPENDS ${icon_files})

add_custom_command(OUTPUT ${WINDOW_ICON_SOURCE}
  COMMAND make_icon ${ICON_LETTERS} ${ICON_SCENE} ${WINDOW_ICON_SIZE} ${WINDOW_ICON_SOURCE}
  DEPENDS make_icon ${ICON_SCENE} ${ICON_LETTERS}
  COMMENT "Painting the window's icon")
add_library(window_icon STATIC ${WINDOW_ICON_SOURCE} ${DORVANE_ROOT}/machines/linux/window_icon.h)
target_include_directories(window_icon PUBLIC ${DORVANE_ROOT})
