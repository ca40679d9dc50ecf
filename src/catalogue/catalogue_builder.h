#pragma once
// The pieces of the catalogue walk: which operations of a service become commands, whether
// the commands of a service take authentication, and the arguments record of an operation.
#include <string_view>
#include <utility>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"
#include "src/catalogue/arguments_record.h"
#include "src/catalogue/catalogue_maps.h"
#include "src/catalogue/docstring_parser.h"

namespace catalogue {

using OperationList = std::vector<std::pair<std::string_view, const vellox::api::OperationDesc*>>;

// The operations of a service that become commands, in name order: names ending with
// FUNCTION_NAME_POSTFIX that are not among API_METHODS_WITH_KNOWN_BUGS.
OperationList api_mehtods_of_service(const vellox::api::ServiceDesc& api_service_cls);

// Whether the commands of the service get the "Authentication Arguments" group: every
// service but those of API_SERVICES_WITHOUT_AUTHENTICATION, compared by whole name.
bool requires_authentication(std::string_view service_name);

// The arguments record of an operation from its documented parameters: the first
// parameter whose type names a model of `models` is the body, every other one that is
// not skipped ("async" type, paging names) is a query argument.
ArgumentsRecord prepare_arguments_for_parser(std::vector<ParamRecord> params_list,
                                             const ModelMap& models = DICT_API_MODELS);

}  // namespace catalogue
