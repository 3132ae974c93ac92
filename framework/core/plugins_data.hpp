#pragma once
// What the phone's plug-ins hand back besides events: the result of a social login and a received push message.

#include <string>

namespace Vantorel::Plugins {

/// The token a social login grants.
class FacebookAccessToken {
public:
    std::string token;
};

class FacebookLoginResult {
public:
    FacebookAccessToken accessToken;
};

/// A push message as the device delivered it; `when` and `type` as the sender wrote them.
class Push {
public:
    std::string text;
    std::string additionalData;
    std::string when;
    std::string type;
};

}  // namespace Vantorel::Plugins
