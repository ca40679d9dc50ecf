/*
 * Picks the handler for a route's operation kind. Read, update, remove, sub_list and item_action
 * all go to answer_object, with the kind still available in the context. The final 500 is reached
 * only by a kind value outside the listed enumerators.
 */
#include "demo/handlers/operation_handlers.h"

namespace vellox::demo {

DemoReply dispatch_operation(ServerState& state, RequestContext& context) {
  switch (context.route.kind) {
    case OperationKind::token:
      return answer_token(state, context);
    case OperationKind::support_archive:
      return answer_support_archive(state, context);
    case OperationKind::report:
      return answer_report(state, context);
    case OperationKind::list:
      return answer_list(state, context);
    case OperationKind::create:
      return answer_create(state, context);
    case OperationKind::read:
    case OperationKind::update:
    case OperationKind::remove:
    case OperationKind::sub_list:
    case OperationKind::item_action:
      return answer_object(state, context);
    case OperationKind::singleton_read:
      return answer_page_read(state, context);
    case OperationKind::singleton_update:
      return answer_page_update(state, context);
    case OperationKind::collection_action:
      return answer_collection_action(state, context);
  }
  return detail_reply(500, "Unhandled operation.");
}

}  // namespace vellox::demo
