// Remover.exe: the application object and the start. The self-deletion is made first, so it is
// destroyed last, after the application object.
#include "remover/remover_app.h"
#include "remover/self_delete.h"

CSelfDelete theSelfDelete;
CRemoverApp theApp;

int main() { return AfxWinMain(); }
