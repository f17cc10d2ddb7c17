# -DDORVANE_SANITIZE=ON: the host parts built with AddressSanitizer (leak
# checking included) and UndefinedBehaviorSanitizer, every finding fatal.
# The DOS program's own tree keeps its toolchain and flags.
option(DORVANE_SANITIZE "Build the host parts with ASan and UBSan" OFF)
if(DORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
