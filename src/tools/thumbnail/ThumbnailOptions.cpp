#include "ThumbnailOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "ThumbnailText.h"

namespace {

// An option's effect; returns the usage error it found, or nothing.
using ApplyOption = std::string (*)(ThumbnailOptions& options, std::string_view value);

struct OptionEntry {
    char shortName;  // '\0' for a long option only
    std::string_view longName;
    bool takesValue;
    ApplyOption apply;
};

// Digits only: a sign, spaces or a unit would be read differently by different callers.
std::string ApplySize(ThumbnailOptions& options, std::string_view value) {
    int size = 0;
    const char* end = value.data() + value.size();
    const bool digitsOnly = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const auto [stop, error] = std::from_chars(value.data(), end, size);
    if (!digitsOnly || error != std::errc() || stop != end || size < ThumbnailOptions::kMinSize ||
        size > ThumbnailOptions::kMaxSize) {
        return LoadThumbnailText(ThumbnailText::badSize, value);
    }
    options.size = size;
    return {};
}

constexpr std::array kOptions{
    OptionEntry{'s', "size", true, ApplySize},
    OptionEntry{'h', "help", false,
                [](ThumbnailOptions& o, std::string_view) {
                    o.action = ThumbnailOptions::Action::help;
                    return std::string();
                }},
    OptionEntry{'\0', "version", false,
                [](ThumbnailOptions& o, std::string_view) {
                    o.action = ThumbnailOptions::Action::version;
                    return std::string();
                }},
};

const OptionEntry* Find(char shortName, std::string_view longName) {
    const auto* found = std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionEntry& o) {
        return shortName != '\0' ? o.shortName == shortName : o.longName == longName;
    });
    return found != kOptions.end() ? found : nullptr;
}

class Parser {
  public:
    explicit Parser(std::span<const std::string> args) : m_args(args) {}

    ParsedThumbnailOptions Run() {
        bool optionsEnded = false;
        for (; m_next < m_args.size() && Going(); ++m_next) {
            const std::string& arg = m_args[m_next];
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                m_files.push_back(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg[1] == '-') {
                Long(std::string_view(arg).substr(2));
            } else {
                Short(std::string_view(arg).substr(1));
            }
        }
        if (Going()) {
            Finish();
        }
        return std::move(m_result);
    }

  private:
    bool Going() const {
        return m_result.error.empty() && m_result.options.action == ThumbnailOptions::Action::run;
    }

    void Apply(const OptionEntry& option, std::string_view value) {
        m_result.error = option.apply(m_result.options, value);
    }

    // The value of an option whose own argument held none: the next argument.
    void ApplyWithNext(const OptionEntry& option, const std::string& shown) {
        if (m_next + 1 >= m_args.size()) {
            m_result.error = LoadThumbnailText(ThumbnailText::missingValue, shown);
            return;
        }
        Apply(option, m_args[++m_next]);
    }

    void Long(std::string_view text) {
        const auto equals = text.find('=');
        const std::string shown = "--" + std::string(text.substr(0, equals));
        const OptionEntry* entry = Find('\0', text.substr(0, equals));
        if (entry == nullptr) {
            m_result.error = LoadThumbnailText(ThumbnailText::unknownOption, shown);
        } else if (equals != std::string_view::npos) {
            if (entry->takesValue) {
                Apply(*entry, text.substr(equals + 1));
            } else {
                m_result.error = LoadThumbnailText(ThumbnailText::unexpectedValue, shown);
            }
        } else if (entry->takesValue) {
            ApplyWithNext(*entry, shown);
        } else {
            Apply(*entry, {});
        }
    }

    // Short options bundle; one that takes a value takes the rest of the bundle, or else
    // the next argument.
    void Short(std::string_view names) {
        for (std::size_t i = 0; i < names.size() && Going(); ++i) {
            const std::string shown = std::string("-") + names[i];
            const OptionEntry* entry = Find(names[i], {});
            if (entry == nullptr) {
                m_result.error = LoadThumbnailText(ThumbnailText::unknownOption, shown);
            } else if (!entry->takesValue) {
                Apply(*entry, {});
            } else {
                if (i + 1 < names.size()) {
                    Apply(*entry, names.substr(i + 1));
                } else {
                    ApplyWithNext(*entry, shown);
                }
                return;
            }
        }
    }

    void Finish() {
        if (m_result.options.size == 0) {
            m_result.error = LoadThumbnailText(ThumbnailText::noSize);
        } else if (m_files.size() != 2) {
            m_result.error = LoadThumbnailText(ThumbnailText::wrongFileCount);
        } else {
            m_result.options.input = m_files[0];
            m_result.options.output = m_files[1];
        }
    }

    std::span<const std::string> m_args;
    std::size_t m_next = 0;
    std::vector<std::string> m_files;
    ParsedThumbnailOptions m_result;
};

}  // namespace

ParsedThumbnailOptions ParseThumbnailOptions(std::span<const std::string> args) {
    return Parser(args).Run();
}
