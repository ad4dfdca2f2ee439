# The client runs with the built resource files in a temporary program folder.
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/TempProgramFolder.cpp)
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
add_dependencies(${BENCH_TARGET} qev_resources)
target_compile_definitions(${BENCH_TARGET} PRIVATE QEV_BINARY_DIR="${CMAKE_BINARY_DIR}")
# The client talks to the stand-in of the web services (tools/standin), as
# in scripts/run: without its services the client ends at its start.
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/StandIn.cpp)
target_compile_definitions(${BENCH_TARGET} PRIVATE QEV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
