/*
 * Holds the process-wide choice of system calls, with the plain operating system as fallback while
 * none is installed.
 */
#include "processing/files/system_calls.h"

namespace processing {

namespace {

class OperatingSystem final : public SystemCalls {};

}  // namespace

SystemCalls* SystemCalls::installed_ = nullptr;

SystemCalls& SystemCalls::current() {
    static OperatingSystem operatingSystem;
    return installed_ != nullptr ? *installed_ : operatingSystem;
}

ScopedSystemCalls::ScopedSystemCalls(SystemCalls& calls) : previous_(SystemCalls::installed_) {
    SystemCalls::installed_ = &calls;
}

ScopedSystemCalls::~ScopedSystemCalls() {
    // Restores what the constructor found, so nested scopes must end in reverse order.
    SystemCalls::installed_ = previous_;
}

}  // namespace processing
