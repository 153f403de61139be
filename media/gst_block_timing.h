// SPDX-License-Identifier: GPL-3.0-or-later
// True times for ADPCM held in wave files.
#pragma once

#include <gst/gst.h>

// GStreamer's wave parser counts half the samples a mono ADPCM block holds (IMA and Microsoft
// alike), so it times the sound at twice its real rate: the length shows as half, seeks land
// twice as far, and an audio output that follows the times drops a third of the sound. This puts
// the times that leave the parser, and the seeks and questions that reach it, on the samples'
// own clock, from the block size and the samples per block the file states. Other streams pass
// untouched.
void KeepTrueBlockTiming(GstElement* parser);
