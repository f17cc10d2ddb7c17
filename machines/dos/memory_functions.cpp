// The four memory functions compiled code may call. Written with string
// instructions so that the compiler cannot turn them back into calls.
#include <stddef.h>

extern "C" {

// Copies upwards, which needs the direction flag clear and ES equal to DS; a count of 0 copies
// nothing.
void* memcpy(void* target, const void* source, size_t count) {
    void* result = target;
    asm volatile("rep movsb" : "+D"(target), "+S"(source), "+c"(count) : : "memory");
    return result;
}

void* memmove(void* target, const void* source, size_t count) {
    // With the target above the source, copying upwards could destroy bytes not yet read: moving 4
    // bytes from 100 to 102 would overwrite 102 and 103 first. That case runs from the last byte
    // down.
    if (target <= source) return memcpy(target, source, count);
    void* result = target;
    char* last = static_cast<char*>(target) + count - 1;
    const char* from = static_cast<const char*>(source) + count - 1;
    // The flag must be cleared again, as compiled code and memcpy rely on it.
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(last), "+S"(from), "+c"(count) : : "memory");
    return result;
}

void* memset(void* target, int value, size_t count) {
    void* result = target;
    asm volatile("rep stosb" : "+D"(target), "+c"(count) : "a"(value) : "memory");
    return result;
}

int memcmp(const void* first, const void* second, size_t count) {
    const unsigned char* a = static_cast<const unsigned char*>(first);
    const unsigned char* b = static_cast<const unsigned char*>(second);
    // Bytes compare as unsigned, so 0x80 ranks above 0x7F.
    for (; count > 0; --count, ++a, ++b) {
        if (*a != *b) return *a - *b;
    }
    return 0;
}
}
