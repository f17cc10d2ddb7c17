// The virtual PC's I/O bus: ports dispatched to the devices mapped on them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace pc {

class IoBus {
public:
    using Reader = std::function<uint8_t()>;
    using Writer = std::function<void(uint8_t)>;
    virtual ~IoBus() = default;
    void Map(uint16_t port, Reader reader, Writer writer);
    virtual uint8_t In(uint16_t port);  // unmapped ports read FFh
    virtual void Out(uint16_t port, uint8_t value);

private:
    std::map<uint16_t, std::pair<Reader, Writer>> devices_;
};

}  // namespace pc
