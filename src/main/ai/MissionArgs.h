// The argument text of a mission string, split into words.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace game {

/// Words split at every single blank, so two blanks in a row hold an empty word. A null or empty text has no words.
class MissionArgs {
public:
    explicit MissionArgs(const char* text);

    bool empty() const { return words.empty(); }
    const std::string& first() const { return words.front(); }
    /// Every word after the first.
    std::span<const std::string> rest() const { return std::span(words).subspan(words.empty() ? 0 : 1); }
    std::span<const std::string> all() const { return words; }

private:
    std::vector<std::string> words;
};

/// A decimal number as `atof` reads it, narrowed to float; 0 for text that is no number.
float parseFloat(const char* text);

}  // namespace game
