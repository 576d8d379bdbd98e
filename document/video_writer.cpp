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
#include <unordered_map>
#include <vector>


extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

struct VideoWriter::Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    VideoFormat kind = VideoFormat::Mp4;
    bool headerWritten = false;

    ~Encoder() {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            if (format->pb != nullptr) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

namespace {

struct FormatRow {
    VideoFormat format;
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixels;
};

constexpr std::array<FormatRow, 4> kFormats = {{
    {VideoFormat::Gif, "gif", "gif", AV_PIX_FMT_PAL8},
    {VideoFormat::WebM, "webm", "libvpx-vp9", AV_PIX_FMT_YUV420P},
    {VideoFormat::Mp4, "mp4", "libx264", AV_PIX_FMT_YUV420P},
    {VideoFormat::Apng, "apng", "apng", AV_PIX_FMT_RGB24},
}};

const FormatRow& RowOf(VideoFormat format) {
    return *std::find_if(kFormats.begin(), kFormats.end(),
                         [format](const FormatRow& row) { return row.format == format; });
}

QString AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// A colour cut to 5 bits a channel, as one number: the cell of the colour cube it lies in.
int CellOf(std::uint32_t colour) {
    return static_cast<int>(((colour >> 9) & 0x7c00) | ((colour >> 6) & 0x3e0) |
                            ((colour >> 3) & 0x1f));
}

// A palette of at most 256 colours fitted to the frame: its own colours where it has so few,
// else the most used of its colours cut to 5 bits a channel, each pixel taking the nearest.
void QuantizeFrame(const QImage& image, AVFrame& frame) {
    const int width = image.width();
    const int height = image.height();
    auto* palette = reinterpret_cast<std::uint32_t*>(frame.data[1]);
    std::fill(palette, palette + 256, 0xff000000u);
    std::unordered_map<std::uint32_t, int> exact;
    for (int y = 0; y < height && exact.size() <= 256; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            exact.emplace(row[x] | 0xff000000u, 0);
            if (exact.size() > 256) {
                break;
            }
        }
    }
    // The index of each colour: exact, or by 15-bit cell.
    std::vector<std::int16_t> cellIndex;
    if (exact.size() <= 256) {
        int next = 0;
        for (auto& [colour, index] : exact) {
            index = next;
            palette[next++] = colour;
        }
    } else {
        std::vector<long long> count(1 << 15, 0);
        std::vector<std::array<long long, 3>> sum(1 << 15, {0, 0, 0});
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = row[x];
                const int cell = CellOf(c);
                ++count[static_cast<std::size_t>(cell)];
                sum[static_cast<std::size_t>(cell)][0] += (c >> 16) & 0xff;
                sum[static_cast<std::size_t>(cell)][1] += (c >> 8) & 0xff;
                sum[static_cast<std::size_t>(cell)][2] += c & 0xff;
            }
        }
        std::vector<int> cells;
        for (int cell = 0; cell < (1 << 15); ++cell) {
            if (count[static_cast<std::size_t>(cell)] > 0) {
                cells.push_back(cell);
            }
        }
        std::sort(cells.begin(), cells.end(), [&count](int a, int b) {
            return count[static_cast<std::size_t>(a)] > count[static_cast<std::size_t>(b)];
        });
        cells.resize(std::min<std::size_t>(cells.size(), 256));
        std::vector<std::array<int, 3>> chosen;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto cell = static_cast<std::size_t>(cells[i]);
            const long long n = count[cell];
            chosen.push_back({static_cast<int>(sum[cell][0] / n),
                              static_cast<int>(sum[cell][1] / n),
                              static_cast<int>(sum[cell][2] / n)});
            palette[i] = 0xff000000u | (static_cast<std::uint32_t>(chosen.back()[0]) << 16) |
                         (static_cast<std::uint32_t>(chosen.back()[1]) << 8) |
                         static_cast<std::uint32_t>(chosen.back()[2]);
        }
        cellIndex.assign(1 << 15, -1);
        const auto nearest = [&chosen](int cell) {
            const int r = ((cell >> 10) & 31) * 255 / 31;
            const int g = ((cell >> 5) & 31) * 255 / 31;
            const int b = (cell & 31) * 255 / 31;
            int best = 0;
            long long bestDistance = -1;
            for (std::size_t i = 0; i < chosen.size(); ++i) {
                const long long dr = r - chosen[i][0], dg = g - chosen[i][1], db = b - chosen[i][2];
                const long long distance = dr * dr + dg * dg + db * db;
                if (bestDistance < 0 || distance < bestDistance) {
                    bestDistance = distance;
                    best = static_cast<int>(i);
                }
            }
            return static_cast<std::int16_t>(best);
        };
        // Every cell the frame uses takes the palette's colour nearest to it.
        for (int cell = 0; cell < (1 << 15); ++cell) {
            if (count[static_cast<std::size_t>(cell)] > 0) {
                cellIndex[static_cast<std::size_t>(cell)] = nearest(cell);
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint8_t* out = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        std::uint32_t last = 0;
        std::uint8_t lastIndex = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = row[x] | 0xff000000u;
            if (x == 0 || c != last) {
                last = c;
                if (cellIndex.empty()) {
                    lastIndex = static_cast<std::uint8_t>(exact.at(c));
                } else {
                    lastIndex =
                        static_cast<std::uint8_t>(cellIndex[static_cast<std::size_t>(CellOf(c))]);
                }
            }
            out[x] = lastIndex;
        }
    }
}

} // namespace

std::optional<VideoFormat> VideoFormatOf(const QString& path) {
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
    const FileFormatRow& row = RowOf(FileFormat::Mp4);
    if (width < row.leastSide || height < row.leastSide || width > row.mostSide ||
        height > row.mostSide) {
        return QStringLiteral("a film is %1 to %2 pixels each way")
            .arg(row.leastSide)
            .arg(row.mostSide);
    }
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

bool VideoWriter::Fail(const QString& why) {
    if (error.isEmpty()) {
        error = why;
    }
    return false;
}

void VideoWriter::Abandon() {
    encoder.reset();
    if (!temporary.isEmpty()) {
        QFile::remove(temporary);
        temporary.clear();
    }
}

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
            temporary = file.fileName();
        } else if (file.exists() && attempt < 16) {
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
    context->time_base = {1, fps};
    context->framerate = {fps, 1};
    context->pix_fmt = row.pixels;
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
        context->bit_rate = 0;
    }
    if ((encoder->format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    code = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (code < 0) {
        return Fail(
            QStringLiteral("the %1 encoder could not start: %2").arg(row.encoder, AvError(code)));
    }
    encoder->stream = avformat_new_stream(encoder->format, nullptr);
    if (encoder->stream == nullptr ||
        avcodec_parameters_from_context(encoder->stream->codecpar, context) < 0) {
        return Fail(QStringLiteral("the film's stream could not be made"));
    }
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
    if (av_frame_get_buffer(encoder->frame, 0) < 0) {
        return Fail(QStringLiteral("there is not enough memory for a frame"));
    }
    if (kind != VideoFormat::Gif) {
        encoder->scale = sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, row.pixels,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (encoder->scale == nullptr) {
            return Fail(QStringLiteral("the frames' colours could not be converted"));
        }
    }
    return true;
}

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

bool VideoWriter::Write(const QImage& image) {
    if (!encoder || !encoder->headerWritten || !error.isEmpty()) {
        return Fail(QStringLiteral("the film is not open"));
    }
    if (image.width() != encoder->codec->width || image.height() != encoder->codec->height ||
        image.depth() != 32) {
        return Fail(QStringLiteral("a frame is not of the film's size"));
    }
    AVFrame* frame = encoder->frame;
    if (av_frame_make_writable(frame) < 0) {
        return Fail(QStringLiteral("there is not enough memory for a frame"));
    }
    if (encoder->kind == VideoFormat::Gif) {
        QuantizeFrame(image, *frame);
    } else {
        const std::uint8_t* source[1] = {image.constBits()};
        const int stride[1] = {static_cast<int>(image.bytesPerLine())};
        sws_scale(encoder->scale, source, stride, 0, image.height(), frame->data, frame->linesize);
    }
    frame->pts = frames++;
    const int code = avcodec_send_frame(encoder->codec, frame);
    if (code < 0) {
        return Fail(QStringLiteral("a frame could not be encoded: %1").arg(AvError(code)));
    }
    return Drain(false);
}

bool VideoWriter::Finish() {
    if (!encoder || !encoder->headerWritten || !error.isEmpty()) {
        Abandon();
        return Fail(QStringLiteral("the film is not open"));
    }
    const int code = avcodec_send_frame(encoder->codec, nullptr);
    bool ok = code >= 0 && Drain(true);
    ok = ok && av_write_trailer(encoder->format) >= 0;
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
    temporary.clear();
    return true;
}
