#pragma once
// The Libraries command's dialog: the Library Search Order dialog over the application's
// document, run modally with the main window as its parent; the entry the application
// names (LibraryPreset) is selected first. True when it ended with OK.

#include <QPointer>

class CQuondelApp;
class QDialog;

bool RunSearchOrderDialog(CQuondelApp &app, QPointer<QDialog> &open);
