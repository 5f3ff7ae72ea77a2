/*
 * Turns argv into a list of given options, checked against a list of registered ones. Registration
 * has to come before Parse, which refuses a name it cannot find in m_options. Parse rebuilds
 * m_given from scratch, and the readers search that list by name. A Parse that fails leaves
 * m_given empty, so a half-read command line is not visible. HelpText works from m_options alone
 * and needs no Parse.
 */
#include "engine/platform/command_line.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <system_error>

namespace engine {

void CommandLine::AddFlag(std::string name, std::string help) {
    Register({std::move(name), {}, std::move(help)});
}

void CommandLine::AddOption(std::string name, std::string valueName, std::string help) {
    assert(!valueName.empty() && "an option needs a value name; use AddFlag otherwise");
    Register({std::move(name), std::move(valueName), std::move(help)});
}

void CommandLine::Register(Option option) {
    assert(!option.name.empty() && option.name.front() != '-' && "register names without dashes");
    assert(!Find(option.name) && "option registered twice");
    m_options.push_back(std::move(option));
}

const CommandLine::Option* CommandLine::Find(std::string_view name) const {
    auto it =
        std::find_if(m_options.begin(), m_options.end(), [&](const Option& s) { return s.name == name; });
    // The pointer goes into m_options and lasts until the next registration, which may reallocate
    // the vector.
    return it == m_options.end() ? nullptr : &*it;
}

const CommandLine::Given* CommandLine::FindGiven(std::string_view name) const {
    // Last one wins, so that a wrapper script can override an earlier value.
    auto it = std::find_if(m_given.rbegin(), m_given.rend(),
                           [&](const Given& g) { return g.name == name; });
    return it == m_given.rend() ? nullptr : &*it;
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    m_given.clear();
    error.clear();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A bare "--" is refused like a word without dashes, and so is a short form such as "-h".
        if (!arg.starts_with("--") || arg.size() == 2) {
            error = "unexpected argument '" + std::string(arg) + "'";
            m_given.clear();
            return false;
        }
        std::string_view body = arg.substr(2);
        size_t eq = body.find('=');
        // Without '=' eq is npos and the whole body is the name. "--width=640" gives eq 5, name
        // "width" and value "640"; the split is at the first '=', so a value may contain more of
        // them.
        std::string_view name = body.substr(0, eq);
        const Option* option = Find(name);
        if (!option) {
            error = "unknown option --" + std::string(name);
            m_given.clear();
            return false;
        }
        Given given{option->name, {}};
        if (option->valueName.empty()) {
            if (eq != std::string_view::npos) {
                error = "option --" + option->name + " takes no value";
                m_given.clear();
                return false;
            }
        } else if (eq != std::string_view::npos) {
            given.value = std::string(body.substr(eq + 1));
        } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
            // Taking the value also steps i past it. A single dash is accepted here, so "--frames
            // -1" reads -1 as the value.
            given.value = argv[++i];
        } else {
            // A following "--x" is taken as the next option, not as this one's value.
            error = "option --" + option->name + " needs a value (" + option->valueName + ")";
            m_given.clear();
            return false;
        }
        m_given.push_back(std::move(given));
    }
    return true;
}

bool CommandLine::Has(std::string_view name) const {
    return FindGiven(name) != nullptr;
}

std::optional<std::string> CommandLine::Value(std::string_view name) const {
    const Given* given = FindGiven(name);
    if (!given) return std::nullopt;
    return given->value;
}

std::optional<int> CommandLine::IntValue(std::string_view name, std::string& error) const {
    error.clear();
    const Given* given = FindGiven(name);
    if (!given) return std::nullopt;
    const std::string& text = given->value;
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars skips no blanks and accepts no '+'. "12px" parses 12 but stops before last, and
    // an empty text gives invalid_argument, so both end in the whole-number error below.
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        error = "--" + given->name + ": " + text + " is out of range";
        return std::nullopt;
    }
    if (ec != std::errc() || end != last) {
        error = "--" + given->name + " expects a whole number, got '" + text + "'";
        return std::nullopt;
    }
    return value;
}

std::string CommandLine::HelpText(std::string_view programName) const {
    std::vector<std::string> left;
    size_t width = 0;
    for (const Option& option : m_options) {
        std::string column = "--" + option.name;
        if (!option.valueName.empty()) column += " " + option.valueName;
        width = std::max(width, column.size());
        left.push_back(std::move(column));
    }
    std::string text = "Usage: " + std::string(programName) + " [options]\n\nOptions:\n";
    for (size_t i = 0; i < m_options.size(); ++i) {
        // Pads each left column to the widest plus two blanks: "--headless" (10) sets the width,
        // so "--width N" (9) gets three.
        text +=
            "  " + left[i] + std::string(width - left[i].size() + 2, ' ') + m_options[i].help + "\n";
    }
    return text;
}

}  // namespace engine
