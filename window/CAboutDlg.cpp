/*
 * Builds the dialog from its resource; behaviour comes from the base class.
 */
#include "window/CAboutDlg.h"

#include "cli/Resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
