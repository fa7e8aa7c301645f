#pragma once

#include <QByteArray>
#include <QIODevice>

#include <deque>

// The samples of a text as a sound device reads them while the rest is still
// being synthesised: pieces are appended at one end and read at the other.
// The stream is at its end only once the writer has closed it and all has
// been read; until then an empty stream is merely waiting (readyRead()
// follows each append and the close).
class SpeechStream : public QIODevice
{
    Q_OBJECT
public:
    explicit SpeechStream(QObject *parent = nullptr);

    void append(const QByteArray &samples);
    // Nothing more comes.
    void closeWriting();
    bool isWritingClosed() const { return m_writingClosed; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    std::deque<QByteArray> m_pieces;
    qint64 m_readInFront = 0; // bytes of the first piece already read
    qint64 m_available = 0;
    bool m_writingClosed = false;
};
