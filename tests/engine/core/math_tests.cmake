twin_test(math_tests
  ${CMAKE_CURRENT_LIST_DIR}/color_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curve_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/random_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rotation_test.cpp
)
