// SPDX-License-Identifier: GPL-3.0-or-later
// A look at a CUE sheet's track list before libcdio reads it: libcdio writes outside its own
// memory for some track lists, so those sheets must never reach it.
#pragma once

#include <string>

// False when the sheet cannot be read or holds a track list libcdio cannot take.
bool CdLibraryTakesCueSheet(const std::string& cuePath);
