#include <chrono>
#include <cstdio>
#include "platform/core/CommandLine.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    using namespace platform;
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "hexfall: %s\n\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const CommandLine& cl = parsed.commandLine;
    if (cl.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (!cl.rest.empty()) {  // no commands yet
        std::fprintf(stderr, "hexfall: unknown command '%s'\n\n%s", cl.rest[0].c_str(), Usage().c_str());
        return 2;
    }
    if (!cl.dataDir.empty()) SetGameDataDir(cl.dataDir);

    Engine engine;
    uint64_t seed = cl.seed ? *cl.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    engine.random().Seed(seed);
    Log::Debug("seed " + std::to_string(seed));  // so a run can be repeated

    for (int frame = 0; !engine.quitRequested && (!cl.frames || frame < *cl.frames); ++frame) engine.Step(1.0f / 60.0f);
    return 0;
}
