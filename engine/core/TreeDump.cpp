/*
 * Turns a node tree into JSON. Each node writes its own fields through the NodeDescription
 * interface, here backed by a JSON object, and the walk adds the children recursively. All values
 * share the caller's allocator; the string form makes a document of its own just for that.
 */
#include "engine/core/TreeDump.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Node.h"

namespace sky {

namespace {

// A node's fields as members of one JSON object.
class JsonDescription final : public NodeDescription {
public:
    JsonDescription(rapidjson::Value& obj, rapidjson::Document::AllocatorType& alloc)
        : _obj(obj), _alloc(alloc) {}
    void number(const char* key, double value) override { add(key, rapidjson::Value(value)); }
    void integer(const char* key, long long value) override {
        add(key, rapidjson::Value(static_cast<int64_t>(value)));
    }
    void flag(const char* key, bool value) override { add(key, rapidjson::Value(value)); }
    void text(const char* key, std::string_view value) override {
        // Passing the allocator makes rapidjson copy the characters, so the viewed text may go
        // away after the call.
        add(key, rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), _alloc));
    }
    void numbers(const char* key, std::initializer_list<double> values) override {
        rapidjson::Value list(rapidjson::kArrayType);
        for (double v : values) list.PushBack(v, _alloc);
        add(key, std::move(list));
    }

private:
    void add(const char* key, rapidjson::Value&& value) {
        // The key is stored by pointer, not copied: it must outlive the JSON value, as a string
        // literal does.
        _obj.AddMember(rapidjson::StringRef(key), value, _alloc);
    }
    rapidjson::Value& _obj;
    rapidjson::Document::AllocatorType& _alloc;
};

}  // namespace

// The description writes through a reference straight into obj, which is therefore complete once
// describe returns.
rapidjson::Value describeNode(const Node& node, rapidjson::Document::AllocatorType& alloc) {
    rapidjson::Value obj(rapidjson::kObjectType);
    JsonDescription out(obj, alloc);
    node.describe(out);
    return obj;
}

rapidjson::Value dumpTree(const Node* node, rapidjson::Document::AllocatorType& alloc) {
    if (!node) return rapidjson::Value(rapidjson::kNullType);
    rapidjson::Value obj = describeNode(*node, alloc);
    if (node->getChildrenCount() > 0) {
        // Draw order without touching the node: the dump must not change what it observes.
        std::vector<const Node*> kids(node->getChildren().begin(), node->getChildren().end());
        // Lower z order comes first and arrival breaks ties: (z 1, arrival 1), (z 0, arrival 3),
        // (z 0, arrival 2) end up as arrivals 2, 3, 1.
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
    // The value's memory belongs to the document's allocator, so doc has to stay alive until the
    // writer is done.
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
