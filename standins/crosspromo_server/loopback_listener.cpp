/*
 * Opens the HTTP module at run time, looks up its factory function and wraps what that makes in a
 * `unique_ptr`. The outcome is kept in one static object, so a failed load is not tried again:
 * later calls get the same error text.
 */
#include "standins/crosspromo_server/loopback_listener.hpp"

#include <dlfcn.h>

namespace StandIns::CrossPromo {
namespace {

struct ListenerLibrary {
    decltype(&VantorelLoopbackListener) make = nullptr;
    std::string error;

    ListenerLibrary() {
        // `RTLD_NOW` makes a missing symbol fail here, with a reason, and not in a later call;
        // `RTLD_LOCAL` keeps the module's symbols out of other libraries' lookups.
        void* library = dlopen(VANTOREL_LOOPBACK_HTTP_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            error =
                std::string("the loopback HTTP library does not load: ") + (why ? why : VANTOREL_LOOPBACK_HTTP_MODULE);
            return;
        }
        make = reinterpret_cast<decltype(make)>(dlsym(library, "VantorelLoopbackListener"));
        if (make == nullptr) {
            error = std::string(VANTOREL_LOOPBACK_HTTP_MODULE) + " is not the loopback HTTP library";
        }
    }
};

}  // namespace

std::unique_ptr<LoopbackListener> MakeLoopbackListener(ListenerHandler handler, std::string& error) {
    // Opened by whichever thread asks first, and never closed: its threads and the TLS library's state stay.
    static const ListenerLibrary library;
    if (library.make == nullptr) {
        error = library.error;
        return nullptr;
    }
    return std::unique_ptr<LoopbackListener>(library.make(handler));
}

}  // namespace StandIns::CrossPromo
