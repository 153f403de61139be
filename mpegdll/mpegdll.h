// SPDX-License-Identifier: GPL-3.0-or-later
/* The calling contract of the MPEG decoder library "mpegdll.so": 19 entries with C linkage and
 * the platform's C calling convention, every integer 32 bits wide. The library holds one player:
 * it opens one MPEG audio stream (layer 1, 2 or 3) from a file or from six callbacks, and plays
 * it on a thread of its own to the default audio device or into a WAV file. Each entry returns at
 * once; the end of playback is reported through the flag given to "Play" and by the player mode.
 * The entries are meant to be called from one thread at a time.
 */
#ifndef CHRONELLA_MPEGDLL_H
#define CHRONELLA_MPEGDLL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MPEGDLL_API __attribute__((visibility("default")))

/* A one-byte truth value: 0 false, anything else true. */
typedef uint8_t MpegBool;

/* Player modes reported by GetPlayerMode. A paused stream reports MPEG_MODE_PLAYING. */
enum {
    MPEG_MODE_NONE = 0,    /* no stream open */
    MPEG_MODE_OPEN = 1,    /* open and not playing: after Open, after Stop */
    MPEG_MODE_ENDED = 2,   /* played to its end */
    MPEG_MODE_PLAYING = 3, /* playing or paused */
};

/* Codes of LastError: the outcome of the last entry called. */
enum {
    MPEG_ERR_NONE = 0,
    MPEG_ERR_INTERNAL = 1,    /* the decoder or the system failed */
    MPEG_ERR_MODE = 2,        /* the entry does not fit the player's mode */
    MPEG_ERR_INPUT = 3,       /* the stream cannot be opened or holds no MPEG audio */
    MPEG_ERR_NONSEEKABLE = 4, /* a seek or a restart on a stream that cannot seek */
    MPEG_ERR_OUTPUT = 5,      /* the audio device or the output file cannot be opened */
};

/* Output device codes of SetOutputDevice. */
enum {
    MPEG_OUTPUT_DEFAULT = 0, /* the default audio device */
    MPEG_OUTPUT_WAV = 2,     /* a WAV file */
};

/* Stream callbacks, each called with the user value given to Open first. "seek" takes the
 * origin 0 start, 1 current position, 2 end, and answers the new position or -1; "get size"
 * answers the size in bytes or -1. Open and close run on the caller's thread inside Open and
 * Close; read and seek also run on the player's thread while the stream plays. */
typedef void (*MpegStreamOpen)(void* user, MpegBool* nonseekable, void** context);
typedef void (*MpegStreamClose)(void* user, void* context);
typedef void (*MpegStreamRestart)(void* user, void* context, MpegBool* res);
typedef void (*MpegStreamRead)(void* user, void* context, void* buffer, int32_t toRead,
                               int32_t* read, MpegBool* res);
typedef void (*MpegStreamSeek)(void* user, void* context, int32_t numbytes, int32_t moveMethod,
                               int32_t* res);
typedef void (*MpegStreamGetSize)(void* user, void* context, int32_t* res);

/* Prepares the player; nonzero in the low byte on success. */
MPEGDLL_API int32_t init(void);
/* Closes the stream and waits for the player's thread to finish. */
MPEGDLL_API int32_t deinit(void);
/* Opens a file (fromStream 0, callbacks null) or the stream of the callbacks (fromStream 1,
 * fileName null), closing any stream open before. 0 on success. */
MPEGDLL_API int32_t Open(const char* fileName, int32_t fromStream, MpegStreamOpen open,
                         MpegStreamClose close, MpegStreamRestart restart, MpegStreamRead read,
                         MpegStreamSeek seek, MpegStreamGetSize getSize, void* user);
/* Starts playing from startPos milliseconds (0: where the stream stands, its beginning unless
 * Seek moved it) to endPos milliseconds (0: its end). The flag at "ended" is set to 0 now and to
 * 1 when playback reaches the end; it is written atomically. 0 on success. */
MPEGDLL_API int32_t Play(int32_t startPos, int32_t endPos, MpegBool* ended);
/* Low byte 0 pauses, 1 continues. */
MPEGDLL_API int32_t Pause(int32_t resume);
/* Stops playing; the stream stays open and plays from its start again. */
MPEGDLL_API int32_t Stop(void);
/* Plays again from the start position of the last Play, with its end and ended flag. */
MPEGDLL_API int32_t Restart(void);
/* The thread priority level of the player: -15 idle, -2..2 lowest to highest, 15 time critical;
 * applied as far as the system allows. */
MPEGDLL_API int32_t SetPriority(int32_t priority);
/* Selects the output for the next Play or Restart: MPEG_OUTPUT_DEFAULT, or MPEG_OUTPUT_WAV into
 * fileName. */
MPEGDLL_API int32_t SetOutputDevice(int32_t device, const char* fileName);
MPEGDLL_API int32_t Close(void);
/* Of the open stream: sampling rate in Hz, bitrate of the last frame in kbit/s, layer 1..3. */
MPEGDLL_API int32_t GetFrequency(void);
MPEGDLL_API int32_t GetBitrate(void);
MPEGDLL_API int32_t GetLayer(void);
MPEGDLL_API int32_t GetPlayerMode(void);
/* Position and length in milliseconds; 0 with no stream open. */
MPEGDLL_API int32_t GetCurrentPos(void);
MPEGDLL_API int32_t GetLength(void);
/* Turns an ended stream (mode 2) back to open (mode 1), so that Play starts it anew. */
MPEGDLL_API int32_t ResetPlayerMode(void);
/* Moves the open stream to the position in milliseconds, also while it plays. 0 on success. */
MPEGDLL_API int32_t Seek(int32_t position);
/* The error code of the last entry called (MPEG_ERR_*). */
MPEGDLL_API int32_t LastError(void);

#ifdef __cplusplus
}
#endif

#endif
