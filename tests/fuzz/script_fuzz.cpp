// Feeds arbitrary text to the headless host's script parser. A script that parses must give
// steps whose lines lie in the text; one that does not must say where.
#include "platform/core/utf8.h"
#include "platform/host/script.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = qn::fromUtf8(bytes);
    std::vector<qn::ScriptStep> steps;
    std::wstring error;
    const bool parsed = qn::parseScript(text, L"fuzz.script", steps, error);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), L'\n')) + 1;
    if (parsed) {
        int previous = 0;
        for (const qn::ScriptStep& step : steps) {
            if (step.line < 1 || step.line > lines || step.line < previous) {
                qn::fuzz::fail("step outside the script's lines");
            }
            previous = step.line;
        }
    } else if (error.find(L"fuzz.script") == std::wstring::npos) {
        qn::fuzz::fail("error without the file name");
    }
    // The key names the parser takes must never look past their text.
    qn::keyCodeOfName(text.substr(0, 16));
    return 0;
}
