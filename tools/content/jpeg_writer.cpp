// Encodes a picture (any format SDL2_image reads; the content build hands it
// a PPM) as JPEG: jpeg_writer IN OUT QUALITY. Python's standard library has
// no JPEG encoder, and this keeps the stage backgrounds reproducible with the
// system's own codec.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: jpeg_writer IN OUT QUALITY\n");
        return 2;
    }
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "jpeg_writer: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int quality = std::atoi(argv[3]);
    const int result = IMG_SaveJPG(picture, argv[2], quality);
    SDL_FreeSurface(picture);
    if (result != 0) {
        std::fprintf(stderr, "jpeg_writer: %s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    return 0;
}
