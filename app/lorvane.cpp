// lorvane: the window that converts GPS logs and opens them in Google Earth.
#include "app/LorvaneApp.h"

int main(int argc, char* argv[]) { return lorvane::app::RunLorvane(argc, argv); }
