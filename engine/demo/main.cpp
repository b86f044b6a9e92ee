// quarnet-page: shows one scene template as a running page, to look at templates while they
// are written. Usage: quarnet-page [platform options] FOLDER FILE
#include <cstdio>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "platform/host/host.h"
#include "platform/system/system.h"
#include "platform/window/window.h"

namespace {

// Splits "FOLDER FILE" at the last blank (a folder may hold blanks, a template name does not).
bool splitArguments(const std::wstring& line, std::wstring& folder, std::wstring& file) {
    size_t end = line.find_last_not_of(L' ');
    if (end == std::wstring::npos) {
        return false;
    }
    size_t blank = line.rfind(L' ', end);
    if (blank == std::wstring::npos) {
        return false;
    }
    folder = line.substr(0, blank);
    file = line.substr(blank + 1, end - blank);
    return !folder.empty() && !file.empty();
}

} // namespace

int main(int argc, char** argv) {
    int status = qn::startHost(argc, argv);
    if (status != 0) {
        return status;
    }
    std::wstring folder, file;
    if (!splitArguments(qn::getCommandLine(), folder, file)) {
        std::fprintf(stderr, "usage: quarnet-page [platform options] FOLDER FILE\n");
        qn::stopHost(qn::HOST_USAGE_ERROR);
        return qn::HOST_USAGE_ERROR;
    }
    int width = qn::screenWidth();
    int height = qn::screenHeight();
    qn::setLayoutScale(static_cast<float>(width) / 240.0f);
    int exitCode = 1;
    {
        qn::Window page(L"Quarnet", 0, false);
        page.setSkipInstanceTest(true);
        if (page.create(0, 0, width, height)) {
            qn::Canvas canvas(L"gamePage", true);
            if (page.addChild(canvas, 0, 0, width, height)) {
                canvas.loadTemplate(folder, file, true);
                qn::FrameTimer& timer = canvas.frameTimer();
                timer.mode = qn::FrameTimer::MODE_FIXED;
                timer.targetFrameRate = 10;
                timer.measurementPeriod = 200;
                canvas.setRunning(true);
                exitCode = qn::messageLoop(page);
            }
        }
    }
    qn::stopHost(exitCode);
    return exitCode;
}
