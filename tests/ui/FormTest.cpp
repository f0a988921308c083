#include "FormTest.h"

// The application object the form asks for its icon; its title is the message boxes' caption.
CWinApp theTestApp("kio");
