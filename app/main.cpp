#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) { return fl::app::run(std::vector<std::string>(argv + 1, argv + argc)); }
