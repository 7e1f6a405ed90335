#pragma once

#include <cstdint>

namespace media
{

/** The parameters a data writer starts from; subclasses carry their destination. */
class DataWriterParams
{
public:
    virtual ~DataWriterParams() = default;

    /** The class's name for run-time queries. */
    virtual const char* getClassName() const noexcept { return "DataWriterParams"; }
};

/** The byte sink the media layer writes containers through. One thread at a time. */
class DataWriter
{
public:
    virtual ~DataWriter() = default;

    /** The class's name for run-time queries. */
    virtual const char* getClassName() const noexcept { return "DataWriter"; }

    /** Starts writing to the parameters' destination; a status. */
    virtual int Init (DataWriterParams* params) = 0;
    /** Flushes and stops writing; a status. */
    virtual int Close() = 0;
    /** Back to position 0; a status. */
    virtual int Reset() = 0;
    /** Writes `size` bytes; a status. */
    virtual int PutData (const void* buffer, uint32_t* size) = 0;
    /** Moves to an offset given in two halves: mode 0 absolute, 1 forward, 2 backward; a status. */
    virtual int SetPosition (uint32_t low, uint32_t high, uint32_t mode) = 0;
    /** The position in two halves; a status. */
    virtual int GetPosition (uint32_t* low, uint32_t* high) = 0;
};

} // namespace media
