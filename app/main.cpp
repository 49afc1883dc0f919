#include <cstdlib>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    const int status = fl::app::run(std::vector<std::string>(argv + 1, argv + argc));
#ifdef __EMSCRIPTEN__
    // A page's main returns long after it first gave the browser its thread
    // back; only an explicit exit ends the run (and tells the page).
    std::exit(status);
#endif
    return status;
}
