#include "support/elf_symbols.h"

#include <cstdio>
#include <stdexcept>

namespace elf_symbols {

std::vector<Symbol> ReadSymbols(const std::string& elf) {
    std::vector<Symbol> symbols;
    FILE* nm = popen(("nm -S -C " + elf).c_str(), "r");
    char line[512];
    while (nm && fgets(line, sizeof line, nm)) {
        unsigned address, size;
        char type;
        int nameAt = 0;
        if (sscanf(line, "%x %x %c %n", &address, &size, &type, &nameAt) == 3) {
            std::string name(line + nameAt);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            symbols.push_back({name, type, address, size});
        }
    }
    // A failed nm (missing, killed) would leave symbols at address 0: a test
    // would then read garbage and fail far from the cause.
    const int status = nm ? pclose(nm) : -1;
    if (status != 0) throw std::runtime_error("nm -S -C " + elf + " failed, status " + std::to_string(status));
    return symbols;
}

Symbol FindSymbol(const std::string& elf, const std::string& prefix) {
    Symbol found;
    for (const Symbol& symbol : ReadSymbols(elf))
        if (symbol.name.starts_with(prefix)) found = symbol;
    return found;
}

}  // namespace elf_symbols
