#pragma once
// Names the catalogue walk and the command layout test operations and services against.
#include <array>
#include <string_view>

namespace catalogue {

// Every operation name of the generated client ends with it; the command name is the
// operation name without it.
inline constexpr std::string_view FUNCTION_NAME_POSTFIX = "_with_http_info";

// Operations that get no command.
inline constexpr std::array<std::string_view, 0> API_METHODS_WITH_KNOWN_BUGS{};

// The commands of these services get no "Authentication Arguments" group.
inline constexpr std::array<std::string_view, 1> API_SERVICES_WITHOUT_AUTHENTICATION{"TokenApi"};

// A documented parameter of this type gets no option.
inline constexpr std::string_view PARAM_ASYNC = "async";

// Documented parameters of these names get no option.
inline constexpr std::array<std::string_view, 2> QUERY_PARAMS_TO_IGNORE{"page", "page_size"};

// Operations whose answer is asked for as "text/csv" unless --media_type says otherwise;
// full operation names, compared whole.
extern const std::array<std::string_view, 10> API_METHODS_WITH_MEDIA_TYPE_CSV;

// Whether `operation_name` is one of API_METHODS_WITH_MEDIA_TYPE_CSV.
bool has_media_type_csv(std::string_view operation_name);

// The media types of an answer: JSON, asked for by default, and CSV.
inline constexpr std::string_view ARGUMENT_VALUE_MEDIA_TYPE_JSON = "application/json";
inline constexpr std::string_view ARGUMENT_VALUE_MEDIA_TYPE_CSV = "text/csv";

// The option's default time-out in seconds, stored as a number.
inline constexpr long long DEFAULT_ARGUMENT_VALUE_TIMEOUT = 60;

}  // namespace catalogue
