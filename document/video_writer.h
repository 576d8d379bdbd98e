// Moving pictures in files, through FFmpeg's libraries: GIF (each frame with a palette fitted to
// it), WebM (VP9), MP4 (H.264) and APNG (lossless), each frame handed to the encoder as soon as
// it is drawn. The file is written under a temporary name beside the target and takes the
// target's name only when every frame is in it: whole or not at all.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

enum class VideoFormat { Gif, WebM, Mp4, Apng };

// The format a file's name ends in: .gif, .webm, .mp4, or .png and .apng for APNG.
std::optional<VideoFormat> VideoFormatOf(const QString& path);

class VideoWriter {
public:
    VideoWriter();
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Starts a film of the size at the frames per second. WebM and MP4 take even sizes only.
    bool Open(const QString& path, VideoFormat format, int width, int height, int fps);
    // Adds the next frame: an image of the film's size, of 32-bit pixels.
    bool Write(const QImage& frame);
    // Ends the film and gives it the target's name; false, leaving nothing, if anything failed.
    bool Finish();
    // Leaves nothing behind: what was written so far is removed.
    void Abandon();

    // Why the film could not be written.
    QString Error() const { return error; }

    // Whether the format takes pictures of the size.
    static std::optional<QString> SizeProblem(VideoFormat format, int width, int height);

private:
    struct Encoder;
    bool Fail(const QString& why);
    bool Drain(bool flushing);
    // Encodes the paletted frames the GIF's palettes have made so far.
    bool EncodePaletted();

    std::unique_ptr<Encoder> encoder;
    QString target;
    QString temporary;
    QString error;
    long long frames = 0;
};
