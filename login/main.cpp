// Login.exe: the application object and the start.
#include "login/app/login_app.h"

CLoginApp theApp;

int main() { return AfxWinMain(); }
