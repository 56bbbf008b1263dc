// The yardstick for the program's start-up and memory: the least an SDL2
// program does to show one picture headless. It creates the same software
// renderer on an off-screen frame, draws one emoji sprite and presents once.
// Usage: bench_minimal_sdl_frame [WIDTH HEIGHT]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1080;
  const int height = argc > 2 ? std::atoi(argv[2]) : 1920;
  if (SDL_Init(0) != 0 || TTF_Init() != 0) return 1;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 109);
  SDL_Surface* glyph = font ? TTF_RenderUTF8_Blended(font, "🍎", SDL_Color{255, 255, 255, 255}) : nullptr;
  SDL_Texture* sprite = renderer && glyph ? SDL_CreateTextureFromSurface(renderer, glyph) : nullptr;
  if (!sprite) {
    std::fprintf(stderr, "minimal frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 236, 242, 250, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect at{width / 2 - glyph->w, height / 2 - glyph->h, glyph->w * 2, glyph->h * 2};
  SDL_RenderCopy(renderer, sprite, nullptr, &at);
  SDL_RenderPresent(renderer);

  SDL_DestroyTexture(sprite);
  SDL_FreeSurface(glyph);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(frame);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
