#include "machines/web/shell.h"

namespace web {
namespace {
constexpr char Prompt[] = "\r\nC:\\>";
constexpr uint8_t Enter = '\r';
constexpr uint8_t FirstPrintable = ' ';
constexpr uint8_t LastPrintable = '~';
}  // namespace

// Printable keys are echoed; Enter on an empty line gives a new prompt;
// keys without a character show nothing.
std::string ShellText(const std::string& programOutput, const std::deque<uint16_t>& keysLeft) {
    std::string text = programOutput + Prompt;
    for (const uint16_t key : keysLeft) {
        const auto ascii = static_cast<uint8_t>(key);
        if (ascii == Enter) text += Prompt;
        if (ascii >= FirstPrintable && ascii <= LastPrintable) text += static_cast<char>(ascii);
    }
    return text;
}

}  // namespace web
