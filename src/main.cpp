#include <cstdio>
#include "platform/core/Engine.h"

int main(int argc, char** argv) {
    platform::Engine engine;
    std::puts("hexfall");
    return 0;
}
