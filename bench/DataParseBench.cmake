# The film-list figures compare with expat parsing the same reply.
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::EXPAT)
# and with pugixml parsing in place and walking every field.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::PUGIXML)
