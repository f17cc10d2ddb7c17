// Addresses and sizes of the symbols of a linked DOS program, from nm.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace elf_symbols {

struct Symbol {
    std::string name;  // demangled
    char type = 0;     // nm's letter: t/T code, r/R read-only data, b/B, d/D
    uint32_t address = 0, size = 0;
};

// Throws std::runtime_error when nm fails.
std::vector<Symbol> ReadSymbols(const std::string& elf);
// The last symbol whose demangled name starts with `prefix`; empty if none.
Symbol FindSymbol(const std::string& elf, const std::string& prefix);

}  // namespace elf_symbols
