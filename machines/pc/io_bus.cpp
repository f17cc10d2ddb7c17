/*
 * Keeps one reader and writer pair for a port, so mapping the port again replaces both.
 */
#include "machines/pc/io_bus.h"

namespace pc {
namespace {
constexpr uint8_t FloatingBus = 0xFF;
}

void IoBus::Map(uint16_t port, Reader reader, Writer writer) {
    devices_[port] = {std::move(reader), std::move(writer)};
}

uint8_t IoBus::In(uint16_t port) {
    const auto device = devices_.find(port);
    // A port mapped without a reader reads like an unmapped one.
    return device != devices_.end() && device->second.first ? device->second.first() : FloatingBus;
}

void IoBus::Out(uint16_t port, uint8_t value) {
    const auto device = devices_.find(port);
    if (device != devices_.end() && device->second.second) device->second.second(value);
}

}  // namespace pc
