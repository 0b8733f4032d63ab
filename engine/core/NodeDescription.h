#pragma once
// What a node tells about itself for the tree dump, without tying the node API to a JSON library.

#include <initializer_list>
#include <string_view>

namespace sky {

/// Receives named fields in the order a node describes them. Keys must outlive the call (string
/// literals); texts are copied.
class NodeDescription {
public:
    virtual ~NodeDescription() = default;
    virtual void number(const char* key, double value) = 0;
    virtual void integer(const char* key, long long value) = 0;
    virtual void flag(const char* key, bool value) = 0;
    virtual void text(const char* key, std::string_view value) = 0;
    virtual void numbers(const char* key, std::initializer_list<double> values) = 0;
};

}  // namespace sky
