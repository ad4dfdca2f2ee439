# The hardened build, as Debian builds its packages: position-independent
# executables, full RELRO with immediate binding, the stack protector and
# fortified libc calls, in every build type.
#
# Immediate binding matters beyond the loader's own hardening: with lazy
# binding, the first call of a library function through the procedure linkage
# table runs the dynamic linker's resolver, which saves the whole vector
# register file onto the stack (xsave). On an AVX-512 processor those are
# 64-byte registers that may still hold a personal value from the last string
# copy or compare, and that dead stack is never wiped. Bound at start-up, no
# resolver runs once the program works on such values.
#
# The ELF test (tests/tools/hardening_test.py) reads the built client and fails
# when any of these is missing.
#
# Every object is compiled as for an executable (-fPIE, not the -fPIC that
# CMake gives static libraries): all of them end up in executables, and -fPIC
# would let every global function be interposed, which keeps the compiler
# from inlining across them.
add_compile_options(
  -fPIE
  -fstack-protector-strong
  -fstack-clash-protection
  -Wformat -Werror=format-security
  # The fortified calls need the optimiser; a Debug build goes without them.
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  add_compile_options(-fcf-protection)
endif()
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>" -Wl,-z,relro -Wl,-z,now)
