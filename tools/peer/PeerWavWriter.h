#pragma once

#include <QFile>
#include <QString>

#include <atomic>

// A mono 16-bit 48 kHz WAV file that grows frame by frame. The header is brought up to date after
// every frame, so the file is whole whenever somebody reads it, also when the peer is killed.
// Written on one thread at a time (the sound thread once recording).
class PeerWavWriter
{
public:
    static constexpr int kRate = 48000;

    PeerWavWriter() = default;
    PeerWavWriter(const PeerWavWriter &) = delete;
    PeerWavWriter &operator=(const PeerWavWriter &) = delete;

    // Creates (or truncates) the file with an empty sound; false with errorString() when it cannot.
    bool open(const QString &path);
    void append(const qint16 *samples, int count);
    QString errorString() const { return m_file.errorString(); }
    // Milliseconds written so far; read from any thread.
    qint64 writtenMs() const { return m_samples.load() * 1000 / kRate; }

private:
    bool writeSizes();

    QFile m_file;
    std::atomic<qint64> m_samples{0};
    bool m_failed = false;
};
