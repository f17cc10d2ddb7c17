# A page file into the page's folder, the facts the code names filled in:
#   cmake -DIN=file -DOUT=file -P page_file.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/CodeFacts.cmake)
configure_file(${IN} ${OUT} @ONLY)
