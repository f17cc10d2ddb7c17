# Real-mode DOS code: freestanding C++ from the system's g++ in 16-bit mode,
# .code16 assembly from GNU as, linked by GNU ld into a flat image.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER as)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Forced into the cache, so that a change here reaches an existing build tree.
set(CMAKE_CXX_FLAGS
  "-m16 -march=i386 -Oz -ffreestanding -fno-exceptions -fno-rtti -fno-pic \
-fno-asynchronous-unwind-tables -fno-unwind-tables -fno-threadsafe-statics \
-fno-stack-protector -malign-data=abi -fomit-frame-pointer -mpreferred-stack-boundary=2 -mregparm=3 \
-ffunction-sections -fdata-sections -nostdlib -DDORVANE_DOS"
  CACHE STRING "Flags of real-mode DOS code" FORCE)
# Assembly goes through the C preprocessor first, so that .S files take the
# hardware's facts from hardware/.
set(CMAKE_ASM_COMPILE_OBJECT
  "<CMAKE_CXX_COMPILER> -E -undef -x assembler-with-cpp <INCLUDES> <SOURCE> | <CMAKE_ASM_COMPILER> --32 <INCLUDES> -o <OBJECT>")
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_LINKER> -m elf_i386 <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
