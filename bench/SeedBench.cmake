# The cipher figures compare with OpenSSL's SEED (libcrypto, legacy provider).
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::LIBCRYPTO)
