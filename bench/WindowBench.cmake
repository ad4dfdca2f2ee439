# The window figures compare the client with minimal SDL programs (bench/peers)
# that show their window through the window surface (as the client does) and
# through a renderer, all on a virtual X display that the test helper starts;
# frames are seen through Xlib. The client gets the built resource files in a
# temporary program folder.
foreach(peer SdlRendererPeer SdlSurfacePeer)
  string(TOLOWER ${peer} peer_target)
  add_executable(${peer_target} ${CMAKE_CURRENT_SOURCE_DIR}/peers/${peer}.cpp)
  target_link_libraries(${peer_target} PRIVATE PkgConfig::SDL2)
  set_target_properties(${peer_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/peers)
  add_dependencies(${BENCH_TARGET} ${peer_target})
endforeach()
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/XvfbServer.cpp
                                       ${CMAKE_SOURCE_DIR}/tests/support/TempProgramFolder.cpp)
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::X11)
add_dependencies(${BENCH_TARGET} qev_resources)
target_compile_definitions(${BENCH_TARGET} PRIVATE QEV_RENDERER_PEER="$<TARGET_FILE:sdlrendererpeer>"
                           QEV_SURFACE_PEER="$<TARGET_FILE:sdlsurfacepeer>" QEV_BINARY_DIR="${CMAKE_BINARY_DIR}")
# The client talks to the stand-in of the web services (tools/standin), as
# in scripts/run: without its services the client ends at its start.
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/StandIn.cpp)
target_compile_definitions(${BENCH_TARGET} PRIVATE QEV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
