# The graphics figures compare with pixman (fills and blends) and with plain
# FreeType rendering (text).
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::PIXMAN)
