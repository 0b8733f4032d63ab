#pragma once
#include <cstring>
#include <string>
#include <typeinfo>

namespace sky {

/// Turns a member-function pointer into a timer key: its class plus the pointer's bytes, so the
/// same member of the same class always gives the same key and different members never collide.
template <class T, class Fn>
std::string selectorKey(Fn T::*fn) {
    std::string key = "\x01";
    key += typeid(T).name();
    key += ':';
    char bytes[sizeof(fn)];
    std::memcpy(bytes, &fn, sizeof(fn));
    key.append(bytes, sizeof(fn));
    return key;
}

}  // namespace sky
