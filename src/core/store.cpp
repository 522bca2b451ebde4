// The parts of the store's seam that are the same on every system: the
// tests' fault seam, and moving a handle. Each system's calls are in its
// own file (store_posix.cpp, store_win32.cpp).
#include "core/store.h"

#include <utility>

namespace velumar::core::store::testing {
namespace {
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}
}  // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

int Injected(std::string_view step) {
    const FaultHook& hook = Hook();
    return hook ? hook(step) : 0;
}

}  // namespace velumar::core::store::testing

namespace velumar::core::store {

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        CloseQuietly();
        native_ = other.Release();
    }
    return *this;
}

}  // namespace velumar::core::store
