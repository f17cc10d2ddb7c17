# The host programs hardened as Debian builds its packages: fortified libc
# calls, stack protection, and relocations resolved at start-up and then made
# read-only. The DOS and web programs' trees keep their own flags. The
# sanitizer and fuzz trees leave out the fortification, whose checked calls
# hide accesses from AddressSanitizer.
if(NOT DORVANE_SANITIZE AND NOT DORVANE_FUZZ)
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro,-z,now)
