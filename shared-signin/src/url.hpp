// Addresses of the browser hand-off: the ticket and the page to land on,
// percent-encoded into the web app's session address.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::shared_signin {

// Every byte other than A-Z a-z 0-9 - . _ ~ becomes "%" and two upper-case
// hex digits.
std::string pct_encode(std::string_view text);

// Reduces any address to a path on the web app, beginning with exactly one
// "/" and no "\" or tab or line break right after it: the scheme and host
// are dropped, so the hand-off can never send the browser to another site.
std::string sanitize_next(std::string_view address);

// origin + "/api/sso/session?ticket=" + encoded ticket + "&next=" + encoded next.
std::string session_url(std::string_view origin, std::string_view ticket,
                        std::string_view next_path);

}  // namespace kelmo::shared_signin
