# The HTTP benchmark starts nginx through the test helper.
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/NginxServer.cpp)
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# The client's UI thread waits in its SDL window on a virtual X display that
# the test helper starts.
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/XvfbServer.cpp)
