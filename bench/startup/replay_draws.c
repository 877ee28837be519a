/* The yardstick for the windowed frame: replays a draw stream written by `lastline --draw-stream FILE` with plain
 * SDL2 calls (see engine/render/DrawStream.hpp for the format) into a window of the stream's size, with textures
 * of the same sizes, blend and scale modes, unpaced (no vsync), and prints the same line as the game's
 * --frame-report: the frames' median and 90th-percentile time (the drawing and the present), draws and pixels
 * covered per frame. Whatever the game's frame costs beyond this is the game's own work.
 *   replay_draws FILE [REPEATS]     REPEATS: play the stream that many times (default 1) */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Texture ids in the stream index g_textures directly, so an id is usable from 0 to 65535. The
   parser drops copy, tex, blend and untex records outside that range. */
#define MAX_TEXTURES 65536

/* The live textures by stream id; NULL marks an id that has no texture now. Tex and untex records
   change the entries during playback, and they carry over from one pass to the next. */
static SDL_Texture* g_textures[MAX_TEXTURES];

/* A texture of the given size, with the mix of opaque, edge and empty pixels a sprite has, so that sampling and
 * blending cost what they cost for a real picture. */
static SDL_Texture* MakeTexture(SDL_Renderer* r, int w, int h, int blend, int scale) {
    /* ABGR8888 is a packed format: alpha in the top byte, then blue, green and red. An inner pixel
       at x 2, y 1 has green 2 * 7 + 1 * 3 = 17, which gives 0xff001140; on the border the alpha
       byte is 0x80 instead. */
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return NULL;
    Uint32* pixels = (Uint32*)malloc((size_t)w * (size_t)h * 4);
    if (pixels) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                Uint32 a = edge ? 0x80u : 0xffu;
                pixels[y * w + x] = (a << 24) | (Uint32)((x * 7 + y * 3) & 0xff) << 8 | 0x40u;
            }
        /* The pitch is in bytes, four to a pixel. SDL takes its own copy of the pixels, so the
           buffer can be freed straight away. */
        SDL_UpdateTexture(t, NULL, pixels, w * 4);
        free(pixels);
    }
    SDL_SetTextureBlendMode(t, (SDL_BlendMode)blend);
    SDL_SetTextureScaleMode(t, (SDL_ScaleMode)scale);
    return t;
}

/* One record of the stream, parsed. For tex: src.w and src.h are the size and flip holds the scale mode. */
enum Kind { COPY, FILL, GEOM, CLIP, CLEAR, FRAME, PRESENT, TEX, BLEND, UNTEX };
/* The fields are shared between kinds: a clip record keeps its rectangle in src, and a geom record
   keeps the bounding box of its vertices in dst. first is an index into the vertex list rather
   than a pointer, because the list may move when it grows during parsing. */
typedef struct {
    enum Kind kind;
    int id, n, flip, blend, clipped, rgba[4];
    size_t first;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_FPoint centre;
    double angle;
} Command;

/* Ascending order for qsort. The values are compared, not subtracted: frame times differ by
   fractions of a second, and such a difference cut to an int would be 0. */
static int CompareDoubles(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

/* Totals over all passes, added to by Cover and divided by the number of frames at the end. */
static double g_pixels;
static long g_draws;
/* The output size comes from the stream's header. g_clipped tells whether g_clip applies; without
   it Cover takes the whole output as the limit. */
static int g_clipped, g_width, g_height;
static SDL_Rect g_clip;

/* realloc for the replay's growing lists: a run that runs out of memory stops rather than going on with a lost
 * list. */
static void* Grow(void* p, size_t bytes) {
    void* grown = realloc(p, bytes);
    if (!grown) {
        fprintf(stderr, "replay_draws: out of memory\n");
        free(p);
        exit(1);
    }
    return grown;
}

/* The same count as the game's: each draw's rectangle clipped to the clip rectangle and the output. */
static void Cover(float x0, float y0, float x1, float y1) {
    /* Starts from the output's bounds and narrows them to the clip rectangle. With no clip, a draw
       from x -10 to 50 and y 0 to 20 counts as 50 * 20 = 1000 pixels. */
    float cx0 = 0, cy0 = 0, cx1 = (float)g_width, cy1 = (float)g_height;
    if (g_clipped) {
        const float left = (float)g_clip.x, top = (float)g_clip.y;
        const float right = (float)(g_clip.x + g_clip.w), bottom = (float)(g_clip.y + g_clip.h);
        if (left > cx0) cx0 = left;
        if (top > cy0) cy0 = top;
        if (right < cx1) cx1 = right;
        if (bottom < cy1) cy1 = bottom;
    }
    float w = (x1 < cx1 ? x1 : cx1) - (x0 > cx0 ? x0 : cx0);
    float h = (y1 < cy1 ? y1 : cy1) - (y0 > cy0 ? y0 : cy0);
    /* A draw that lies wholly outside still counts as a draw, but adds no pixels: its width or
       height comes out zero or negative. Overlapping draws each add their full area, so a frame
       can cover more than one screen. */
    ++g_draws;
    if (w > 0 && h > 0) g_pixels += (double)w * h;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: replay_draws FILE [REPEATS]\n");
        return 2;
    }
    /* atoi gives 0 for text that is not a number, and the next line turns that and negative values
       into a single pass. */
    int repeats = argc > 2 ? atoi(argv[2]) : 1;
    if (repeats < 1) repeats = 1;
    FILE* f = fopen(argv[1], "r");
    if (!f) {
        fprintf(stderr, "replay_draws: cannot read %s\n", argv[1]);
        return 1;
    }
    if (fscanf(f, "lastline-draw-stream 1 %d %d\n", &g_width, &g_height) != 2 || g_width <= 0 || g_height <= 0) {
        fprintf(stderr, "replay_draws: %s is not a draw stream\n", argv[1]);
        return 1;
    }
    /* The whole file in memory, so reading it costs nothing during the frames. */
    long start = ftell(f);
    /* The header has been consumed already, so the size is measured from the current position and
       only the records after it are loaded. */
    fseek(f, 0, SEEK_END);
    long size = ftell(f) - start;
    fseek(f, start, SEEK_SET);
    char* text = (char*)malloc((size_t)size + 1);
    if (!text || fread(text, 1, (size_t)size, f) != (size_t)size) {
        fprintf(stderr, "replay_draws: cannot read %s\n", argv[1]);
        return 1;
    }
    /* The terminator lets strchr and the sscanf calls below treat the file as one string, and it
       ends the parsing loop. */
    text[size] = 0;
    fclose(f);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    /* This is the default filter for textures created later; MakeTexture then sets each texture's
       own scale mode from the stream. */
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window = SDL_CreateWindow("replay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, g_width, g_height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
    if (!r) {
        fprintf(stderr, "replay_draws: no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

    /* Parsed up front, so that reading the text costs nothing during the frames. */
    size_t count = 0, room = 1 << 16, vertexCount = 0, vertexRoom = 1 << 16;
    Command* commands = (Command*)Grow(NULL, room * sizeof(Command));
    SDL_Vertex* vertices = (SDL_Vertex*)Grow(NULL, vertexRoom * sizeof(SDL_Vertex));
    /* Cuts the text into lines in place by overwriting each newline. An empty line matches no
       record and is dropped; the loop ends at the terminator or after a last line without a
       newline. */
    for (char* line = text; line && *line;) {
        char* next = strchr(line, '\n');
        if (next) *next = 0;
        /* Growing may move the array, so the pointer to the current record is taken only
           afterwards. The slot is cleared each time because a rejected line leaves its partial
           values there for the next one. */
        if (count == room) commands = (Command*)Grow(commands, (room *= 2) * sizeof(Command));
        Command* c = &commands[count];
        memset(c, 0, sizeof *c);
        char* p = line;
        int ok = 0;
        if (strncmp(p, "copy ", 5) == 0) {
            c->kind = COPY;
            ok = sscanf(p + 5, "%d %d %d %d %d %f %f %f %f %lf %f %f %d %d %d %d %d", &c->id, &c->src.x, &c->src.y,
                        &c->src.w, &c->src.h, &c->dst.x, &c->dst.y, &c->dst.w, &c->dst.h, &c->angle, &c->centre.x,
                        &c->centre.y, &c->flip, &c->rgba[0], &c->rgba[1], &c->rgba[2], &c->rgba[3]) == 17;
        } else if (strncmp(p, "fill ", 5) == 0) {
            c->kind = FILL;
            ok = sscanf(p + 5, "%f %f %f %f %d %d %d %d %d", &c->dst.x, &c->dst.y, &c->dst.w, &c->dst.h, &c->rgba[0],
                        &c->rgba[1], &c->rgba[2], &c->rgba[3], &c->blend) == 9;
        } else if (strncmp(p, "geom ", 5) == 0) {
            int used = 0;
            c->kind = GEOM;
            /* %n stores how many characters were read and does not add to sscanf's result, hence
               the 2. For "geom 3 6 ..." used is 3, so p moves on 8 characters to the blank before
               the first vertex, which strtof skips. */
            ok = sscanf(p + 5, "%d %d%n", &c->id, &c->n, &used) == 2 && c->n > 0;
            if (ok) {
                p += 5 + used;
                while (vertexCount + (size_t)c->n > vertexRoom)
                    vertices = (SDL_Vertex*)Grow(vertices, (vertexRoom *= 2) * sizeof(SDL_Vertex));
                /* Each vertex is eight numbers: position, colour and texture coordinates. While
                   they are read, dst.w and dst.h hold the largest x and y. For corners (10,10),
                   (30,10) and (10,40) the box ends as 20 by 30, and Cover counts 600 pixels for
                   it. */
                c->first = vertexCount;
                for (int i = 0; i < c->n; ++i) {
                    float v[8];
                    for (int k = 0; k < 8; ++k)
                        v[k] = strtof(p, &p);
                    SDL_Vertex* out = &vertices[vertexCount++];
                    out->position.x = v[0];
                    out->position.y = v[1];
                    out->color.r = (Uint8)v[2];
                    out->color.g = (Uint8)v[3];
                    out->color.b = (Uint8)v[4];
                    out->color.a = (Uint8)v[5];
                    out->tex_coord.x = v[6];
                    out->tex_coord.y = v[7];
                    float x = v[0], y = v[1];
                    if (i == 0 || x < c->dst.x) c->dst.x = x;
                    if (i == 0 || y < c->dst.y) c->dst.y = y;
                    if (i == 0 || x > c->dst.w) c->dst.w = x; /* the right and bottom edges, for now */
                    if (i == 0 || y > c->dst.h) c->dst.h = y;
                }
                c->dst.w -= c->dst.x;
                c->dst.h -= c->dst.y;
            }
        } else if (strncmp(p, "clip ", 5) == 0) {
            c->kind = CLIP;
            /* For "none" clipped stays 0 from the memset; a rectangle sets it to 1 only if all
               four numbers were read. */
            ok = strcmp(p + 5, "none") == 0 ||
                 (c->clipped = sscanf(p + 5, "%d %d %d %d", &c->src.x, &c->src.y, &c->src.w, &c->src.h) == 4);
        } else if (strncmp(p, "clear ", 6) == 0) {
            c->kind = CLEAR;
            ok = sscanf(p + 6, "%d %d %d %d", &c->rgba[0], &c->rgba[1], &c->rgba[2], &c->rgba[3]) == 4;
        } else if (strcmp(p, "frame") == 0) {
            c->kind = FRAME;
            ok = 1;
        } else if (strcmp(p, "present") == 0) {
            c->kind = PRESENT;
            ok = 1;
        } else if (strncmp(p, "tex ", 4) == 0) {
            c->kind = TEX;
            ok = sscanf(p + 4, "%d %d %d %d %d", &c->id, &c->src.w, &c->src.h, &c->blend, &c->flip) == 5;
        } else if (strncmp(p, "blend ", 6) == 0) {
            c->kind = BLEND;
            ok = sscanf(p + 6, "%d %d", &c->id, &c->blend) == 2;
        } else if (strncmp(p, "untex ", 6) == 0) {
            c->kind = UNTEX;
            ok = sscanf(p + 6, "%d", &c->id) == 1;
        }
        /* Geom is left out of this check: an id outside the table plays back as geometry without a
           texture. */
        if (ok && (c->kind == COPY || c->kind == TEX || c->kind == BLEND || c->kind == UNTEX))
            ok = c->id >= 0 && c->id < MAX_TEXTURES;
        /* Only a complete record takes up its slot. An unknown or malformed line leaves count as
           it is, and the next line overwrites it. */
        if (ok) ++count;
        line = next ? next + 1 : NULL;
    }
    free(text);

    size_t capacity = 1024, frames = 0;
    double* seconds = (double*)Grow(NULL, capacity * sizeof(double));
    const double tick = 1.0 / (double)SDL_GetPerformanceFrequency();
    long frameCount = 0;
    Uint64 frameStart = 0;
    for (int pass = 0; pass < repeats; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            const Command* c = &commands[i];
            /* Kinds without an id look up entry 0, since the record was cleared, and do not use
               the result. */
            SDL_Texture* t = c->id >= 0 && c->id < MAX_TEXTURES ? g_textures[c->id] : NULL;
            switch (c->kind) {
                case COPY:
                    /* A copy whose texture does not exist draws nothing and is left out of the
                       draw and pixel counts. */
                    if (!t) break;
                    SDL_SetTextureColorMod(t, (Uint8)c->rgba[0], (Uint8)c->rgba[1], (Uint8)c->rgba[2]);
                    SDL_SetTextureAlphaMod(t, (Uint8)c->rgba[3]);
                    SDL_RenderCopyExF(r, t, &c->src, &c->dst, c->angle, &c->centre, (SDL_RendererFlip)c->flip);
                    Cover(c->dst.x, c->dst.y, c->dst.x + c->dst.w, c->dst.y + c->dst.h);
                    break;
                case FILL:
                    SDL_SetRenderDrawBlendMode(r, (SDL_BlendMode)c->blend);
                    SDL_SetRenderDrawColor(r, (Uint8)c->rgba[0], (Uint8)c->rgba[1], (Uint8)c->rgba[2],
                                           (Uint8)c->rgba[3]);
                    SDL_RenderFillRectF(r, &c->dst);
                    Cover(c->dst.x, c->dst.y, c->dst.x + c->dst.w, c->dst.y + c->dst.h);
                    break;
                case GEOM:
                    /* Colour and alpha modulation stay on a texture, so what an earlier copy set
                       is put back to neutral before the vertices bring their own colours. */
                    if (t) {
                        SDL_SetTextureColorMod(t, 255, 255, 255);
                        SDL_SetTextureAlphaMod(t, 255);
                    }
                    /* Without an index list, every three vertices in a row form one triangle. */
                    SDL_RenderGeometry(r, t, vertices + c->first, c->n, NULL, 0);
                    Cover(c->dst.x, c->dst.y, c->dst.x + c->dst.w, c->dst.y + c->dst.h);
                    break;
                case CLIP:
                    /* Cover needs the same clip as the renderer, so both are set together; NULL
                       turns the renderer's clipping off. */
                    g_clipped = c->clipped;
                    g_clip = c->src;
                    SDL_RenderSetClipRect(r, c->clipped ? &c->src : NULL);
                    break;
                case CLEAR:
                    SDL_SetRenderDrawColor(r, (Uint8)c->rgba[0], (Uint8)c->rgba[1], (Uint8)c->rgba[2],
                                           (Uint8)c->rgba[3]);
                    SDL_RenderClear(r);
                    break;
                case FRAME:
                    /* The clock runs from here to the matching present, so texture records between
                       the two count towards the frame's time. */
                    frameStart = SDL_GetPerformanceCounter();
                    ++frameCount;
                    break;
                case PRESENT: {
                    SDL_RenderPresent(r);
                    SDL_Event e;
                    /* Events are drained and discarded so that the window keeps responding to the
                       system; the time this takes is within the measured frame. */
                    while (SDL_PollEvent(&e)) {
                    }
                    if (frames == capacity) seconds = (double*)Grow(seconds, (capacity *= 2) * sizeof(double));
                    seconds[frames++] = (double)(SDL_GetPerformanceCounter() - frameStart) * tick;
                    break;
                }
                case TEX:
                    /* The id may still hold a texture, for one when a later pass meets the same
                       tex record again; it is freed before the entry is replaced. */
                    if (t) SDL_DestroyTexture(t);
                    g_textures[c->id] = MakeTexture(r, c->src.w, c->src.h, c->blend, c->flip);
                    break;
                case BLEND:
                    if (t) SDL_SetTextureBlendMode(t, (SDL_BlendMode)c->blend);
                    break;
                case UNTEX:
                    if (t) SDL_DestroyTexture(t);
                    g_textures[c->id] = NULL;
                    break;
            }
        }
    }
    if (frames == 0) {
        printf("frame report: no frame was drawn\n");
    } else {
        /* Sorting makes the percentiles plain lookups, with the index rounded down: of 11 frames
           the median is entry 5 and the 90th percentile entry 9, counted from 0. */
        qsort(seconds, frames, sizeof(double), CompareDoubles);
        /* Averages divide by the frame records played, while the times have one entry per present.
           At 1280x720, 1,843,200 pixels over 2 frames print as 0.922 Mpx and 1.00 screens. */
        double pixels = g_pixels / (double)frameCount;
        printf("frames %zu: median %.2f ms, 90th percentile %.2f ms; %.1f draws, %.3f Mpx (%.2f screens) a frame\n",
               frames, seconds[(size_t)(0.5 * (double)(frames - 1))] * 1e3,
               seconds[(size_t)(0.9 * (double)(frames - 1))] * 1e3, (double)g_draws / (double)frameCount, pixels / 1e6,
               pixels / ((double)g_width * g_height));
    }
    free(seconds);
    free(vertices);
    free(commands);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
