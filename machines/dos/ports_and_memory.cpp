// Ports, far memory and the frame buffer. Compiled code keeps ES = DS, so
// other segments are reached through FS and GS only.
#include "intro/machine.h"

namespace {
using vga::VideoSegment;
}

uint8_t PortIn(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void PortOut(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }

uint8_t ReadFarByte(FarPtr address) {
    uint8_t value;
    asm volatile("movw %w2, %%fs\n\tmovb %%fs:(%1), %0" : "=q"(value) : "b"(address.offset), "r"(address.segment));
    return value;
}

uint16_t ReadFarWord(FarPtr address) {
    uint16_t value;
    asm volatile("movw %w2, %%fs\n\tmovw %%fs:(%1), %0" : "=r"(value) : "b"(address.offset), "r"(address.segment));
    return value;
}

uint8_t ReadVideo(uint16_t offset) { return ReadFarByte({offset, VideoSegment}); }

void WriteVideo(uint16_t offset, uint8_t colour) {
    asm volatile("movw %w2, %%gs\n\tmovb %1, %%gs:(%0)" : : "b"(offset), "q"(colour), "r"(VideoSegment) : "memory");
}

// Both ends lie in the frame buffer: GS for the source, ES for the target.
// Four bytes at a time, then the rest: a quarter of the steps.
void CopyVideo(uint16_t target, uint16_t source, uint16_t count) {
    asm volatile(
        "pushw %%es\n\t"
        "movw %w3, %%es\n\t"
        "movw %w3, %%gs\n\t"
        "pushw %%cx\n\t"
        "shrw $2, %%cx\n\t"
        "rep movsl %%gs:(%%si), %%es:(%%di)\n\t"
        "popw %%cx\n\t"
        "andw $3, %%cx\n\t"
        "rep movsb %%gs:(%%si), %%es:(%%di)\n\t"
        "popw %%es"
        : "+D"(target), "+S"(source), "+c"(count)
        : "r"(VideoSegment)
        : "memory");
}
