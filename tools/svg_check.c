/* Loads every SVG given on the command line through SDL_image (the engine's
 * own rasteriser, nanosvg) and reports its size and how much of it is opaque.
 * A file nanosvg cannot parse, or one that comes out fully transparent, fails.
 * With -o DIR each raster is also saved as DIR/<name>.png for a visual check.
 *
 *   cc tools/svg_check.c -o /tmp/svg_check $(pkg-config --cflags --libs sdl2 SDL2_image)
 *   /tmp/svg_check [-o DIR] assets/sprites/*\/*.svg
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    const char* outDir = NULL;
    int first = 1, failures = 0, count = 0;
    if (argc > 2 && strcmp(argv[1], "-o") == 0) { outDir = argv[2]; first = 3; }
    if (SDL_Init(0) != 0) { fprintf(stderr, "SDL_Init: %s\n", SDL_GetError()); return 2; }
    for (int i = first; i < argc; ++i) {
        SDL_Surface* s = IMG_Load(argv[i]);
        if (!s) { printf("FAIL %s: %s\n", argv[i], IMG_GetError()); ++failures; continue; }
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        long opaque = 0, total = (long)c->w * c->h;
        SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y) {
            const Uint8* row = (const Uint8*)c->pixels + y * c->pitch;
            for (int x = 0; x < c->w; ++x) if (row[x * 4 + 3] > 16) ++opaque;
        }
        SDL_UnlockSurface(c);
        double cover = total ? 100.0 * opaque / total : 0.0;
        printf("%s %s %dx%d cover %.1f%%\n", opaque ? "ok  " : "FAIL", argv[i], c->w, c->h, cover);
        if (!opaque) ++failures;
        if (outDir) {
            const char* base = strrchr(argv[i], '/');
            base = base ? base + 1 : argv[i];
            char path[1024];
            snprintf(path, sizeof path, "%s/%.*s.png", outDir, (int)(strlen(base) - 4), base);
            IMG_SavePNG(c, path);
        }
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
        ++count;
    }
    printf("%d loaded, %d failed\n", count, failures);
    SDL_Quit();
    return failures ? 1 : 0;
}
