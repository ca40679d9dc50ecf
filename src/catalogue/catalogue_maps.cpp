#include "src/catalogue/catalogue_maps.h"

#include "generated/hand_written_runtime/catalogue.h"

namespace catalogue {

namespace {

template <class Desc>
ClassMap<Desc> map_of(std::span<const Desc> package) {
  std::vector<typename ClassMap<Desc>::Entry> entries;
  entries.reserve(package.size());
  for (const Desc& desc : package) entries.emplace_back(desc.class_name, &desc);
  return ClassMap<Desc>(std::move(entries));
}

}  // namespace

ModelMap get_dict_of_classes_from_package(std::span<const vellox::api::ModelDesc> package) { return map_of(package); }

ServiceMap get_dict_of_classes_from_package(std::span<const vellox::api::ServiceDesc> package) {
  return map_of(package);
}

// Defined in this order in one file, so the models are filled before the services.
const ModelMap DICT_API_MODELS = get_dict_of_classes_from_package(vellox::api::models());
const ServiceMap DICT_API_SERVICES = get_dict_of_classes_from_package(vellox::api::api());

}  // namespace catalogue
