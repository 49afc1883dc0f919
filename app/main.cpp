#include <string>
#include <vector>

#include "app/App.h"
#include "app/HeapSetup.h"

int main(int argc, char** argv) {
    fl::app::setUpHeap();
    return fl::app::run(std::vector<std::string>(argv + 1, argv + argc));
}
