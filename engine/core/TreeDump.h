#pragma once
#include <rapidjson/document.h>
#include <string>

namespace sky {

class Node;

/// One node's describe() fields as a JSON object, without its children.
rapidjson::Value describeNode(const Node& node, rapidjson::Document::AllocatorType& alloc);
/// The node and its subtree as JSON: each node's describe() fields plus "children" (draw order)
/// when it has any. A null node gives a JSON null.
rapidjson::Value dumpTree(const Node* node, rapidjson::Document::AllocatorType& alloc);
/// The same, serialised.
std::string dumpTreeString(const Node* node, bool pretty = false);

}  // namespace sky
