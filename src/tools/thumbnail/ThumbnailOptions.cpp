#include "ThumbnailOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ThumbnailText.h"
#include "tools/ToolArguments.h"

namespace {

enum OptionId : int { kSize, kHelp, kVersion };

constexpr std::array kOptions{
    ToolOption{'s', "size", true, kSize},
    ToolOption{'h', "help", false, kHelp},
    ToolOption{'\0', "version", false, kVersion},
};

// Digits only: a sign, spaces or a unit would be read differently by different callers.
std::optional<int> ParseSize(std::string_view value) {
    int size = 0;
    const char* end = value.data() + value.size();
    const bool digitsOnly = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const auto [stop, error] = std::from_chars(value.data(), end, size);
    if (!digitsOnly || error != std::errc() || stop != end || size < ThumbnailOptions::kMinSize ||
        size > ThumbnailOptions::kMaxSize) {
        return std::nullopt;
    }
    return size;
}

constexpr std::array<std::pair<ToolArgumentHandler::Problem, ThumbnailText>, 3> kProblems{{
    {ToolArgumentHandler::Problem::unknownOption, ThumbnailText::unknownOption},
    {ToolArgumentHandler::Problem::missingValue, ThumbnailText::missingValue},
    {ToolArgumentHandler::Problem::unexpectedValue, ThumbnailText::unexpectedValue},
}};

class Parser : public ToolArgumentHandler {
  public:
    ParsedThumbnailOptions Run(std::span<const std::string> args) {
        WalkToolArguments(args, kOptions, *this);
        if (m_result.error.empty() && m_result.options.action == ThumbnailOptions::Action::run) {
            Finish();
        }
        return std::move(m_result);
    }

    bool Option(const ToolOption& option, std::string_view value,
                std::string_view /*shown*/) override {
        switch (option.id) {
            case kSize:
                if (const std::optional<int> size = ParseSize(value)) {
                    m_result.options.size = *size;
                    return true;
                }
                m_result.error = LoadThumbnailText(ThumbnailText::badSize, value);
                return false;
            case kHelp:
                m_result.options.action = ThumbnailOptions::Action::help;
                return false;
            default:
                m_result.options.action = ThumbnailOptions::Action::version;
                return false;
        }
    }

    void Operand(const std::string& argument) override { m_files.push_back(argument); }

    void Fail(Problem problem, std::string_view shown) override {
        for (const auto& [kind, text] : kProblems) {
            if (kind == problem) {
                m_result.error = LoadThumbnailText(text, shown);
            }
        }
    }

  private:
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

    std::vector<std::string> m_files;
    ParsedThumbnailOptions m_result;
};

}  // namespace

ParsedThumbnailOptions ParseThumbnailOptions(std::span<const std::string> args) {
    return Parser().Run(args);
}
