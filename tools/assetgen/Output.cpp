/*
 * Renders pictures to files at two scales, packs their design-size surfaces into a contact sheet,
 * and supplies the process, thread and file helpers for such work. writePicture drives the picture
 * path: render paints onto a fresh cairo surface, variantPath names the file and the extension
 * picks the encoder. The factor-1 surface goes back to the caller, and writeContactSheet takes
 * such surfaces, matched to their pictures by index. Failures in writePicture are thrown as
 * std::runtime_error, while run reports through its return value.
 */
#include "Output.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "ArtKit.h"

extern char** environ;

namespace assetgen {

std::string variantPath(const std::string& path, int factor) {
    if (factor == 1) return path;
    // The path needs a dot: without one rfind gives npos and the second substr throws
    // std::out_of_range.
    auto dot = path.rfind('.');
    return path.substr(0, dot) + "@" + std::to_string(factor) + "x" + path.substr(dot);
}

static bool isJpeg(const std::string& path) {
    // The match is case-sensitive and needs a character before the extension; writePicture saves
    // every other name as PNG.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
}

static void writeJpeg(cairo_surface_t* surface, const std::string& file) {
    // Cairo may still hold pending drawing, so the flush has to come before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    // Cairo's ARGB32 is a native-endian 32-bit word per pixel, which is what SDL
    // calls ARGB8888. Backgrounds are opaque, so premultiplication changes nothing.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface), w, h, 32,
                                           cairo_image_surface_get_stride(surface), SDL_PIXELFORMAT_ARGB8888);
    if (!s || IMG_SaveJPG(s, file.c_str(), 90) != 0)
        throw std::runtime_error("cannot write " + file + ": " + SDL_GetError());
    // SDL borrowed cairo's pixels without copying them, so this frees only the wrapper; the cairo
    // surface stays with the caller.
    SDL_FreeSurface(s);
}

static cairo_surface_t* render(const Picture& picture, int factor) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width * factor, picture.height * factor);
    cairo_t* cr = cairo_create(surface);
    // Lets draw work in design units: at factor 2 a 100 x 50 picture has a 200 x 100 surface, and
    // (100, 50) still lands on its far corner.
    cairo_scale(cr, factor, factor);
    picture.draw(cr);
    // Cairo errors stick to the context, so one check after draw also covers the surface creation
    // and the calls before it.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(picture.path + ": " + cairo_status_to_string(cairo_status(cr)));
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* writePicture(const Picture& picture, const std::string& root) {
    cairo_surface_t* designSize = nullptr;
    for (int factor : {1, 2}) {
        cairo_surface_t* surface = render(picture, factor);
        std::string file = root + "/" + variantPath(picture.path, factor);
        if (isJpeg(file)) {
            writeJpeg(surface, file);
        } else if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot write " + file);
        }
        if (factor == 1)
            designSize = surface;
        else
            cairo_surface_destroy(surface);
    }
    return designSize;
}

void writeContactSheet(const std::vector<const Picture*>& pictures,
                       const std::vector<cairo_surface_t*>& surfaces, const std::string& file) {
    // Shelf packing in list order: pictures of one screen stay next to each other.
    const double maxW = 2400, pad = 10, label = 14;
    struct Place {
        double x, y;
    };
    std::vector<Place> places;
    double x = pad, y = pad, rowH = 0, sheetW = 0;
    for (const Picture* p : pictures) {
        double w = std::max<double>(p->width, 90), h = p->height + label;
        // Widths 1200 and 1200 wrap, as 1220 + 1200 + 10 exceeds 2400. The x > pad test keeps an
        // over-wide picture from opening a new row when its row is still empty; it widens the
        // sheet instead.
        if (x + w + pad > maxW && x > pad) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        places.push_back({x, y});
        x += w + pad;
        rowH = std::max(rowH, h);
        // x already includes the gap after the picture, which becomes the right margin.
        sheetW = std::max(sheetW, x);
    }
    double sheetH = y + rowH + pad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(sheetW), int(sheetH));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture* p = pictures[i];
        double px = places[i].x, py = places[i].y;
        // A checkerboard under each picture shows where it is transparent.
        for (int cy = 0; cy < p->height; cy += 8)
            for (int cx = 0; cx < p->width; cx += 8) {
                double shade = ((cx + cy) / 8) % 2 ? 0.8 : 0.98;
                cairo_set_source_rgb(cr, shade, shade, shade);
                cairo_rectangle(cr, px + cx, py + cy, std::min(8, p->width - cx),
                                std::min(8, p->height - cy));
                cairo_fill(cr);
            }
        cairo_set_source_surface(cr, surfaces[i], px, py);
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 9);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.3);
        cairo_move_to(cr, px, py + p->height + 10);
        std::string name = p->path + " " + std::to_string(p->width) + "x" + std::to_string(p->height);
        cairo_show_text(cr, name.c_str());
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
}

int run(const std::vector<std::string>& argv, const std::string& logFile) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp needs a null-terminated list. The pointers refer into argv's strings, and argv
    // must hold at least the program name.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out = logFile.empty() ? "/dev/null" : logFile;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order added, so stderr joins stdout only after that has been opened
    // on the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return 127;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is reported as 128.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

void parallelFor(size_t count, int jobs, const std::function<void(size_t)>& body) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (;;) {
            size_t i = next++;
            // After a failure no further index is started, but bodies already running finish.
            if (i >= count || failed) return;
            try {
                body(i);
            } catch (...) {
                // exchange returns false to the first failing thread only, so failure has a single
                // writer; it is read after the joins.
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, jobs); ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

void makeDirs(const std::string& path) {
    std::filesystem::create_directories(path);
}

void writeText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file);
}

}  // namespace assetgen
