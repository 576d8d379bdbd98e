// Films of a fractal: each format read back by FFmpeg's own decoder and probe, their first and
// last frames the pictures drawn directly, a morph's middle frame the mid model's picture, and
// nothing left by a cancelled export.
#include "document/animation_export.h"
#include "fractals/kinds.h"
#include "render/fractal_picture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace {

// Every frame of the film, decoded by FFmpeg into 32-bit pixels.
std::vector<QImage> DecodedFrames(const QString& path) {
    std::vector<QImage> frames;
    AVFormatContext* format = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // A film that can't be opened gives an empty list, so a caller must check the count before it
    // takes a first or last frame. Nothing needs freeing here, as FFmpeg leaves the context null
    // when opening fails.
    if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0) {
        return frames;
    }
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // The stream's parameters go into the decoder before it is opened: they carry its size and
    // setup data, which for H.264 in an MP4 is kept outside the packets.
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes whatever frames the decoder has ready. One packet may give none or several, so it
    // loops until the decoder asks for more input or reports its end, and it runs after each
    // packet sent as well as after the flush.
    const auto take = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            QImage image(frame->width, frame->height, QImage::Format_RGB32);
            // Source and target sizes are the same, so this changes the pixel format alone and
            // moves no pixel. Making it anew for each frame takes the format from the frame
            // itself.
            SwsContext* scale = sws_getContext(
                frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
            // BGRA bytes are how Format_RGB32 lies in memory on a little-endian machine, so the
            // scaler writes straight into the image. The stride comes from the image, as its rows
            // may be padded.
            std::uint8_t* to[1] = {image.bits()};
            const int stride[1] = {static_cast<int>(image.bytesPerLine())};
            sws_scale(scale, frame->data, frame->linesize, 0, frame->height, to, stride);
            sws_freeContext(scale);
            frames.push_back(image.convertToFormat(QImage::Format_RGB32));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
            avcodec_send_packet(context, packet);
            take();
        }
        // Packets of other streams are released too, since the next read puts new data into the
        // same packet.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the film has ended, so it hands over frames held back
    // for reordering. Without it the last frames could be missing and the count fall short.
    avcodec_send_packet(context, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return frames;
}

// Opaque pixels, for comparing with what a decoder gives back.
QImage Opaque(const QImage& image) {
    QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        // Asking for a writable row detaches the copy, so the caller's image keeps its pixels even
        // where the conversion shared them.
        auto* row = reinterpret_cast<std::uint32_t*>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x) {
            row[x] |= 0xff000000u;
        }
    }
    return opaque;
}

// The inputs the films start from. The window is 320 by 240, the size the successful exports ask
// for; change one without the other and decoded frames no longer match pictures drawn directly.
FractalInputs Window(const char* typeKey, int depth) {
    FractalInputs window;
    window.scene.typeKey = typeKey;
    window.scene.depth = depth;
    window.scene.line = {150, 30, 450, 30};
    window.windowWidth = 320;
    window.windowHeight = 240;
    return window;
}

// The picture of the scene drawn directly, as a window of the film's size.
QImage Direct(const FractalInputs& window, const FractalScene& scene) {
    // Works on a copy in which the scene alone is replaced, so the size and the other drawing
    // settings stay those the film was given.
    FractalInputs inputs = window;
    inputs.scene = scene;
    QImage image;
    FractalPicture::DrawOnce(FinishedInputs(inputs), image);
    return Opaque(image);
}

// The defaults stand for a failed probe: no frames, no length and an empty codec name, which match
// none of the values expected of a film.
struct Probe {
    int frames = 0;
    double seconds = 0.0;
    QString codec;
};

// Runs the ffprobe program, which must be on the path. It is told to count frames by decoding
// them, so the number is what can be read back, not what the container claims. Failing to start,
// or taking over a minute, returns the defaults.
Probe Probed(const QString& path) {
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                   "stream=codec_name,nb_read_frames:format=duration", "-of",
                   "default=noprint_wrappers=1", path});
    if (!ffprobe.waitForFinished(60000)) {
        return {};
    }
    Probe probe;
    // Each line is a key and a value, in any order: "duration=2.000000" gives 2.0. A value that is
    // no number, such as "N/A", becomes 0, and the empty piece after the last newline matches no
    // key.
    for (const QString& line : QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n')) {
        const QString value = line.section('=', 1);
        if (line.startsWith(QLatin1String("codec_name="))) {
            probe.codec = value;
        } else if (line.startsWith(QLatin1String("nb_read_frames="))) {
            probe.frames = value.toInt();
        } else if (line.startsWith(QLatin1String("duration="))) {
            probe.seconds = value.toDouble();
        }
    }
    return probe;
}

} // namespace

// Each format written and read back by ffprobe: its codec, its frames and its length.
TEST(Films, EachFormatHasItsFramesAndLength) {
    QTemporaryDir dir;
    const FractalInputs window = Window("Fract9", 1);
    AnimationPlan plan;
    plan.kind = AnimationKind::Grow;
    plan.firstDepth = 0;
    plan.lastDepth = 3;
    // 2 seconds at 10 frames a second make the 20 frames expected below.
    plan.seconds = 2.0;
    plan.fps = 10;
    struct Case {
        const char* file;
        const char* codec;
    };
    for (const Case& c : {Case{"grow.gif", "gif"}, Case{"grow.webm", "vp9"},
                          Case{"grow.mp4", "h264"}, Case{"grow.png", "apng"}}) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        std::atomic<bool> cancel{false};
        const AnimationWritten written =
            ExportAnimation(window, plan, QSize(320, 240), path, cancel);
        ASSERT_TRUE(written.written) << c.file << ": " << written.error.toStdString();
        EXPECT_EQ(written.frames, 20);
        const Probe probe = Probed(path);
        EXPECT_EQ(probe.codec, QString::fromLatin1(c.codec)) << c.file;
        EXPECT_EQ(probe.frames, 20) << c.file;
        // APNG keeps each frame's delay and no length of its own.
        if (probe.codec != QLatin1String("apng")) {
            // The margin is just over one frame's 0.1 seconds, so a container may count the last
            // frame's delay or leave it out.
            EXPECT_NEAR(probe.seconds, 2.0, 0.11) << c.file;
        }
    }
    // Only the films: no temporary file is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    // Each as readable as any new file there (the umask's permissions, not the owner's alone).
    QFile plain(dir.filePath(QStringLiteral("plain")));
    // Made after the files were counted, as it would otherwise be a fifth beside the four films.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const char* file : {"grow.gif", "grow.webm", "grow.mp4", "grow.png"}) {
        EXPECT_EQ(QFileInfo(dir.filePath(QString::fromLatin1(file))).permissions(),
                  QFileInfo(plain.fileName()).permissions())
            << file;
    }
}

// A GIF of a picture of many colours (smooth edges along a coloured path) is fitted a palette for
// each frame that keeps its pixels within a tenth of a shade of the picture's on the mean.
TEST(Films, GifOfManyColoursStaysNearThePicture) {
    QTemporaryDir dir;
    FractalInputs window = Window("Fract9", 4);
    window.scene.colours = {ColourMode::ByPath, Palette::Viridis, RGB(255, 255, 255), true};
    AnimationPlan grow;
    grow.kind = AnimationKind::Grow;
    grow.firstDepth = 3;
    grow.lastDepth = 4;
    // 0.2 seconds at 10 frames a second are two frames, so index 1 is the last, compared below
    // with the picture drawn directly.
    grow.seconds = 0.2;
    grow.fps = 10;
    const QString path = dir.filePath(QStringLiteral("many.gif"));
    std::atomic<bool> cancel{false};
    ASSERT_TRUE(ExportAnimation(window, grow, QSize(320, 240), path, cancel).written);
    const std::vector<QImage> frames = DecodedFrames(path);
    ASSERT_EQ(static_cast<int>(frames.size()), 2);
    const QImage direct = Direct(window, FrameOf(window.scene, grow, 1).scene);
    ASSERT_EQ(frames.back().size(), direct.size());
    QSet<QRgb> colours;
    double difference = 0.0;
    for (int y = 0; y < direct.height(); ++y) {
        for (int x = 0; x < direct.width(); ++x) {
            const QRgb a = direct.pixel(x, y);
            const QRgb b = frames.back().pixel(x, y);
            colours.insert(a);
            // Differences are taken without sign, so a channel too bright can't cancel one too
            // dark.
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    }
    // With 256 colours or fewer a palette could hold them all exactly, and the limit below would
    // say nothing about the fitting.
    ASSERT_GT(colours.size(), 256); // more than a palette holds
    // The mean is over three channels of 320 by 240 pixels, 230,400 values, so the differences
    // must add up to less than 23,040.
    EXPECT_LT(difference / (3.0 * direct.width() * direct.height()), 0.1);
}

// The lossless films (APNG always, GIF for pictures of few colours) give back the pictures drawn
// directly: the first and last frames of a growth and of a flight, the middle of a morph.
TEST(Films, FramesAreThePicturesDrawnDirectly) {
    QTemporaryDir dir;
    const FractalInputs window = Window("Fract9", 2);
    AnimationPlan grow;
    grow.kind = AnimationKind::Grow;
    grow.firstDepth = 1;
    grow.lastDepth = 4;
    grow.seconds = 1.0;
    grow.fps = 8;
    AnimationPlan flight;
    flight.kind = AnimationKind::Flight;
    flight.zoom = 1e6;
    // The flight aims at the middle of the line, which runs from 150 to 450 at height 30.
    flight.zoomX = 300;
    flight.zoomY = 30;
    flight.seconds = 1.0;
    flight.fps = 6;
    CustomModel to = ModelOf(window.scene);
    // One point moves by 20 in a copy, so the scene's own model stays as the morph's start and
    // both ends have the same number of points.
    to.points[1].y += 20.0f;
    AnimationPlan morph;
    morph.kind = AnimationKind::Morph;
    morph.morphTo = ShareModel(to);
    morph.seconds = 1.0;
    // Five frames, 0 to 4, put frame 2 exactly half way (2 / 4 = 0.5). An even count would have no
    // middle frame to compare.
    morph.fps = 5;
    for (const char* file : {"film.png", "film.gif"}) {
        for (const AnimationPlan& plan : {grow, flight, morph}) {
            // The three plans write to the same name in turn, so the second and third exports must
            // also replace a film already there.
            const QString path = dir.filePath(QString::fromLatin1(file));
            std::atomic<bool> cancel{false};
            ASSERT_TRUE(ExportAnimation(window, plan, QSize(320, 240), path, cancel).written);
            const std::vector<QImage> frames = DecodedFrames(path);
            // Stops the test on a wrong count, because the first, last and middle frames are
            // indexed next.
            ASSERT_EQ(static_cast<int>(frames.size()), FrameCount(plan)) << file;
            const int last = FrameCount(plan) - 1;
            EXPECT_EQ(frames.front(), Direct(window, FrameOf(window.scene, plan, 0).scene)) << file;
            EXPECT_EQ(frames.back(), Direct(window, FrameOf(window.scene, plan, last).scene))
                << file;
            if (plan.kind == AnimationKind::Morph) {
                FractalScene middle = window.scene;
                middle.model = ShareModel(kPieceModel.Between(ModelOf(window.scene), to, 0.5));
                EXPECT_EQ(frames[2], Direct(window, middle)) << file;
            }
        }
    }
}

TEST(Films, CancelledExportLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flight.mp4"));
    // Length and rate keep the plan's defaults, which must make more than three frames for the
    // cancel to come before the end.
    AnimationPlan plan;
    plan.kind = AnimationKind::Flight;
    plan.zoom = 1e9;
    plan.zoomX = 300;
    plan.zoomY = 30;
    std::atomic<bool> cancel{false};
    int told = 0;
    // The flag is raised from within the progress call once three frames are reported, so the
    // export is stopped with part of the film already made.
    const AnimationWritten written = ExportAnimation(Window("Fract9", 5), plan, QSize(320, 240),
                                                     path, cancel, [&](int done, int) {
                                                         told = done;
                                                         if (done == 3) {
                                                             cancel = true;
                                                         }
                                                     });
    EXPECT_TRUE(written.cancelled);
    EXPECT_FALSE(written.written);
    // The export may report further frames before it notices the flag, so the count is bounded on
    // both sides instead of being exactly 3.
    EXPECT_GE(told, 3);
    EXPECT_LT(told, FrameCount(plan));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Films, BadValuesAreRefusedAndWriteNothing) {
    QTemporaryDir dir;
    std::atomic<bool> cancel{false};
    AnimationPlan plan;
    struct Case {
        const char* file;
        QSize size;
        int fps;
        const char* says;
    };
    // One value is wrong in each case: an odd width for MP4, a width under 2, a rate of 0 and an
    // unknown ending. The text looked for is a fragment, so the rest of the message may be
    // reworded.
    for (const Case& c : {Case{"a.mp4", QSize(321, 240), 30, "even widths"},
                          Case{"a.webm", QSize(1, 240), 30, "2 to 8192"},
                          Case{"a.gif", QSize(320, 240), 0, "1 to 60"},
                          Case{"a.avi", QSize(320, 240), 30, ".gif, .webm, .mp4 or .png"}}) {
        // The plan is shared by the cases, so the rate is set every time; otherwise the third
        // case's 0 would carry over into the fourth.
        plan.fps = c.fps;
        const AnimationWritten written = ExportAnimation(
            Window("Fract2", 2), plan, c.size, dir.filePath(QString::fromLatin1(c.file)), cancel);
        EXPECT_FALSE(written.written) << c.file;
        EXPECT_TRUE(written.error.contains(QString::fromLatin1(c.says)))
            << c.file << ": " << written.error.toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
