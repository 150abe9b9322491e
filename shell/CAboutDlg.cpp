/*
 * Ties the About box to the dialog resource it shows.
 */
#include "shell/CAboutDlg.h"

#include "shell/Resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
