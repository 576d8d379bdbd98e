/*
 * Encodes a run of equally sized 32-bit images into one film file through libavcodec and
 * libavformat. Open sets up muxer, encoder and either a palette filter graph (GIF) or a pixel
 * converter (the other formats); Write numbers each image and sends it through that path; Drain
 * moves finished packets into the file. Finish has to follow the last Write, because filters and
 * encoder may still hold frames that only flushing brings out. The encoder struct, the temporary
 * name and the first error are shared by these steps, and once an error is set both Write and
 * Finish refuse to go on.
 */
#include "document/video_writer.h"

#include "document/file_formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

struct FormatRow {
    VideoFormat format;
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixels;
};

// The pixel format ties each encoder to its path: PAL8 frames come from the filter graph, while
// the others are converted from the image by swscale.
constexpr std::array<FormatRow, 4> kFormats = {{
    {VideoFormat::Gif, "gif", "gif", AV_PIX_FMT_PAL8},
    {VideoFormat::WebM, "webm", "libvpx-vp9", AV_PIX_FMT_YUV420P},
    {VideoFormat::Mp4, "mp4", "libx264", AV_PIX_FMT_YUV420P},
    {VideoFormat::Apng, "apng", "apng", AV_PIX_FMT_RGB24},
}};

// The search result is dereferenced without a check, so each VideoFormat value needs its row in
// kFormats.
const FormatRow& RowOf(VideoFormat format) {
    return *std::find_if(kFormats.begin(), kFormats.end(),
                         [format](const FormatRow& row) { return row.format == format; });
}

QString AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// The frames' palettes, by FFmpeg's palettegen and paletteuse filters: each frame's own colours
// where it has at most 256, else the 256 that stand for it best, each pixel taking the nearest,
// undithered so that a figure's flat colours stay flat.
class FramePalettes {
public:
    ~FramePalettes() { avfilter_graph_free(&graph); }

    // Sets up the filters for frames of the size; why it failed, or nothing.
    std::optional<QString> Open(int width, int height) {
        graph = avfilter_graph_alloc();
        if (graph == nullptr) {
            return QStringLiteral("there is not enough memory for the GIF's palettes");
        }
        char arguments[160];
        std::snprintf(arguments, sizeof arguments,
                      "video_size=%dx%d:pix_fmt=%d:time_base=1/1:pixel_aspect=1/1", width, height,
                      static_cast<int>(AV_PIX_FMT_BGRA));
        if (avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "frames",
                                         arguments, nullptr, graph) < 0 ||
            avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "palettes",
                                         nullptr, nullptr, graph) < 0) {
            return QStringLiteral("this FFmpeg has no frame buffers for its filters");
        }
        // The list ends at AV_PIX_FMT_NONE. It holds the sink to PAL8, the format the GIF encoder
        // is opened with.
        const AVPixelFormat paletted[] = {AV_PIX_FMT_PAL8, AV_PIX_FMT_NONE};
        av_opt_set_int_list(sink, "pix_fmts", paletted, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
        AVFilterInOut* from = avfilter_inout_alloc();
        AVFilterInOut* to = avfilter_inout_alloc();
        if (from == nullptr || to == nullptr) {
            avfilter_inout_free(&from);
            avfilter_inout_free(&to);
            return QStringLiteral("there is not enough memory for the GIF's palettes");
        }
        // The names are seen from the filter text's side: its unlabelled first input counts as
        // "in" and its unlabelled last output as "out". So the source is joined to "in" and the
        // sink to "out", and the parse call takes the sink's end first.
        from->name = av_strdup("in");
        from->filter_ctx = source;
        to->name = av_strdup("out");
        to->filter_ctx = sink;
        // Each frame is split in two: one copy is counted to make a palette, the other is drawn
        // with it. stats_mode=single makes a palette per frame and new=1 makes paletteuse take up
        // each new one; they belong together. reserve_transparent=0 leaves all 256 entries to
        // colours.
        const int code = avfilter_graph_parse_ptr(
            graph,
            "split[frame][counted];[counted]palettegen=stats_mode=single:reserve_transparent=0"
            "[palette];[frame][palette]paletteuse=new=1:dither=none",
            &to, &from, nullptr);
        avfilter_inout_free(&from);
        avfilter_inout_free(&to);
        if (code < 0 || avfilter_graph_config(graph, nullptr) < 0) {
            // Where the parse succeeded but configuring the graph failed, code is not negative, so
            // EINVAL stands in for the reason.
            return QStringLiteral("this FFmpeg cannot fit palettes to frames: %1")
                .arg(AvError(code < 0 ? code : AVERROR(EINVAL)));
        }
        return std::nullopt;
    }

    // Hands the frame (32-bit pixels) to the filters; nothing at the end of the film.
    bool Put(const QImage* image, std::int64_t pts) {
        // A null frame tells the source that no more will come, which lets the filters release
        // what they hold.
        if (image == nullptr) {
            return av_buffersrc_add_frame(source, nullptr) >= 0;
        }
        AVFrame* frame = av_frame_alloc();
        if (frame == nullptr) {
            return false;
        }
        frame->format = AV_PIX_FMT_BGRA;
        frame->width = image->width();
        frame->height = image->height();
        frame->pts = pts;
        bool ok = av_frame_get_buffer(frame, 0) >= 0;
        // Copied row by row because the frame's rows may be padded: 630 pixels take 2520 bytes,
        // yet linesize may be larger, such as 2560. One memcpy of the whole picture would then
        // skew it.
        for (int y = 0; ok && y < image->height(); ++y) {
            std::memcpy(frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0],
                        image->constScanLine(y), static_cast<std::size_t>(image->width()) * 4);
        }
        // On success the source takes over the frame's buffer, and the free below releases just
        // the emptied AVFrame. On failure the same call frees the buffer too.
        ok = ok && av_buffersrc_add_frame(source, frame) >= 0;
        av_frame_free(&frame);
        return ok;
    }

    // The next paletted frame the filters have made, into `frame`; false when none is ready.
    bool Take(AVFrame* frame) { return av_buffersink_get_frame(sink, frame) >= 0; }

private:
    // Owns both filter contexts below, so freeing the graph is enough.
    AVFilterGraph* graph = nullptr;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
};

} // namespace

// Everything FFmpeg allocates for one film, released together. Pointers stay null until Open
// reaches them, so a half-opened encoder can be destroyed as well.
struct VideoWriter::Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    // Reused for each frame. For GIF the filter sink fills it; otherwise it owns the buffer that
    // swscale writes into.
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    // Set for GIF alone; Write and Finish choose their path by whether it is there.
    std::unique_ptr<FramePalettes> palettes;
    VideoFormat kind = VideoFormat::Mp4;
    // The trailer may be written only after a header, so Write and Finish check this first.
    bool headerWritten = false;

    ~Encoder() {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            // avformat_free_context does not close the file, so it is closed here first. After a
            // successful Finish pb is already null and this is skipped.
            if (format->pb != nullptr) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

std::optional<VideoFormat> VideoFormatOf(const QString& path) {
    // A path with no known format falls back to Document, which lands in the default case and
    // gives nothing.
    switch (FileFormatOf(path, true).value_or(FileFormat::Document)) {
    case FileFormat::Gif:
        return VideoFormat::Gif;
    case FileFormat::WebM:
        return VideoFormat::WebM;
    case FileFormat::Mp4:
        return VideoFormat::Mp4;
    case FileFormat::Apng:
        return VideoFormat::Apng;
    default:
        return std::nullopt;
    }
}

std::optional<QString> VideoWriter::SizeProblem(VideoFormat format, int width, int height) {
    // The MP4 row's limits serve all four film formats, whichever was asked for.
    const FileFormatRow& row = RowOf(FileFormat::Mp4);
    if (width < row.leastSide || height < row.leastSide || width > row.mostSide ||
        height > row.mostSide) {
        return QStringLiteral("a film is %1 to %2 pixels each way")
            .arg(row.leastSide)
            .arg(row.mostSide);
    }
    // YUV420P keeps one colour sample for each 2x2 block of pixels, hence even sides: 631x430 is
    // refused for MP4 but passes this test for GIF.
    if ((format == VideoFormat::WebM || format == VideoFormat::Mp4) &&
        (width % 2 != 0 || height % 2 != 0)) {
        return QStringLiteral("WebM and MP4 films take even widths and heights");
    }
    return std::nullopt;
}

VideoWriter::VideoWriter() = default;

VideoWriter::~VideoWriter() {
    Abandon();
}

// Keeps the first reason, the one nearest the cause: when Drain has failed inside Finish, the
// later general message does not replace it. Returns false so that callers can return its result
// directly.
bool VideoWriter::Fail(const QString& why) {
    if (error.isEmpty()) {
        error = why;
    }
    return false;
}

// The encoder goes first, which closes the file before it is removed. Clearing the name makes a
// second call harmless and lets Open choose a new one.
void VideoWriter::Abandon() {
    encoder.reset();
    if (!temporary.isEmpty()) {
        QFile::remove(temporary);
        temporary.clear();
    }
}

// A failure part way leaves the encoder and the temporary file in place; Abandon, Finish or the
// destructor clears them away.
bool VideoWriter::Open(const QString& path, VideoFormat kind, int width, int height, int fps) {
    if (const std::optional<QString> problem = SizeProblem(kind, width, height)) {
        return Fail(*problem);
    }
    // The encoders' own reports of their settings are not ours to print; errors come back here.
    av_log_set_level(AV_LOG_ERROR);
    target = path;
    // A name of its own beside the target, which takes the target's name at the end. It is
    // made as any new file is (the process's umask applies), so the finished film is as
    // readable as any other, and never over a file already there.
    for (int attempt = 0; temporary.isEmpty(); ++attempt) {
        QFile file(QFileInfo(path).absoluteDir().filePath(
            QStringLiteral(".%1.%2.part")
                .arg(QFileInfo(path).fileName())
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // NewOnly has created the file empty, which reserves the name. The QFile closes at the
            // end of this pass, and avio_open later opens the file again by name.
            temporary = file.fileName();
        } else if (file.exists() && attempt < 16) {
            // The name was taken, so another random one is tried; attempts 0 to 15 may retry, and
            // attempt 16 reports the error.
            continue;
        } else {
            return Fail(file.errorString());
        }
    }
    const FormatRow& row = RowOf(kind);
    encoder = std::make_unique<Encoder>();
    encoder->kind = kind;
    const QByteArray file = QFile::encodeName(temporary);
    int code =
        avformat_alloc_output_context2(&encoder->format, nullptr, row.muxer, file.constData());
    if (code < 0 || encoder->format == nullptr) {
        return Fail(
            QStringLiteral("the %1 writer could not start: %2").arg(row.muxer, AvError(code)));
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(row.encoder);
    if (codec == nullptr) {
        return Fail(QStringLiteral("this FFmpeg has no %1 encoder").arg(row.encoder));
    }
    AVCodecContext* context = encoder->codec = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    // One tick is one frame, so a frame's number serves directly as its time stamp.
    context->time_base = {1, fps};
    context->framerate = {fps, 1};
    context->pix_fmt = row.pixels;
    // At most two seconds between key frames: 50 frames at 25 per second.
    context->gop_size = 2 * fps;
    context->thread_count = 0; // as many as there are cores
    AVDictionary* options = nullptr;
    if (kind == VideoFormat::Mp4) {
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "crf", "20", 0);
    } else if (kind == VideoFormat::WebM) {
        av_dict_set(&options, "deadline", "realtime", 0);
        av_dict_set(&options, "cpu-used", "8", 0);
        av_dict_set(&options, "row-mt", "1", 0);
        av_dict_set(&options, "crf", "32", 0);
        // With libvpx-vp9, crf means constant quality only when the bit rate is 0; otherwise the
        // rate acts as a cap.
        context->bit_rate = 0;
    }
    // Such containers store the codec's headers once, in the file's header, rather than in the
    // stream. The flag has to be set before avcodec_open2, which produces those headers.
    if ((encoder->format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    code = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (code < 0) {
        return Fail(
            QStringLiteral("the %1 encoder could not start: %2").arg(row.encoder, AvError(code)));
    }
    // Made after the encoder is opened, so that the parameters copied include the headers it
    // generated.
    encoder->stream = avformat_new_stream(encoder->format, nullptr);
    if (encoder->stream == nullptr ||
        avcodec_parameters_from_context(encoder->stream->codecpar, context) < 0) {
        return Fail(QStringLiteral("the film's stream could not be made"));
    }
    // This is only a wish: avformat_write_header may choose another time base, which is why Drain
    // rescales each packet.
    encoder->stream->time_base = context->time_base;
    code = avio_open(&encoder->format->pb, file.constData(), AVIO_FLAG_WRITE);
    if (code < 0) {
        return Fail(QStringLiteral("cannot write %1: %2").arg(temporary, AvError(code)));
    }
    code = avformat_write_header(encoder->format, nullptr);
    if (code < 0) {
        return Fail(
            QStringLiteral("the film's header could not be written: %1").arg(AvError(code)));
    }
    encoder->headerWritten = true;
    encoder->frame = av_frame_alloc();
    encoder->packet = av_packet_alloc();
    encoder->frame->format = row.pixels;
    encoder->frame->width = width;
    encoder->frame->height = height;
    // No buffer is allocated for GIF, since the sink supplies one with each frame.
    if (kind == VideoFormat::Gif) {
        encoder->palettes = std::make_unique<FramePalettes>();
        if (const std::optional<QString> problem = encoder->palettes->Open(width, height)) {
            return Fail(*problem);
        }
        return true;
    }
    if (av_frame_get_buffer(encoder->frame, 0) < 0) {
        return Fail(QStringLiteral("there is not enough memory for a frame"));
    }
    {
        // Both sizes are the same, so only the pixel format changes. BGR0 ignores the fourth byte
        // of each pixel.
        encoder->scale = sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, row.pixels,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (encoder->scale == nullptr) {
            return Fail(QStringLiteral("the frames' colours could not be converted"));
        }
    }
    return true;
}

// Writes out the packets the encoder has ready. EAGAIN means it wants more input and is the normal
// end between frames; end of stream counts as success only while flushing.
bool VideoWriter::Drain(bool flushing) {
    while (true) {
        const int code = avcodec_receive_packet(encoder->codec, encoder->packet);
        if (code == AVERROR(EAGAIN) || (flushing && code == AVERROR_EOF)) {
            return true;
        }
        if (code < 0) {
            return Fail(QStringLiteral("a frame could not be encoded: %1").arg(AvError(code)));
        }
        // Each frame lasts one tick; a muxer told nothing ends the film at the last frame's start.
        if (encoder->packet->duration == 0) {
            encoder->packet->duration = 1;
        }
        // From frame ticks to the stream's own: at 25 frames per second and a stream base of
        // 1/1000, time stamp 3 becomes 120 and duration 1 becomes 40.
        av_packet_rescale_ts(encoder->packet, encoder->codec->time_base,
                             encoder->stream->time_base);
        encoder->packet->stream_index = encoder->stream->index;
        const int written = av_interleaved_write_frame(encoder->format, encoder->packet);
        av_packet_unref(encoder->packet);
        if (written < 0) {
            return Fail(QStringLiteral("cannot write %1: %2").arg(target, AvError(written)));
        }
    }
}

// Passes on as many frames as the sink has ready, which may be none after a given Put. Draining
// after each one keeps the encoder able to accept the next.
bool VideoWriter::EncodePaletted() {
    AVFrame* frame = encoder->frame;
    while (encoder->palettes->Take(frame)) {
        const int code = avcodec_send_frame(encoder->codec, frame);
        // The encoder holds its own reference by now, and the sink expects an empty frame to fill.
        av_frame_unref(frame);
        if (code < 0) {
            return Fail(QStringLiteral("a frame could not be encoded: %1").arg(AvError(code)));
        }
        if (!Drain(false)) {
            return false;
        }
    }
    return true;
}

bool VideoWriter::Write(const QImage& image) {
    if (!encoder || !encoder->headerWritten || !error.isEmpty()) {
        return Fail(QStringLiteral("the film is not open"));
    }
    // The depth matters as much as the size: both the row copy and the converter read four bytes
    // per pixel.
    if (image.width() != encoder->codec->width || image.height() != encoder->codec->height ||
        image.depth() != 32) {
        return Fail(QStringLiteral("a frame is not of the film's size"));
    }
    if (encoder->palettes) {
        if (!encoder->palettes->Put(&image, frames++)) {
            return Fail(QStringLiteral("a frame's palette could not be fitted"));
        }
        return EncodePaletted();
    }
    AVFrame* frame = encoder->frame;
    // The encoder may still refer to the buffer of an earlier frame. This gives the frame a buffer
    // of its own in that case, so that drawing the new picture does not change the old one.
    if (av_frame_make_writable(frame) < 0) {
        return Fail(QStringLiteral("there is not enough memory for a frame"));
    }
    const std::uint8_t* source[1] = {image.constBits()};
    const int stride[1] = {static_cast<int>(image.bytesPerLine())};
    sws_scale(encoder->scale, source, stride, 0, image.height(), frame->data, frame->linesize);
    frame->pts = frames++;
    const int code = avcodec_send_frame(encoder->codec, frame);
    if (code < 0) {
        return Fail(QStringLiteral("a frame could not be encoded: %1").arg(AvError(code)));
    }
    return Drain(false);
}

// The order is fixed: flush the filters, flush the encoder, write the trailer, close the file,
// then rename it. A failure at any step removes the temporary file and leaves the target's name
// untouched.
bool VideoWriter::Finish() {
    if (!encoder || !encoder->headerWritten || !error.isEmpty()) {
        Abandon();
        return Fail(QStringLiteral("the film is not open"));
    }
    // The palettes' filters hand on the frames they still hold.
    if (encoder->palettes && (!encoder->palettes->Put(nullptr, 0) || !EncodePaletted())) {
        Abandon();
        return Fail(QStringLiteral("the film could not be finished"));
    }
    // A null frame starts the flush, after which Drain runs until the encoder reports its end.
    const int code = avcodec_send_frame(encoder->codec, nullptr);
    bool ok = code >= 0 && Drain(true);
    ok = ok && av_write_trailer(encoder->format) >= 0;
    // Closed here rather than left to the destructor, which ignores the result: the last buffered
    // bytes are written now, and a full disk may show only at this point.
    ok = ok && avio_closep(&encoder->format->pb) >= 0;
    if (!ok) {
        Abandon();
        return Fail(QStringLiteral("the film could not be finished"));
    }
    encoder.reset();
    // The finished film replaces the target in one step.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        Abandon();
        return Fail(QStringLiteral("cannot write %1").arg(target));
    }
    // The name no longer belongs to a leftover, so the destructor's Abandon has nothing to remove.
    temporary.clear();
    return true;
}
