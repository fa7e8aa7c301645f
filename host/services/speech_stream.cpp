/*
 * Turns the samples of one spoken text into a readable sequential device: append() queues each
 * piece at the back, readData() copies from the front, and m_available counts the unread bytes;
 * atEnd() holds only after closeWriting() and a full read.
 */
#include "services/speech_stream.h"

#include <algorithm>
#include <cstring>

SpeechStream::SpeechStream(QObject *parent)
    : QIODevice(parent)
{
    // Opened at once so a sound sink can read it straight away; unbuffered, so unread data stays
    // in m_pieces, where bytesAvailable() counts it.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void SpeechStream::append(const QByteArray &samples)
{
    if (samples.isEmpty() || m_writingClosed)
        return;
    m_pieces.push_back(samples);
    m_available += samples.size();
    emit readyRead();
}

void SpeechStream::closeWriting()
{
    if (m_writingClosed)
        return;
    m_writingClosed = true;
    emit readyRead(); // a reader waiting for more learns that the end has come
}

qint64 SpeechStream::bytesAvailable() const
{
    // The base class's count covers bytes it holds itself, such as those put back with
    // ungetChar().
    return m_available + QIODevice::bytesAvailable();
}

bool SpeechStream::atEnd() const
{
    return m_writingClosed && bytesAvailable() == 0;
}

qint64 SpeechStream::readData(char *data, qint64 maxSize)
{
    qint64 copied = 0;
    // A read may span pieces: asking 300 bytes from pieces of 200 and 500 takes all of the first,
    // which is dropped, then 100 of the second.
    while (copied < maxSize && !m_pieces.empty()) {
        const QByteArray &front = m_pieces.front();
        const qint64 part = std::min(maxSize - copied, front.size() - m_readInFront);
        std::memcpy(data + copied, front.constData() + m_readInFront, size_t(part));
        copied += part;
        m_readInFront += part;
        if (m_readInFront == front.size()) {
            m_pieces.pop_front();
            m_readInFront = 0;
        }
    }
    m_available -= copied;
    return copied;
}

qint64 SpeechStream::writeData(const char *, qint64)
{
    return -1; // written through append()
}
