# The film-list figures compare with expat parsing the same reply.
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::EXPAT)
# and with pugixml parsing in place and walking every field.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::PUGIXML)
# The replies come from the stand-in of the web services (tools/standin) with
# catalogues of the sizes measured.
find_package(nlohmann_json 3 REQUIRED)
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/StandIn.cpp
                                       ${CMAKE_SOURCE_DIR}/tests/support/TempProgramFolder.cpp)
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(${BENCH_TARGET} PRIVATE nlohmann_json::nlohmann_json)
target_compile_definitions(${BENCH_TARGET} PRIVATE QEV_BINARY_DIR="${CMAKE_BINARY_DIR}"
                           QEV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
