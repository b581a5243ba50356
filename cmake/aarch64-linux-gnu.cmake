# Cross build for arm64 (phones' processors) with Debian's aarch64 toolchain
# (crossbuild-essential-arm64); scripts/arm64 uses it for the libraries and the game.
# HEXFALL_ARM64_PREFIX: the libraries built for arm64 (scripts/arm64-libs).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# aarch64 g++ fuses a * b + c into one rounding by default, which x86-64 (without FMA) and wasm
# never do: off for the libraries too, Box2D's solver above all.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HEXFALL_ARM64_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu ${HEXFALL_ARM64_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
