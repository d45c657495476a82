#pragma once
// The music library's interface as the music back-end calls it: counted
// objects, the file the decoders read through, sample sources, output
// streams and the device. Objects are handed out with no reference taken:
// the caller takes one (RefPtr does), and an object deletes itself when its
// last reference goes. Counts are atomic: the audio thread and the main
// thread share streams.
//
// Decoding: Ogg Vorbis (libvorbisfile) and MP3 (libmpg123), 1 or 2
// channels, 16-bit samples. Lengths and positions are in sample frames.
// Output: the process's one SDL2 output; each stream is resampled to it.
#include <cstdint>

namespace audiere {

class RefCounted {
public:
    virtual void ref() = 0;
    virtual void unref() = 0;

protected:
    ~RefCounted() = default;
};

// A counted reference: takes one on construction, drops it on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : mObject(object) {  // NOLINT: implicit, as a plain pointer
        if (mObject) mObject->ref();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.mObject) {}
    RefPtr(RefPtr&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr other) noexcept {
        T* held = mObject;
        mObject = other.mObject;
        other.mObject = held;
        return *this;
    }

    void reset() {
        T* held = mObject;
        mObject = nullptr;
        if (held) held->unref();
    }
    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
};

enum SeekMode { BEGIN = 0, CURRENT = 1, END = 2 };

// What the decoders read: an open file of the caller's own.
class File : public RefCounted {
public:
    // Bytes read, at most `size`; 0 at the end or on error.
    virtual int read(void* buffer, int size) = 0;
    // END counts back from the end of the file (the sign is ignored).
    virtual bool seek(int position, SeekMode mode) = 0;
    virtual int tell() = 0;

protected:
    ~File() = default;
};

// FF_AUTODETECT tells the format from the bytes: Ogg first, then MP3.
enum FileFormat { FF_AUTODETECT = 0, FF_OGG = 1, FF_MP3 = 2 };
enum SampleFormat { SF_U8 = 0, SF_S16 = 1 };

class SampleSource : public RefCounted {
public:
    virtual void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) = 0;

protected:
    ~SampleSource() = default;
};

// A sample source playing on a device. Calls from the main thread and the
// audio thread's pulls exclude each other.
class OutputStream : public RefCounted {
public:
    virtual void play() = 0;
    // Keeps the position.
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    // Back to the first frame.
    virtual void reset() = 0;
    // With repeat on, the stream goes on from its first frame without a
    // gap; without it, it stops at its end and rewinds.
    virtual void setRepeat(bool repeat) = 0;
    // Clamped to 0..1.
    virtual void setVolume(float volume) = 0;
    // In frames of the source.
    virtual int getLength() = 0;
    // Clamped to 0..length.
    virtual void setPosition(int position) = 0;

protected:
    ~OutputStream() = default;
};

class AudioDevice : public RefCounted {
protected:
    ~AudioDevice() = default;
};

// The default output (name and parameters are not used: there is one);
// null when no audio output can be opened.
AudioDevice* AdrOpenDevice(const char* name, const char* parameters);
// Null when the bytes are not a stream of that format with 1 or 2 channels
// and a sample rate above 0.
SampleSource* AdrOpenSampleSourceFromFile(File* file, FileFormat format);
// Every stream streams; `streaming` is accepted either way. Null without a
// device or source made here.
OutputStream* AdrOpenSound(AudioDevice* device, SampleSource* source, bool streaming);

// Tests: while set, AdrOpenDevice fails as it does without an audio driver.
void ForceOpenDeviceFailure(bool fail);

}  // namespace audiere
