// The game's reader of server answers on arbitrary text: no crash and no undefined behaviour;
// every value reads back through its accessors, and a text quoted again parses to itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "platform/net/Json.h"

namespace {
void Walk(const platform::Json& value, int depth) {
    if (depth > 40) std::abort();  // the reader refuses deeper nesting
    (void)value.Integer();
    (void)value.Number();
    (void)value.Bool();
    if (value.kind() == platform::Json::Kind::Text) {
        auto again = platform::Json::Parse(platform::Json::Quote(value.Text()));
        if (!again || again->Text() != value.Text()) std::abort();
    }
    for (const auto& item : value.items()) Walk(item, depth + 1);
    (void)value["player"].Text();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto value = platform::Json::Parse(text)) Walk(*value, 0);
    return 0;
}
