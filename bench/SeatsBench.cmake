# The seat and wheel figures run the whole client on the headless host with the
# built resource files, in a temporary program folder as the tests do.
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/TempProgramFolder.cpp)
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(${BENCH_TARGET} PRIVATE qev_resource_ids)
add_dependencies(${BENCH_TARGET} qev_resources)
target_compile_definitions(${BENCH_TARGET} PRIVATE QEV_BINARY_DIR="${CMAKE_BINARY_DIR}")
