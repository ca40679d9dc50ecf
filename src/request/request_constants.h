#pragma once
// Fixed texts of a request: the base URL, the two header templates and the operations
// whose answer is always a file.
#include <array>
#include <string_view>

namespace request {

inline constexpr std::string_view URL_API = "https://{host}/api/";
inline constexpr std::string_view HEADER_ACCEPT = "{media_type}; version={api_version}";
inline constexpr std::string_view HEADER_AUTHORIZATION = "Bearer {access_token}";

// Operations whose answer is expected to be a file whatever media type was asked for.
inline constexpr std::array<std::string_view, 1> API_METHODS_WITH_ATTACHMENT = {
    "system_support_logs_list_with_http_info",
};

}  // namespace request
