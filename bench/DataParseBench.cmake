# The film-list figures compare with expat parsing the same reply.
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::EXPAT)
