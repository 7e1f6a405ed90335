// The sharing services' requests on libcurl: JUCE's URL would put every parameter into a multipart form,
// has no single-file body and reads a posted file into memory.

#include "sharing/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>

namespace remote_media
{

namespace
{
    const juce::String crlf ("\r\n");

    /** A request body: pieces of memory and whole files, read in order as curl asks for them. */
    class RequestBody
    {
    public:
        void add (const juce::String& text)
        {
            add (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
        }
        void add (juce::MemoryBlock block)
        {
            length += (juce::int64)block.getSize();
            pieces.push_back ({std::move (block), {}});
        }
        void add (const juce::File& file)
        {
            length += file.getSize();
            pieces.push_back ({{}, file});
        }

        juce::int64 getLength() const noexcept { return length; }

        /** Fills the buffer from the current piece; 0 at the end; CURL_READFUNC_ABORT when a file fails. */
        size_t read (char* buffer, size_t size)
        {
            while (current < pieces.size())
            {
                auto& piece = pieces[current];
                if (piece.file == juce::File())
                {
                    const auto left = piece.memory.getSize() - (size_t)offset;
                    if (left > 0)
                    {
                        const auto count = juce::jmin (left, size);
                        std::memcpy (buffer, static_cast<const char*> (piece.memory.getData()) + offset,
                                     count);
                        offset += (juce::int64)count;
                        return count;
                    }
                }
                else
                {
                    if (stream == nullptr)
                        stream = piece.file.createInputStream();
                    if (stream == nullptr)
                        return CURL_READFUNC_ABORT;
                    const auto got = stream->read (buffer, (int)juce::jmin (size, (size_t)65536));
                    if (got > 0)
                        return (size_t)got;
                    if (stream->getPosition() != piece.file.getSize())
                        return CURL_READFUNC_ABORT;
                    stream.reset();
                }
                ++current;
                offset = 0;
            }
            return 0;
        }

        /** Back to the start, for a request that is sent again after a redirect. */
        bool rewind()
        {
            current = 0;
            offset = 0;
            stream.reset();
            return true;
        }

    private:
        struct Piece
        {
            juce::MemoryBlock memory;
            juce::File file;
        };
        std::vector<Piece> pieces;
        juce::int64 length = 0;
        size_t current = 0;
        juce::int64 offset = 0;
        std::unique_ptr<juce::FileInputStream> stream;
    };

    struct Transfer
    {
        RequestBody body;
        juce::MemoryOutputStream reply;
        juce::StringPairArray* responseHeaders = nullptr;
        RequestProgressCallback callback = nullptr;
        void* callbackContext = nullptr;
        juce::int64 maxReplyBytes = 0;
    };

    size_t readBody (char* buffer, size_t size, size_t count, void* data)
    {
        return static_cast<Transfer*> (data)->body.read (buffer, size * count);
    }

    int seekBody (void* data, curl_off_t offset, int origin)
    {
        return offset == 0 && origin == SEEK_SET && static_cast<Transfer*> (data)->body.rewind()
                   ? CURL_SEEKFUNC_OK
                   : CURL_SEEKFUNC_FAIL;
    }

    size_t writeReply (char* data, size_t size, size_t count, void* context)
    {
        auto* transfer = static_cast<Transfer*> (context);
        const auto bytes = size * count;
        // Answering fewer bytes than given ends the transfer: a reply past the cap is never held whole.
        if ((juce::int64) (transfer->reply.getDataSize() + bytes) > transfer->maxReplyBytes)
            return 0;
        transfer->reply.write (data, bytes);
        return bytes;
    }

    size_t readHeader (char* data, size_t size, size_t count, void* transfer)
    {
        auto* headers = static_cast<Transfer*> (transfer)->responseHeaders;
        const auto line = juce::String::fromUTF8 (data, (int)(size * count)).trim();
        if (headers != nullptr)
        {
            // Each answer of a redirect chain starts again: the headers are the last answer's.
            if (line.startsWith ("HTTP/"))
                headers->clear();
            else if (line.containsChar (':'))
                headers->set (line.upToFirstOccurrenceOf (":", false, false).trim(),
                              line.fromFirstOccurrenceOf (":", false, false).trim());
        }
        return size * count;
    }

    int reportProgress (void* data, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
    {
        // Asked all through the transfer, a quiet one included (curl asks about once a second then), so
        // that a stop is heard while a reply comes in or nothing moves at all.
        auto* transfer = static_cast<Transfer*> (data);
        if (ScopedRequestStop::isStopAsked() || juce::Thread::currentThreadShouldExit())
            return 1;
        if (transfer->callback == nullptr)
            return 0;
        // Without a body to tell of, the callback is only asked whether to go on: a reply's bytes are no
        // upload's progress.
        const bool sending = uploadTotal > 0;
        return transfer->callback (transfer->callbackContext, sending ? (juce::int64)uploaded : 0,
                                   sending ? (juce::int64)uploadTotal : 0)
                   ? 0
                   : 1;
    }

    /** The parameters as "name=value" pairs joined by "&", both escaped. */
    juce::String encodedParameters (const juce::URL& url)
    {
        juce::StringArray pairs;
        for (int i = 0; i < url.getParameterNames().size(); ++i)
            pairs.add (juce::URL::addEscapeChars (url.getParameterNames()[i], true) + "=" +
                       juce::URL::addEscapeChars (url.getParameterValues()[i], true));
        return pairs.joinIntoString ("&");
    }

    /** A form name or file name without what would end its quoted text or its line. */
    juce::String quotable (const juce::String& text)
    {
        return text.removeCharacters ("\"\r\n");
    }

    juce::String makeBoundary()
    {
        std::random_device device;
        const auto value = ((juce::uint64)device() << 32) | (juce::uint64)device();
        return juce::String::toHexString ((juce::int64)value).toLowerCase();
    }

    /** Forms the body and its headers for a body-carrying request. */
    void formBody (const juce::URL& url, const RequestOptions& options, const juce::String& extraHeaders,
                   RequestBody& body, juce::StringArray& headers)
    {
        const auto& files = options.files;
        const bool multipart =
            files.size() > 1 || (files.size() == 1 && (options.forceMultipart || options.parametersInBody));
        if (multipart)
        {
            const auto boundary = makeBoundary();
            headers.add ("Content-Type: multipart/form-data; boundary=" + boundary);
            body.add ("--" + boundary);
            if (options.parametersInBody)
                for (int i = 0; i < url.getParameterNames().size(); ++i)
                    body.add (crlf + "Content-Disposition: form-data; name=\"" +
                              quotable (url.getParameterNames()[i]) + "\"" + crlf + crlf +
                              url.getParameterValues()[i] + crlf + "--" + boundary);
            for (const auto& file : files)
            {
                juce::String head = crlf + "Content-Disposition: form-data; name=\"" +
                                    quotable (file.parameterName) + "\"; filename=\"" +
                                    quotable (file.file.getFileName()) + "\"" + crlf;
                if (file.mimeType.isNotEmpty())
                    head << "Content-Type: " << file.mimeType << crlf;
                body.add (head + "Content-Transfer-Encoding: binary" + crlf + crlf);
                body.add (file.file);
                body.add (crlf + "--" + boundary);
            }
            body.add ("--" + crlf);
        }
        else if (files.size() == 1)
        {
            headers.add ("Content-Type: " + files.front().mimeType);
            body.add (files.front().file);
            body.add (crlf);
        }
        else
        {
            if (options.parametersInBody)
                body.add (encodedParameters (url));
            body.add (url.getPostDataAsMemoryBlock());
            if (!extraHeaders.containsIgnoreCase ("Content-Type"))
                headers.add ("Content-Type: " + (options.contentType.isNotEmpty()
                                                     ? options.contentType
                                                     : "application/x-www-form-urlencoded"));
        }
        headers.add ("Content-length: " + juce::String (body.getLength()));
    }

    const juce::StringArray credentialParameters{"access_token", "oauth_token", "refresh_token",
                                                 "client_secret"};

    bool isCredentialHeader (const juce::String& line)
    {
        return line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase ("Authorization");
    }

    /** The address without its credential parameters. */
    juce::URL withoutCredentials (const juce::URL& url)
    {
        auto stripped = juce::URL (url.toString (false)).withPOSTData (url.getPostDataAsMemoryBlock());
        for (int i = 0; i < url.getParameterNames().size(); ++i)
            if (!credentialParameters.contains (url.getParameterNames()[i], true))
                stripped = stripped.withParameter (url.getParameterNames()[i], url.getParameterValues()[i]);
        return stripped;
    }

    bool carriesCredential (const juce::URL& url, const juce::StringArray& headers)
    {
        for (const auto& name : url.getParameterNames())
            if (credentialParameters.contains (name, true))
                return true;
        // An address made without parsing keeps its query in its text, not among its parameters.
        const auto query = url.toString (false).fromFirstOccurrenceOf ("?", false, false);
        for (const auto& pair :
             juce::StringArray::fromTokens (query.upToFirstOccurrenceOf ("#", false, false), "&", {}))
            if (credentialParameters.contains (
                    juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false)), true))
                return true;
        for (const auto& line : headers)
            if (isCredentialHeader (line))
                return true;
        return false;
    }

    struct CurlDeleter
    {
        void operator() (CURL* curl) const { curl_easy_cleanup (curl); }
        void operator() (curl_slist* list) const { curl_slist_free_all (list); }
    };
    std::atomic<int> lowSpeedSeconds{RequestLimits().lowSpeedSeconds};
    std::atomic<int> totalSeconds{RequestLimits().totalSeconds};
    std::atomic<juce::int64> maxReplyBytes{RequestLimits().maxReplyBytes};
    thread_local const std::atomic<bool>* threadStopFlag = nullptr;
} // namespace

ScopedRequestStop::ScopedRequestStop (const std::atomic<bool>& stopFlag) : previous (threadStopFlag)
{
    threadStopFlag = &stopFlag;
}

ScopedRequestStop::~ScopedRequestStop()
{
    threadStopFlag = previous;
}

bool ScopedRequestStop::isStopAsked() noexcept
{
    return threadStopFlag != nullptr && threadStopFlag->load();
}

RequestLimits getRequestLimits()
{
    return {lowSpeedSeconds.load(), totalSeconds.load(), maxReplyBytes.load()};
}

void setRequestLimits (const RequestLimits& limits)
{
    lowSpeedSeconds = juce::jmax (1, limits.lowSpeedSeconds);
    totalSeconds = juce::jmax (1, limits.totalSeconds);
    maxReplyBytes = juce::jmax ((juce::int64)0, limits.maxReplyBytes);
}

juce::String originOf (const juce::URL& url)
{
    auto origin = url.getScheme().toLowerCase() + "://" + url.getDomain().toLowerCase();
    if (url.getPort() != 0)
        origin << ":" << url.getPort();
    return origin;
}

juce::String requestText (const juce::URL& address, const RequestOptions& options,
                          RequestProgressCallback callback, void* callbackContext,
                          const juce::String& extraHeaders, const juce::String& method,
                          juce::StringPairArray* responseHeaders)
{
    if (ScopedRequestStop::isStopAsked() || juce::Thread::currentThreadShouldExit())
        return {};
    // The extra headers are lines ended by CRLF; a lone CR or LF left inside one is refused below.
    juce::StringArray headers;
    for (auto rest = extraHeaders; rest.isNotEmpty(); rest = rest.fromFirstOccurrenceOf (crlf, false, false))
    {
        const auto line = rest.upToFirstOccurrenceOf (crlf, false, false);
        if (line.isNotEmpty())
            headers.add (line);
        if (!rest.contains (crlf))
            break;
    }
    // A line break inside a value would let it add headers of its own.
    for (const auto& text : {headers.joinIntoString ({}), options.contentType})
        if (text.containsAnyOf ("\r\n"))
            return {};

    auto url = address;
    const auto allowed = std::find_if (options.credentialOrigins.begin(), options.credentialOrigins.end(),
                                       [&] (const juce::String& origin)
                                       { return originOf (juce::URL (origin)) == originOf (address); });
    if (!options.credentialOrigins.isEmpty() && allowed == options.credentialOrigins.end())
    {
        url = withoutCredentials (address);
        for (int i = headers.size(); --i >= 0;)
            if (isCredentialHeader (headers[i]))
                headers.remove (i);
    }
    const bool credential = carriesCredential (url, headers);

    const bool get = method.isEmpty() || method == "GET";
    Transfer transfer;
    transfer.responseHeaders = responseHeaders;
    transfer.callback = callback;
    transfer.callbackContext = callbackContext;
    const auto limits = getRequestLimits();
    transfer.maxReplyBytes = limits.maxReplyBytes;
    if (!get)
        formBody (url, options, extraHeaders, transfer.body, headers);
    // curl would otherwise wait for an interim answer before a large body.
    headers.add ("Expect:");

    const std::unique_ptr<CURL, CurlDeleter> curl (curl_easy_init());
    if (curl == nullptr)
        return {};
    std::unique_ptr<curl_slist, CurlDeleter> list;
    for (const auto& header : headers)
        list.reset (curl_slist_append (list.release(), header.toRawUTF8()));

    const bool queryInAddress = get || !options.parametersInBody;
    auto* handle = curl.get();
    curl_easy_setopt (handle, CURLOPT_URL, url.toString (queryInAddress).toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, credential ? 0L : 1L);
    curl_easy_setopt (handle, CURLOPT_MAXREDIRS, (long)kRequestRedirects);
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT_MS, (long)kRequestTimeoutMs);
    // A peer that stalls or trickles ends the request; only an upload may take as long as it moves.
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_TIME, (long)limits.lowSpeedSeconds);
    if (options.files.empty())
        curl_easy_setopt (handle, CURLOPT_TIMEOUT_MS, (long)limits.totalSeconds * 1000L);
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (handle, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, writeReply);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt (handle, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt (handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt (handle, CURLOPT_XFERINFODATA, &transfer);
    if (get)
    {
        curl_easy_setopt (handle, CURLOPT_HTTPGET, 1L);
    }
    else
    {
        curl_easy_setopt (handle, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt (handle, CURLOPT_READDATA, &transfer);
        curl_easy_setopt (handle, CURLOPT_SEEKFUNCTION, seekBody);
        curl_easy_setopt (handle, CURLOPT_SEEKDATA, &transfer);
        if (method == "PUT")
        {
            curl_easy_setopt (handle, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt (handle, CURLOPT_INFILESIZE_LARGE, (curl_off_t)transfer.body.getLength());
        }
        else
        {
            curl_easy_setopt (handle, CURLOPT_POST, 1L);
            curl_easy_setopt (handle, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)transfer.body.getLength());
            if (method != "POST")
                curl_easy_setopt (handle, CURLOPT_CUSTOMREQUEST, method.toRawUTF8());
        }
    }
    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto result = curl_easy_perform (handle);
    // A credential's GET follows a redirect on its own origin (an API answering a lookup with the address
    // of what it found), where the credential goes nowhere new; any other redirect of a credential's
    // request is its failure: the answer is not the one asked for, and the address it names was never
    // checked. The followed requests share the total limit.
    for (int followed = 0; result == CURLE_OK && credential; ++followed)
    {
        char* redirect = nullptr;
        if (curl_easy_getinfo (handle, CURLINFO_REDIRECT_URL, &redirect) != CURLE_OK || redirect == nullptr)
            break;
        const juce::String next (redirect);
        const auto left =
            (long)limits.totalSeconds * 1000L - (long)(juce::Time::getMillisecondCounterHiRes() - start);
        if (!get || followed == kRequestRedirects || left <= 0 ||
            originOf (juce::URL (next)) != originOf (url))
        {
            if (responseHeaders != nullptr)
                responseHeaders->clear();
            return {};
        }
        transfer.reply.reset();
        curl_easy_setopt (handle, CURLOPT_URL, next.toRawUTF8());
        curl_easy_setopt (handle, CURLOPT_TIMEOUT_MS, left);
        result = curl_easy_perform (handle);
    }
    if (result != CURLE_OK)
        return {};
    return transfer.reply.toString();
}

juce::String requestFormText (const juce::URL& url, const juce::String& extraHeaders,
                              const juce::String& contentType, bool usePost, bool parametersInBody)
{
    RequestOptions options;
    options.parametersInBody = parametersInBody;
    options.contentType = contentType;
    return requestText (url, options, nullptr, nullptr, extraHeaders, usePost ? "POST" : "GET", nullptr);
}

juce::var requestJSON (const juce::URL& url, const juce::String& extraHeaders,
                       const juce::String& contentType, bool usePost, bool parametersInBody)
{
    const auto text = requestFormText (url, extraHeaders, contentType, usePost, parametersInBody);
    return text.isEmpty() ? juce::var() : juce::JSON::parse (text);
}

} // namespace remote_media
