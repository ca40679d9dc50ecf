#pragma once
// The answers of the demo server, one handler per kind of operation (see OperationKind),
// and the dispatch that picks one.
#include "demo/handlers/server_state.h"

namespace vellox::demo {

// Answers the request with the handler of its route's kind.
DemoReply dispatch_operation(ServerState& state, RequestContext& context);

// token_create, token_refresh and token_verify.
DemoReply answer_token(ServerState& state, RequestContext& context);

// A page of a collection, filtered, searched and ordered by the query.
DemoReply answer_list(ServerState& state, RequestContext& context);

// A new object in a collection.
DemoReply answer_create(ServerState& state, RequestContext& context);

// One object: read, update, delete, its sub-list or an action on it.
DemoReply answer_object(ServerState& state, RequestContext& context);

// An action on one object ("run", "enable", "acknowledge", ...).
DemoReply answer_object_action(ServerState& state, RequestContext& context, Collection& collection,
                               json::Value& record);

// An action on a whole collection or settings page ("acknowledge_all", "freeze", ...).
DemoReply answer_collection_action(ServerState& state, RequestContext& context);

// A settings page or system status: read or update.
DemoReply answer_page_read(ServerState& state, RequestContext& context);
DemoReply answer_page_update(ServerState& state, RequestContext& context);

// A report or log: a CSV file, or the same rows as JSON.
DemoReply answer_report(ServerState& state, RequestContext& context);

// The ZIP file of the server's support logs.
DemoReply answer_support_archive(ServerState& state, RequestContext& context);

}  // namespace vellox::demo
