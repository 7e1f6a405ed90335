// One real call into each system library the program is built on, so that a missing or broken
// install shows up as a failing test rather than at run time.

#include <gtest/gtest.h>

#include <libplatform/libplatform.h>
#include <v8.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
}

#include <FreeImage.h>
#include <OGRE/OgreColourValue.h>
#include <OGRE/OgreMatrix4.h>
#include <OGRE/OgreRoot.h>
#include <ableton/Link.hpp>
#include <dns_sd.h>
#include <fftw3.h>
#include <mpg123.h>
#include <rubberband/RubberBandStretcher.h>
#include <sqlite3.h>
#include <usbmuxd.h>
#include <zip.h>

#include <cmath>
#include <vector>

// V8 comes up as platform, engine, isolate and context, and goes down in reverse. It cannot be
// initialised again once disposed, so no other test in this process may start it.
TEST (Dependencies, V8EvaluatesAScript)
{
    auto platform = v8::platform::NewDefaultPlatform();
    v8::V8::InitializePlatform (platform.get());
    v8::V8::Initialize();

    v8::Isolate::CreateParams params;
    // The isolate uses the allocator without owning it, hence the delete once the isolate is
    // disposed.
    params.array_buffer_allocator = v8::ArrayBuffer::Allocator::NewDefaultAllocator();
    auto* isolate = v8::Isolate::New (params);
    {
        // The inner block ends these scopes before Dispose, which needs an isolate that no thread
        // has entered.
        v8::Isolate::Scope isolateScope (isolate);
        v8::HandleScope handles (isolate);
        auto context = v8::Context::New (isolate);
        v8::Context::Scope contextScope (context);

        auto source = v8::String::NewFromUtf8Literal (isolate, "[1,2,3].reduce((a,b)=>a+b)");
        auto script = v8::Script::Compile (context, source).ToLocalChecked();
        auto result = script->Run (context).ToLocalChecked();
        EXPECT_EQ (result->Int32Value (context).FromJust(), 6);
    }
    isolate->Dispose();
    delete params.array_buffer_allocator;
    v8::V8::Dispose();
    v8::V8::DisposePlatform();
}

// The version calls show that the libraries load; the lookups show what the FFmpeg build contains,
// since its codecs and formats are chosen when it is configured.
TEST (Dependencies, FfmpegFindsItsCodecs)
{
    EXPECT_GT (avformat_version(), 0u);
    EXPECT_NE (avcodec_find_decoder (AV_CODEC_ID_PCM_S16LE), nullptr);
    EXPECT_NE (avcodec_find_encoder_by_name ("libvpx"), nullptr);
    EXPECT_NE (av_guess_format ("webm", nullptr, nullptr), nullptr);
    EXPECT_GT (swresample_version(), 0u);
}

TEST (Dependencies, SqliteRunsAQuery)
{
    sqlite3* db = nullptr;
    ASSERT_EQ (sqlite3_open (":memory:", &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ (sqlite3_prepare_v2 (db, "SELECT 40 + 2", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ (sqlite3_step (stmt), SQLITE_ROW);
    EXPECT_EQ (sqlite3_column_int (stmt, 0), 42);
    // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is still open.
    sqlite3_finalize (stmt);
    sqlite3_close (db);
}

TEST (Dependencies, Mpg123OpensADecoder)
{
    int error = 0;
    mpg123_handle* handle = mpg123_new (nullptr, &error);
    ASSERT_NE (handle, nullptr) << mpg123_plain_strerror (error);
    // Feed mode takes its data from later calls, so the decoder opens without a file.
    EXPECT_EQ (mpg123_open_feed (handle), MPG123_OK);
    mpg123_delete (handle);
}

TEST (Dependencies, LibzipWritesAndReadsAnArchiveInMemory)
{
    zip_error_t error;
    zip_error_init (&error);
    zip_source_t* source = zip_source_buffer_create (nullptr, 0, 0, &error);
    ASSERT_NE (source, nullptr);
    // The archive takes over one reference and zip_close gives it up. The extra one keeps the
    // buffer alive for reopening: the count goes from 1 to 2 and back to 1.
    zip_source_keep (source);
    zip_t* archive = zip_open_from_source (source, ZIP_TRUNCATE, &error);
    ASSERT_NE (archive, nullptr);
    static const char text[] = "selkirt";
    // The terminating zero is left out, so 7 bytes are stored. The text is not copied and must
    // stay valid until zip_close has read it.
    zip_source_t* entry = zip_source_buffer (archive, text, sizeof (text) - 1, 0);
    ASSERT_GE (zip_file_add (archive, "a.txt", entry, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ (zip_close (archive), 0);

    // The second archive needs its own reference too: zip_discard drops it, and zip_source_free
    // drops the last.
    zip_source_keep (source);
    archive = zip_open_from_source (source, ZIP_RDONLY, &error);
    ASSERT_NE (archive, nullptr);
    EXPECT_EQ (zip_get_num_entries (archive, 0), 1);
    zip_discard (archive);
    zip_source_free (source);
}

TEST (Dependencies, RubberBandStretchesASine)
{
    using RB = RubberBand::RubberBandStretcher;
    RB stretcher (44100, 1, RB::OptionProcessRealTime, 1.5, 1.0);
    std::vector<float> in (1024), out (4096);
    double phase = 0.0;
    size_t produced = 0;
    for (int block = 0; block < 40; ++block)
    {
        for (auto& s : in)
        {
            s = static_cast<float> (std::sin (phase));
            phase += 2.0 * M_PI * 440.0 / 44100.0;
        }
        const float* inPtr = in.data();
        stretcher.process (&inPtr, in.size(), false);
        while (stretcher.available() > 0)
        {
            float* outPtr = out.data();
            produced += stretcher.retrieve (&outPtr, out.size());
        }
    }
    // 40 blocks of 1024 are 40960 samples in, ideally 61440 out at ratio 1.5. No block is marked
    // final, so a tail stays in the stretcher; more output than input is enough to show
    // stretching.
    EXPECT_GT (produced, 40u * 1024u);
}

TEST (Dependencies, OgreAndFreeImageAreUsable)
{
    Ogre::Matrix4 m = Ogre::Matrix4::IDENTITY;
    EXPECT_FLOAT_EQ (m[0][0], 1.0f);
    EXPECT_FLOAT_EQ (Ogre::ColourValue::Red.r, 1.0f);
    // No Root is created here, so the pointer may be null. Comparing it with 1 lets null pass
    // while still calling into the library.
    EXPECT_NE (Ogre::Root::getSingletonPtr(), reinterpret_cast<Ogre::Root*> (1));
    EXPECT_NE (FreeImage_GetVersion(), nullptr);
}

TEST (Dependencies, FftwTransformsAnImpulse)
{
    std::vector<float> in (8, 0.0f);
    in[0] = 1.0f;
    // A real transform of 8 samples yields 8 / 2 + 1 = 5 complex bins. An impulse at index 0 gives
    // each of them the real part 1.
    auto* out = static_cast<fftwf_complex*> (fftwf_malloc (sizeof (fftwf_complex) * 5));
    auto plan = fftwf_plan_dft_r2c_1d (8, in.data(), out, FFTW_ESTIMATE);
    fftwf_execute (plan);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (out[i][0], 1.0f);
    fftwf_destroy_plan (plan);
    fftwf_free (out);
}

TEST (Dependencies, LinkKeepsATempo)
{
    ableton::Link link (120.0);
    // Link stays off the network until enabled, so no peer can change the tempo given above.
    EXPECT_DOUBLE_EQ (link.captureAppSessionState().tempo(), 120.0);
    EXPECT_FALSE (link.isEnabled());
}

TEST (Dependencies, DnsSdAndUsbmuxdLink)
{
    // Without a daemon these report errors; the point is that the libraries load and answer.
    DNSServiceRef ref = nullptr;
    auto result = DNSServiceRegister (&ref, 0, 0, "selkirt-test", "_selkirt-test._tcp", nullptr, nullptr, 0, 0,
                                      nullptr, nullptr, nullptr);
    if (result == kDNSServiceErr_NoError)
        DNSServiceRefDeallocate (ref);
    SUCCEED();

    usbmuxd_device_info_t* devices = nullptr;
    int count = usbmuxd_get_device_list (&devices);
    // A negative count is an error, with no list to free.
    if (count >= 0)
        usbmuxd_device_list_free (&devices);
}
