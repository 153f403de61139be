// SPDX-License-Identifier: GPL-3.0-or-later
// The application object, which connects to the display.
#pragma once

#include <memory>

#include <QApplication>

// Makes the application object. Where no display can be opened the toolkit would abort with
// advice about reinstalling; instead the user is told which display could not be opened, and
// the program ends with status 1. What the toolkit reports while it starts is held back until it
// has started, and then passed on.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char* argv[]);
