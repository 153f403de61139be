#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpus of every fuzz target into OUT/TARGET, then OUT/made.
#   fuzz/make_seeds.sh OUT
set -euo pipefail
out=$1
rm -rf "$out"
mkdir -p "$out"/{settings_fuzz,control_protocol_fuzz,media_command_fuzz,cue_sheet_fuzz,mpeg_stream_fuzz,playlist_fuzz,control_macro_fuzz}

# Settings: a selector byte (which entry is written, and with what), then the file.
s=$out/settings_fuzz
printf 'A[Colors]\r\nBackground=$C0C0C0\r\nNumbers=0\r\n\r\n[CD Player]\r\nShuffel=On\r\nRepeat=On,3\r\nDisplayMode=CDElapsed\r\n\r\n[MixerLock]\r\nNum=2\r\n0=Master,32768\r\n1=PCM,-1\r\n\r\n[Wave Files]\r\nAlarmWave=Sound alert,/home/me/alarm.wav\r\n\r\n[Environment]\r\nCoordinates=357,618\r\n' >"$s/full.ini"
printf '\x03[Common]\nAlarm=07,30\nTimer=0,5\nTimerReload=On\n[System]\nTaskSpeed=300\nStayOnTop=True\nUseEvents=True\nCheckOnce=True\nEventDelay=10\n' >"$s/lf_ends.ini"
printf '\x11[Audio]\rMp3Priority=Normal\rDisplayMode=TrackElapsed\r[Audio]\rMp3Priority=Idle\r\r[Video]\nDisplayMode=Frames\r\nCloseWin=Off\x1a[Junk]\r\nAfter=end\r\n' >"$s/mixed_ends.ini"
printf '\x07Coordinates=1,2\r\n[Environment]\r\nCoordinates\r\nCoordinates=$FFFFFFFF,-2147483648=x\r\n=empty key\r\n[]\r\n=\r\n' >"$s/odd_lines.ini"

# Control protocol: one request line as a client sends it.
c=$out/control_protocol_fuzz
printf 'execute mmd /home/me/song.mp3\n' >"$c/play.txt"
printf 'execute m3u /home/me/list.m3u\\r\\ncda Track03.cda\\nmmd a\\\\b.mp3\r\n' >"$c/lines.txt"
printf 'execute ok\n' >"$c/ok.txt"
printf 'request dde\n' >"$c/item.txt"
printf 'request other\n' >"$c/other_item.txt"
printf 'execute\n' >"$c/empty.txt"

# Remote-control macros: one request line as a client sends it, naming the files beside it.
r=$out/control_macro_fuzz
printf 'execute m3u list.m3u\n' >"$r/list.txt"
printf 'execute mmd a.wav\r\nm3u list.m3u\n' >"$r/single.txt"
printf 'execute cda /media/cdrom/Track12.cda\n' >"$r/track.txt"
printf 'execute mmd e.mp3\n' >"$r/mp3.txt"
printf 'execute MMD c.avi\n' >"$r/capitals.txt"

# Media command strings: a series, one a line.
m=$out/media_command_fuzz
printf 'open cdaudio\nset cdaudio time format tmsf\nstatus cdaudio number of tracks\nplay cdaudio from 2:0:3:5 to 3\nstatus cdaudio position\nstatus cdaudio length track 2\nstatus cdaudio track 2 position\nset cdaudio door open wait\nstatus cdaudio media present\nset cdaudio door closed\nclose cdaudio\n' >"$m/cd.txt"
printf 'open "/music/My Song.wav" alias song shareable notify\nset song time format ms\nplay song from 1500\npause song\nresume song\nstatus song mode\nstatus song start position\nstop song\nclose all\n' >"$m/wave.txt"
printf 'open x.mid type sequencer alias midi\nset midi time format hms\nplay midi from 1:02:03 to 4294967295\nstatus midi length\nstatus midi time format\nopen missing.avi\nstatus cdaudio ready wait\nclose midi\n' >"$m/others.txt"

# CUE sheets: the BIN's size in three bytes, little-endian, then the sheet. Sizes in sectors of
# 2352 bytes: 500 (0x11F1C0 bytes) and 1000 (0x23E380 bytes).
u=$out/cue_sheet_fuzz
printf '\xc0\xf1\x11FILE "disc.bin" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:02:10\r\n  TRACK 03 AUDIO\r\n    INDEX 01 00:05:10\r\n' >"$u/three_tracks.cue"
printf '\x80\xe3\x23REM GENRE Test\nPERFORMER "Someone"\nTITLE "A disc"\nFILE "disc.bin" BINARY\n  TRACK 01 AUDIO\n    TITLE "One"\n    PREGAP 00:02:00\n    INDEX 00 00:00:00\n    INDEX 01 00:01:00\n  TRACK 02 AUDIO\n    FLAGS DCP PRE\n    ISRC ABCDE1234567\n    INDEX 01 00:08:00\n    POSTGAP 00:01:00\n' >"$u/gaps.cue"
printf '\xc0\xf1\x11FILE "disc.bin" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:04:00\r\n' >"$u/mixed_mode.cue"

# Playlists: a byte of settings and buttons (its top bit: a list file instead of "playlist.tmp"),
# then the text; the files named lie beside it.
l=$out/playlist_fuzz
printf '\x01a.wav\r\nb.mid\r\nc.avi\r\nd.mpg\r\ne.mp3\r\n' >"$l/kinds.txt"
printf '\x46Track05.cda\nmissing.wav\n\nf.MP2\nLive.Set.mp3\nreadme\n' >"$l/odd.txt"
printf '\x83#EXTM3U\r\n#EXTINF:10,A song\r\na.wav\r\n/abs/b.mid\r\nsub/../e.mp3\r\n' >"$l/list.m3u"

# MPEG streams: a flag byte (see mpeg_stream_fuzz.cpp), then a short stream of each kind.
p=$out/mpeg_stream_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 22050 -c 1 -b 16 "$work/mono.wav" synth 0.3 sine 440
sox -n -r 32000 -c 2 -b 16 "$work/stereo.wav" synth 0.3 sine 440 sine 660
lame --quiet -b 32 "$work/mono.wav" "$work/cbr.mp3"
lame --quiet -V 9 --tt Title --ta Artist --add-id3v2 "$work/stereo.wav" "$work/vbr_tagged.mp3"
twolame --quiet -b 64 "$work/stereo.wav" "$work/layer2.mp2"
for file in cbr.mp3:'\x00' vbr_tagged.mp3:'\x04' layer2.mp2:'\x09'; do
    { printf "${file#*:}"; cat "$work/${file%%:*}"; } >"$p/${file%%:*}"
done
{ printf '\x03'; cat "$work/cbr.mp3"; } >"$p/cbr_nonseekable.mp3"

touch "$out/made"
