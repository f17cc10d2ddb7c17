# The EXE writer's logic is tested in unit_tests.
target_link_libraries(unit_tests PRIVATE exe_image)
