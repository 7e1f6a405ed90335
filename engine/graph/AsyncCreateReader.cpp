#include "engine/graph/AsyncCreateReader.h"

#include "engine/graph/RemoteMedia.h"
#include "engine/graph/SeekableWebInputStream.h"
#include "audio/MediaFormatTrasher.h"

namespace torvane_engine
{
namespace
{

    /** The result of one request on its way to the message thread. A result that is never delivered
        (the request was cancelled, the factory went, or the message loop ended before it ran) gives its
        reader back when the message is deleted. */
    class ReaderDeliveryMessage : public juce::MessageManager::MessageBase
    {
    public:
        ReaderDeliveryMessage (std::shared_ptr<ReaderRequestBook> requestBook, juce::int64 id,
                               AsyncReaderCreationCallback* receiver, juce::AudioFormatReader* made, int code)
            : book (std::move (requestBook)), jobId (id), callback (receiver), reader (made), error (code)
        {
        }

        ~ReaderDeliveryMessage() override { releaseUndelivered(); }

        void messageCallback() override
        {
            if (!book->take (jobId))
                return;

            auto* delivered = std::exchange (reader, nullptr);

            if (callback != nullptr)
                callback->readerCreated (delivered, error);
            else
                brio::MediaFormatTrasher::getInstance()->releaseReader (delivered);
        }

    private:
        void releaseUndelivered()
        {
            if (reader != nullptr)
                brio::MediaFormatTrasher::getInstance()->releaseReader (std::exchange (reader, nullptr));
        }

        std::shared_ptr<ReaderRequestBook> book;
        juce::int64 jobId;
        AsyncReaderCreationCallback* callback;
        juce::AudioFormatReader* reader;
        int error;
    };

} // namespace

AsyncCreateReader::AsyncCreateReader (MediaReaderFactory& owner, ReaderRequest readerRequest,
                                      std::shared_ptr<ReaderRequestBook> requestBook,
                                      ReaderRequestBook::StopFlag stopFlag)
    : juce::ThreadPoolJob ("AsyncCreateReader"), factory (owner), request (std::move (readerRequest)),
      book (std::move (requestBook)), stop (std::move (stopFlag))
{
}

AsyncCreateReader::~AsyncCreateReader() = default;

void AsyncCreateReader::dispose (juce::AudioFormatReader* reader)
{
    if (reader != nullptr)
        brio::MediaFormatTrasher::getInstance()->releaseReader (reader);
}

juce::ThreadPoolJob::JobStatus AsyncCreateReader::runJob()
{
    juce::InputStream* stream = nullptr;

    if (remote_media::SeekableWebInputStream::isFetchable (request.path))
        stream = remote_media::openUrlStream (juce::URL (request.path), remote_media::seekableWebStream);

    juce::AudioFormatReader* reader = nullptr;

    if (isStopRequested())
    {
        delete stream;
        error = kUserCanceled;
    }
    else
    {
        reader = createReader (stream);
    }

    juce::Thread::sleep (1);

    if (isStopRequested())
        dispose (reader); // the job's own reader is deleted, a shared one only given back
    else
        deliver (reader);

    return jobHasFinished;
}

void AsyncCreateReader::deliver (juce::AudioFormatReader* reader)
{
    auto* message = new ReaderDeliveryMessage (book, request.jobId, request.callback, reader, error);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        const juce::MessageManager::MessageBase::Ptr keep (message);
        message->messageCallback();
        return;
    }

    // A message that cannot be posted is deleted at once, which gives the reader back.
    message->post();
}

} // namespace torvane_engine
