// results.exe: the application object and the start.
#include "results/results_app.h"

CresultsApp theApp;

int main() { return AfxWinMain(); }
