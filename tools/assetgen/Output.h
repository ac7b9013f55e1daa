// Writing the pack: pictures to PNG/JPEG at design size and "@2x", the contact
// sheets, external commands and a small parallel loop.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// One picture of the pack. draw() paints in design units onto a context that is
// already scaled for the variant being written; the surface starts transparent.
struct Picture {
    std::string path;  // relative to the pack root, e.g. "images/star.png"
    int width = 0;     // design size
    int height = 0;
    std::function<void(cairo_t*)> draw;
    std::string sheet = "main";  // which contact sheet shows it
};

// "images/a.png" -> "images/a@2x.png"
std::string variantPath(const std::string& path, int factor);

// Renders the picture at scale factor 1 and 2 and writes both files under root.
// Returns the design-size surface (caller owns it) for the contact sheet.
cairo_surface_t* writePicture(const Picture& picture, const std::string& root);

// Lays the pictures out with their paths on one big PNG at design size.
void writeContactSheet(const std::vector<const Picture*>& pictures,
                       const std::vector<cairo_surface_t*>& surfaces, const std::string& file);

// Runs a program with its arguments (no shell); returns its exit status.
// Output goes to logFile when given, else it is discarded.
int run(const std::vector<std::string>& argv, const std::string& logFile = "");

// Calls body(i) for i in [0, count) on up to jobs threads.
void parallelFor(size_t count, int jobs, const std::function<void(size_t)>& body);

void makeDirs(const std::string& path);
void writeText(const std::string& file, const std::string& text);

}  // namespace assetgen
