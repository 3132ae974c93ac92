#pragma once
// For a caller that answers for the failures of what it calls itself: while a CatchGuardedCalls lives on a
// thread, an exception that leaves a guarded call there (an event handler, a delayed call) goes to its handler in
// place of the engine's report, and is not counted as uncaught. The guarded call still ends alone.

#include <functional>
#include <string_view>

namespace Engine {

class CatchGuardedCalls {
public:
    /// Gets the exception's message.
    using Handler = std::function<void(std::string_view message)>;

    explicit CatchGuardedCalls(Handler handler);
    ~CatchGuardedCalls();
    CatchGuardedCalls(const CatchGuardedCalls&) = delete;
    CatchGuardedCalls& operator=(const CatchGuardedCalls&) = delete;

    /// The innermost one living on this thread, or null.
    static CatchGuardedCalls* Current();
    /// Hands `message` to the handler; meanwhile the catcher around this one, if any, is the current one.
    void Catch(std::string_view message);

private:
    Handler handler_;
    CatchGuardedCalls* outer_;
};

}  // namespace Engine
