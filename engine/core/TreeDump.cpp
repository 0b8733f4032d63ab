#include "engine/core/TreeDump.h"

#include <algorithm>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Node.h"

namespace sky {

rapidjson::Value dumpTree(const Node* node, rapidjson::Document::AllocatorType& alloc) {
    if (!node) return rapidjson::Value(rapidjson::kNullType);
    rapidjson::Value obj(rapidjson::kObjectType);
    node->describe(obj, alloc);
    if (node->getChildrenCount() > 0) {
        // Draw order without touching the node: the dump must not change what it observes.
        std::vector<const Node*> kids(node->getChildren().begin(), node->getChildren().end());
        std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
            if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        rapidjson::Value children(rapidjson::kArrayType);
        for (const Node* c : kids) children.PushBack(dumpTree(c, alloc), alloc);
        obj.AddMember("children", children, alloc);
    }
    return obj;
}

std::string dumpTreeString(const Node* node, bool pretty) {
    rapidjson::Document doc;
    rapidjson::Value v = dumpTree(node, doc.GetAllocator());
    rapidjson::StringBuffer buf;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
        v.Accept(w);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> w(buf);
        v.Accept(w);
    }
    return std::string(buf.GetString(), buf.GetSize());
}

}  // namespace sky
