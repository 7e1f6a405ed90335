#pragma once

#include <cstdint>

namespace media
{

/** The parameters a data reader starts from; subclasses carry their source. */
class DataReaderParams
{
public:
    virtual ~DataReaderParams() = default;

    /** The class's name for run-time queries. */
    virtual const char* getClassName() const noexcept { return "DataReaderParams"; }
};

/** The byte source the media layer reads containers through. One thread at a time. */
class DataReader
{
public:
    virtual ~DataReader() = default;

    /** The class's name for run-time queries. */
    virtual const char* getClassName() const noexcept { return "DataReader"; }

    /** Starts reading from the parameters' source; a status. */
    virtual int Init (DataReaderParams* params) = 0;
    /** Stops reading; a status. */
    virtual int Close() = 0;
    /** Back to position 0; a status. */
    virtual int Reset() = 0;
    /** Reads up to `size` bytes; `size` becomes the number read; a status. */
    virtual int ReadData (void* buffer, uint32_t* size) = 0;
    /** Moves the position by `n` bytes; a status. */
    virtual int MovePosition (uint64_t n) = 0;
    /** Reads `size` bytes at position + offset without moving; a status. */
    virtual int CacheData (void* buffer, uint32_t* size, int32_t offset) = 0;
    /** The position. */
    virtual uint64_t GetPosition() = 0;
    /** The source's total length. */
    virtual uint64_t GetSize() = 0;
    /** Moves to the fraction of the total length; a status. */
    virtual int SetPosition (double fraction) = 0;
};

} // namespace media
