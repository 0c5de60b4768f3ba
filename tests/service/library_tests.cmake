# Library mode: in-process tests of the index and the answers, and the real
# binary searched and downloaded from through its proxy.
add_executable(library_tests
  library_encoding_test.cpp
  library_service_test.cpp
  library_test.cpp
  load_test.cpp
  mp3_maker.cpp
  nginx_comparison_test.cpp
  nginx_process.cpp
  public_server_test.cpp
  raw_http.cpp
  service_process.cpp)
target_link_libraries(library_tests PRIVATE
  tunevolt_service_core tunevolt_library tunevolt_logic PkgConfig::TAGLIB GTest::gtest_main)
target_compile_definitions(library_tests PRIVATE
  TUNEVOLT_SERVICE_EXE="$<TARGET_FILE:tunevolt-service>")
add_dependencies(library_tests tunevolt-service)
gtest_discover_tests(library_tests PROPERTIES TIMEOUT 60)
