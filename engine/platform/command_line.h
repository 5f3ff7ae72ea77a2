// Command-line options of the executable: the engine and the game register theirs on one
// CommandLine before parsing; the parsed values are owned by it and read back by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
public:
    // Names are given without the leading dashes ("headless" for --headless).
    void AddFlag(std::string name, std::string help);
    void AddOption(std::string name, std::string valueName, std::string help);

    // Accepts `--name`, `--name value` and `--name=value`; a repeated option keeps its last
    // value. On failure `error` names the offending argument and earlier results are cleared.
    bool Parse(int argc, char** argv, std::string& error);

    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
    // Empty when the option was not given (error cleared) or its value is not an int (error set).
    std::optional<int> IntValue(std::string_view name, std::string& error) const;

    // A usage line, then one aligned line per option in registration order.
    std::string HelpText(std::string_view programName) const;

private:
    struct Option {
        std::string name;
        std::string valueName;  // empty for a flag
        std::string help;
    };
    struct Given {
        std::string name;
        std::string value;
    };

    const Option* Find(std::string_view name) const;
    const Given* FindGiven(std::string_view name) const;
    void Register(Option option);

    std::vector<Option> m_options;
    std::vector<Given> m_given;
};

}  // namespace engine
