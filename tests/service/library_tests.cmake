# Library mode: in-process tests of the index and the answers, and the real
# binary searched and downloaded from through its proxy.
add_executable(library_tests
  deployment_test.cpp
  library_encoding_test.cpp
  library_service_test.cpp
  library_test.cpp
  load_test.cpp
  nginx_comparison_test.cpp
  pg_cluster.cpp
  public_server_test.cpp)
target_link_libraries(library_tests PRIVATE
  service_test_support tunevolt_service_core tunevolt_library tunevolt_logic GTest::gtest_main)
target_compile_definitions(library_tests PRIVATE
  TUNEVOLT_PG_BINDIR="${TUNEVOLT_PG_BINDIR}"
  TUNEVOLT_NGINX="${TUNEVOLT_NGINX}")
gtest_discover_tests(library_tests PROPERTIES TIMEOUT 60)
