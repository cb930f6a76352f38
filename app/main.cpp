// Double Pipe U: the overall heat-transfer coefficient of a double-pipe heat exchanger.
#include "app/program.h"

int main(int argc, char** argv) { return app::run(argc, argv); }
