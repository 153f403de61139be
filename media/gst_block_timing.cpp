// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst_block_timing.h"

#include <atomic>
#include <cstring>

namespace {

// The samples' own time is the parser's multiplied by Num / Den, and falls on a sample.
struct Scale {
    // Until the stream's format is known nothing is changed. Set once, on the streaming thread
    // before the file is ready; read by the threads that seek and ask.
    std::atomic<bool> Known = false;
    // Num is the true time of a run of blocks and Den the parser's time for the same run, both in
    // nanoseconds; where the parser counts half the samples, Num / Den is 2.
    guint64 Num = 1;
    guint64 Den = 1;
    gint Rate = 1;

    // On the time of the nearest sample, reckoned as GStreamer's audio elements reckon it, so
    // that a part cut at a time starts and ends at the sample it names.
    guint64 ToTrue(guint64 time) const {
        // The "no time" value is the largest guint64; scaling it would turn an unknown time into a
        // real one.
        if (time == GST_CLOCK_TIME_NONE) {
            return time;
        }
        // At 44100 Hz with a ratio of 2, a parser time of 1,000,000 ns becomes 2,000,000 ns, which
        // is 88.2 samples; it is rounded to sample 88 and comes back as 1,995,464 ns.
        const guint64 samples = gst_util_uint64_scale_int_round(
            gst_util_uint64_scale_round(time, Num, Den), Rate, GST_SECOND);
        return gst_util_uint64_scale_int(samples, GST_SECOND, Rate);
    }
    // The inverse, without rounding to a sample. Negative values pass unchanged, as an unset seek
    // stop is -1.
    gint64 ToParser(gint64 time) const {
        return time < 0 ? time : gint64(gst_util_uint64_scale_round(guint64(time), Den, Num));
    }
};

// For ADPCM whose blocks state their samples: the time the parser gives a thousand blocks
// against the time they hold.
bool Measure(GstPad* pad, const GstCaps* caps, Scale& scale) {
    const GstStructure* format = gst_caps_get_structure(caps, 0);
    const char* layout = gst_structure_get_string(format, "layout");
    if (!gst_structure_has_name(format, "audio/x-adpcm") || layout == nullptr ||
        (std::strcmp(layout, "dvi") != 0 && std::strcmp(layout, "microsoft") != 0)) {
        return false;
    }
    gint rate = 0, blockAlign = 0;
    const GValue* extra = gst_structure_get_value(format, "codec_data");
    if (!gst_structure_get_int(format, "rate", &rate) || rate <= 0 ||
        !gst_structure_get_int(format, "block_align", &blockAlign) || blockAlign <= 0 ||
        extra == nullptr || !GST_VALUE_HOLDS_BUFFER(extra)) {
        return false;
    }
    // Two bytes, low one first: F9 03 gives 1017 samples in a block.
    guint8 bytes[2]; // the format's extra data opens with the samples in a block
    if (gst_buffer_extract(gst_value_get_buffer(extra), 0, bytes, 2) != 2) {
        return false;
    }
    const guint samplesPerBlock = bytes[0] | bytes[1] << 8;
    constexpr gint64 blocks = 1000;
    gint64 parserTime = 0;
    // Asks the parser itself how long it takes the bytes to last, so the ratio follows what it
    // really does and comes out as 1 if it counts right. A long run of blocks keeps rounding
    // small.
    if (samplesPerBlock == 0 ||
        !gst_pad_query_convert(pad, GST_FORMAT_BYTES, blocks * blockAlign, GST_FORMAT_TIME,
                               &parserTime) ||
        parserTime <= 0) {
        return false;
    }
    // With 1017 samples a block at 22050 Hz, a thousand blocks last about 46.12 s; a parser that
    // answers 23.06 s gives the ratio 2.
    scale.Rate = rate;
    scale.Num = gst_util_uint64_scale_int(blocks * samplesPerBlock, GST_SECOND, rate);
    scale.Den = guint64(parserTime);
    return true;
}

// Takes over the caller's reference: returns either the same event or a new one, having released
// the old.
GstEvent* TrueSegment(GstEvent* event, const Scale& scale) {
    const GstSegment* parsed = nullptr;
    gst_event_parse_segment(event, &parsed);
    if (parsed->format != GST_FORMAT_TIME) {
        return event;
    }
    // A copy, because the parsed segment belongs to the event and is read-only.
    GstSegment segment = *parsed;
    for (guint64* time : {&segment.start, &segment.stop, &segment.time, &segment.position,
                          &segment.duration, &segment.base, &segment.offset}) {
        *time = scale.ToTrue(*time);
    }
    GstEvent* rescaled = gst_event_new_segment(&segment);
    // The sequence number ties the segment to the seek that caused it, so it must survive the
    // replacement.
    gst_event_set_seqnum(rescaled, gst_event_get_seqnum(event));
    gst_event_unref(event);
    return rescaled;
}

// Works against the stream, from true time to the parser's: with a ratio of 2, a seek to 10 s asks
// the parser for 5 s. Ownership is as in TrueSegment.
GstEvent* ParserSeek(GstEvent* event, const Scale& scale) {
    gdouble rate = 1;
    GstFormat format = GST_FORMAT_UNDEFINED;
    GstSeekFlags flags = GST_SEEK_FLAG_NONE;
    GstSeekType startType = GST_SEEK_TYPE_NONE, stopType = GST_SEEK_TYPE_NONE;
    gint64 start = 0, stop = 0;
    gst_event_parse_seek(event, &rate, &format, &flags, &startType, &start, &stopType, &stop);
    if (format != GST_FORMAT_TIME) {
        return event;
    }
    GstEvent* rescaled = gst_event_new_seek(rate, format, flags, startType, scale.ToParser(start),
                                            stopType, scale.ToParser(stop));
    gst_event_set_seqnum(rescaled, gst_event_get_seqnum(event));
    gst_event_unref(event);
    return rescaled;
}

// Rewrites the parser's answer in place: with a ratio of 2, a length of 30 s becomes 60 s. Answers
// in other formats, and unknown (negative) ones, stay as they are.
void TrueAnswer(GstQuery* query, const Scale& scale) {
    GstFormat format = GST_FORMAT_UNDEFINED;
    gint64 time = 0;
    if (GST_QUERY_TYPE(query) == GST_QUERY_DURATION) {
        gst_query_parse_duration(query, &format, &time);
        if (format == GST_FORMAT_TIME && time >= 0) {
            gst_query_set_duration(query, format, gint64(scale.ToTrue(guint64(time))));
        }
    } else if (GST_QUERY_TYPE(query) == GST_QUERY_POSITION) {
        gst_query_parse_position(query, &format, &time);
        if (format == GST_FORMAT_TIME && time >= 0) {
            gst_query_set_position(query, format, gint64(scale.ToTrue(guint64(time))));
        }
    }
}

GstPadProbeReturn Rescale(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    Scale& scale = *static_cast<Scale*>(data);
    // Downstream events are looked at before Known is tested, since the caps event among them is
    // what sets it.
    if ((info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) != 0) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
            GstCaps* caps = nullptr;
            gst_event_parse_caps(event, &caps);
            if (!Measure(pad, caps, scale)) {
                // Removing the probe also frees the Scale through the destroy function given with
                // it, so nothing may touch `scale` after this.
                return GST_PAD_PROBE_REMOVE; // a stream the parser times right
            }
            // Stored last: a thread that sees Known as true also sees the finished Num, Den and
            // Rate.
            scale.Known.store(true);
        } else if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT && scale.Known) {
            info->data = TrueSegment(event, scale);
        }
    } else if (!scale.Known) {
        return GST_PAD_PROBE_OK;
    } else if ((info->type & GST_PAD_PROBE_TYPE_BUFFER) != 0) {
        // A shared buffer is copied here and the old reference given up, so the result must go
        // back into info->data.
        GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
        GST_BUFFER_PTS(buffer) = scale.ToTrue(GST_BUFFER_PTS(buffer));
        GST_BUFFER_DTS(buffer) = scale.ToTrue(GST_BUFFER_DTS(buffer));
        GST_BUFFER_DURATION(buffer) = scale.ToTrue(GST_BUFFER_DURATION(buffer));
        info->data = buffer;
    } else if ((info->type & GST_PAD_PROBE_TYPE_EVENT_UPSTREAM) != 0) {
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_SEEK) {
            info->data = ParserSeek(GST_PAD_PROBE_INFO_EVENT(info), scale);
        }
    } else if ((info->type & GST_PAD_PROBE_TYPE_PULL) != 0) { // a question, answered
        TrueAnswer(GST_PAD_PROBE_INFO_QUERY(info), scale);
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

// Must run before the caps leave the parser: they are what Measure works from, and until they pass
// the probe changes nothing.
void KeepTrueBlockTiming(GstElement* parser) {
    GstPad* pad = gst_element_get_static_pad(parser, "src");
    if (pad == nullptr) {
        return;
    }
    constexpr auto kinds =
        GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                        GST_PAD_PROBE_TYPE_EVENT_UPSTREAM | GST_PAD_PROBE_TYPE_QUERY_UPSTREAM);
    // The probe owns the Scale and the pad keeps the probe, so both live on after the pad
    // reference is dropped below.
    gst_pad_add_probe(pad, kinds, Rescale, new Scale,
                      [](gpointer scale) { delete static_cast<Scale*>(scale); });
    gst_object_unref(pad);
}
