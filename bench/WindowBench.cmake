# The window figures compare the client with a minimal SDL program that shows
# its window through a renderer (bench/peers), both on a virtual X display
# that the test helper starts; the first frame is seen through Xlib.
add_executable(sdl_renderer_peer ${CMAKE_CURRENT_SOURCE_DIR}/peers/SdlRendererPeer.cpp)
target_link_libraries(sdl_renderer_peer PRIVATE PkgConfig::SDL2)
set_target_properties(sdl_renderer_peer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/peers)
add_dependencies(${BENCH_TARGET} sdl_renderer_peer)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/XvfbServer.cpp)
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::X11)
target_compile_definitions(${BENCH_TARGET} PRIVATE QEV_SDL_PEER="$<TARGET_FILE:sdl_renderer_peer>")
