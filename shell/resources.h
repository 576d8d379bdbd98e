// The compiled-in pictures and icons; call before the first use.
#pragma once

class QIcon;

void InitTorvelinResources();

// The program's icon, which the main window and every child window show.
QIcon ProgramIcon();
