// A table of effect handlers, from one list for both builds. On DOS a code
// address fits in 16 bits (the tiny model): the table holds words, which
// the assembler writes (C++ cannot cut an address to 16 bits in a
// constant), and each handler is named for it; elsewhere the table holds
// function pointers. LIST(X) applies X to the handlers' names in order.
#pragma once

#include <stdint.h>

#include "player/player.h"

namespace player {

using Handler = void (*)(Player&, Channel&);

#if defined(DORVANE_DOS)

#define PLAYER_HANDLER_DECLARE(name) [[gnu::used]] void name(Player&, Channel&) asm(#name);
#define PLAYER_HANDLER_WORD(name) ".word " #name "\n"
#define PLAYER_HANDLER_TABLE(table, LIST)                                                                  \
    asm(".pushsection .rodata." #table ",\"a\"\n" #table ":\n" LIST(PLAYER_HANDLER_WORD) ".popsection"); \
    extern "C" const uint16_t table[];

inline Handler HandlerAt(const uint16_t* table, uint8_t index) {
    return reinterpret_cast<Handler>(uintptr_t{table[index]});
}

#else

#define PLAYER_HANDLER_DECLARE(name)
#define PLAYER_HANDLER_POINTER(name) name,
#define PLAYER_HANDLER_TABLE(table, LIST) constexpr Handler table[] = {LIST(PLAYER_HANDLER_POINTER)};

inline Handler HandlerAt(const Handler* table, uint8_t index) { return table[index]; }

#endif

}  // namespace player
