// The virtual PC's I/O bus: ports dispatched to the devices mapped on them,
// with a recorder for tests that assert exact port sequences.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace pc {

// One port access, as the recorder keeps it.
struct PortAccess {
    enum Kind : uint8_t { In, Out } kind;
    uint16_t port;
    uint8_t value;
    bool operator==(const PortAccess&) const = default;
};

class IoBus {
public:
    using Reader = std::function<uint8_t()>;
    using Writer = std::function<void(uint8_t)>;
    void Map(uint16_t port, Reader reader, Writer writer);
    uint8_t In(uint16_t port);  // unmapped ports read FFh
    void Out(uint16_t port, uint8_t value);
    // The recorder: every access from now on, until Record(false).
    void Record(bool on) { recording_ = on; }
    const std::vector<PortAccess>& Recorded() const { return recorded_; }

private:
    std::vector<PortAccess> recorded_;
    bool recording_ = false;
    std::map<uint16_t, std::pair<Reader, Writer>> devices_;
};

}  // namespace pc
