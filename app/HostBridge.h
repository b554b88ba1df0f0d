#pragma once
// The game's way out to the host activity: a static method of the host class called by name
// and JNI signature. A bridge answers with the method's result, or with nothing when the host
// does not offer the method.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using HostArg = std::variant<std::string, int>;
using HostResult = std::variant<std::monostate, bool, int, int64_t, std::string>;

struct HostCall {
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // nullopt when the host has no method of that name and signature.
    virtual std::optional<HostResult> call(const HostCall& call) = 0;

    // The bridge AdmobHelper uses; none installed means every call gets its default.
    static void install(std::shared_ptr<HostBridge> bridge);
    static HostBridge* current();
};
