#pragma once
// The name card of one racer: a nickname and a flag picture.

#include <string>

class PlayerParamsClass {
public:
    std::string flag;  ///< Picture resource of the flag; empty when none.
    std::string nick;  ///< Display name; empty in a new card.
    int nameStartIndex = -1;  ///< The names range the nickname was drawn from.
    int nameEndIndex = -1;

    /// A flag and a nickname are both set; decided on the first ask.
    bool IsReady() {
        if (ready_ < 0) {
            ready_ = (!flag.empty() && !nick.empty()) ? 1 : 0;
        }
        return ready_ == 1;
    }

private:
    int ready_ = -1;
};
