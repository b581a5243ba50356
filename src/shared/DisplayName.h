#pragma once
// The checks on a display name, one set for the game and the server: 3 to 16 characters of
// letters, digits, spaces, '_', '-' and '.', starting with a letter or digit, no double or
// trailing space, and nothing that reads as one of the reserved names once case and look-alike
// characters (0 for o, 1 for l, ...) are folded. Needs nothing but the standard library.
#include <optional>
#include <string>

namespace shared {

class DisplayName {
public:
    static constexpr size_t kMinLength = 3;
    static constexpr size_t kMaxLength = 16;

    // The reason the name is refused, none when it is fine.
    static std::optional<std::string> Problem(const std::string& name);

private:
    static std::string Folded(const std::string& name);
};

}  // namespace shared
