# Tests of this area.
saver_add_test(platform_kernel_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kernel/clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/crt_time_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/debug_output_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/thread_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/command_line_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/process_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/found_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/file_descriptor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/temp_path_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/other_process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kernel/header_names_test.cpp
  LIBS platform)
target_include_directories(platform_kernel_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform)
