#pragma once
// The addresses a promoted game's tap may open or call. They come from the cross-promotion server, so only the
// web's schemes and the stores' own app schemes are ever handed to the phone, which opens them itself (never a
// shell), and only http and https are ever requested.

#include <string>
#include <string_view>

namespace Vantorel::CrossPromo::PromoLinks {

/// The Play Store's web host; a redirect to exactly this host opens the store app instead.
inline constexpr std::string_view kGooglePlayHost = "play.google.com";

/// An address with a known scheme as it stands; one without a scheme as a plain web address ("http://").
std::string Normalize(std::string_view url);
/// Whether the phone may be asked to open `url`: http or https with a host, or a store's app scheme ("market",
/// "samsungapps", "amzn"), with no white space or control characters.
bool IsOpenable(std::string_view url);
/// Whether `url` may be requested: http or https with a host, nothing unprintable.
bool IsRequestable(std::string_view url);
/// The scheme in lower case; empty when there is none.
std::string SchemeOf(std::string_view url);
/// The host in lower case, without user information or port; empty when there is none.
std::string HostOf(std::string_view url);
/// The part after "?" (without the fragment); empty when there is none.
std::string QueryOf(std::string_view url);
/// Whether the address names this device itself (localhost, 127.x.x.x, [::1]): nothing sent there leaves it.
bool IsLoopback(std::string_view url);
/// `location` of a redirect made absolute against the address that answered it.
std::string Resolve(std::string_view base, std::string_view location);
/// Opens `url` through the phone when it may be opened; false and a warning otherwise.
bool Open(std::string_view url);

}  // namespace Vantorel::CrossPromo::PromoLinks
