// quarnet: the game's executable.
#include "app/startup/entry_point.h"
#include "platform/host/host.h"

// Runs the game between startHost and stopHost; an answered information option or a failed start
// skips both runGame and stopHost.
int main(int argc, char** argv) {
    if (qn::answerInformationOption(argc, argv)) {
        return 0;
    }
    int code = qn::startHost(argc, argv);
    if (code != 0) {
        return code;
    }
    code = qn::runGame();
    qn::stopHost(code);
    return code;
}
